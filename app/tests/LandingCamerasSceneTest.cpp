// The cameras of the landing scene: the pilot's view and the chase view in flight, the crash view
// on the card, and the replay views reached with the forward button, placed along the runway flown.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/tests/LandingSceneFixture.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "flight/records/VehicleRecords.h"
#include "landing/CycleCamerasBehaviour.h"
#include "landing/ScoreSheet.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/TrophyManager.h"

using namespace app;
using namespace app::testing;
using State = KORV::OrbiterImplementation::State;

namespace {

// In both replay modes: cameras in the headset, or the flat 2D replay whose two cameras are parented
// under the active set's pivots.
class LandingCamerasScene : public ::testing::TestWithParam<bool> {
protected:
    std::filesystem::path folder, previous;

    void SetUp() override {
        previous = engine::DataFolders::PersistentDataPath();
        folder =
            std::filesystem::temp_directory_path() / ("landing-cameras-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
        ScoreSheet::UnlockTrophy = [](int) {};
        VXA::Ground::PersistentLandingSettings::twoDReplays = GetParam();
    }
    void TearDown() override {
        ScoreSheet::UnlockTrophy = &ZELT::PSVR::TrophyManager::TryUnlock;
        VXA::Ground::PersistentLandingSettings::twoDReplays = true;
        engine::DataFolders::SetPersistentDataPath(previous);
        engine::SavedSettings::ResetDefault();
        std::filesystem::remove_all(folder);
    }
    static void Press(LandingSceneWorld& w, const char* control) {
        w.timeline->At(engine::Time::unscaledTimeAsDouble(), control, 1.0f);
        w.world.RunFrames(3);
        w.timeline->At(engine::Time::unscaledTimeAsDouble(), control, 0.0f);
        w.world.RunFrames(3);
    }
    // The set of `slot` is the one shown.
    static bool Shown(const CycleCamerasBehaviour& cams, int slot) {
        const CycleCamerasBehaviour::Cameras& set = cams.Cams[static_cast<size_t>(slot)];
        if (cams.videoReplay2D)
            return cams._backgroundRenderer && cams._backgroundRenderer->transform().parent() == set.camPivots[0].get();
        for (size_t i = 0; i < cams.Cams.size(); ++i)
            if (cams.Cams[i].CameraArray[0]->enabled() != (i == static_cast<size_t>(slot))) return false;
        return true;
    }
};

TEST_P(LandingCamerasScene, FlightCardAndReplayViews) {
    LandingSceneWorld w(AutolandSelection("EdwardsAirforceBase Day", 0));
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    OrbiterBehaviour* c = w.controller();
    KORV::OrbiterImplementation* orbiter = w.orbiter();
    CycleCamerasBehaviour* cams = c->cameraSets.get();
    ASSERT_NE(cams, nullptr);
    ASSERT_EQ(cams->Cams.size(), static_cast<size_t>(CycleCamerasBehaviour::kSlotCount));
    ASSERT_TRUE(w.world.RunUntil([&] { return cams->started(); }, 20));

    // The landing pivots lie along the runway flown, level with it; the first is the replay floor.
    engine::Transform* runway = c->RunwayCenterAndOrientation();
    ASSERT_NE(runway, nullptr);
    ASSERT_GE(cams->_landingCameraPivots.size(), 2u);
    for (const auto& pivot : cams->_landingCameraPivots) {
        const engine::Vector3 local = runway->InverseTransformPoint(pivot->position());
        EXPECT_NEAR(local.y, 5.0f, 0.01f);
        EXPECT_LT(std::abs(local.x), 200.0f);
    }
    ASSERT_NE(w.world.FindWithTag("ATCPivot"), nullptr);

    // In flight: the cockpit view with the exterior hidden; the forward button toggles 0, 1, 0.
    ASSERT_NE(w.world.Find("ExteriorModel"), nullptr);
    engine::MeshRenderer* exterior = w.world.Find("ExteriorModel")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(exterior, nullptr);
    EXPECT_EQ(cams->videoReplay2D, GetParam());
    EXPECT_EQ(cams->mActiveCameraIndex, 0);
    EXPECT_TRUE(Shown(*cams, 0));
    EXPECT_TRUE(cams->isShuttleInterior);
    EXPECT_FALSE(exterior->enabled());
    Press(w, "left.grip");
    EXPECT_EQ(cams->mActiveCameraIndex, 1);
    EXPECT_TRUE(Shown(*cams, 1));
    // The chase rig rides behind the orbiter, pushed back along its flight path.
    const engine::Vector3 toRig = c->followerCamera->position() - cams->_orbiterTransform->position();
    EXPECT_GT(toRig.magnitude(), 20.0f);
    EXPECT_LT(toRig.magnitude(), 400.0f);
    EXPECT_LT(engine::Vector3::Dot(toRig, orbiter->Rigidbody()->velocity()), 0.0f);
    EXPECT_TRUE(exterior->enabled());
    Press(w, "left.grip");
    EXPECT_EQ(cams->mActiveCameraIndex, 0);
    EXPECT_FALSE(exterior->enabled());

    // The card is shown in the crash view.
    ScoreSheet* card = w.world.Find("ScoreSheet")->GetComponent<ScoreSheet>();
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing() && c->replayStarted(); }, 100 * 900));
    EXPECT_TRUE(cams->toggleCrashCam);
    EXPECT_TRUE(cams->CrashStateCamRoot->enabled());
    EXPECT_GT(cams->TouchDownPosition.magnitude(), 0.0f);  // placed at the main-gear touchdown

    // The replay leaves the crash view; the forward button now runs through the replay slots, and
    // the landing camera sits on the pivot nearest the orbiter.
    w.timeline->At(engine::Time::unscaledTimeAsDouble(), "right.two", 1.0f);
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_RUNNING; }, 2000));
    w.timeline->At(engine::Time::unscaledTimeAsDouble(), "right.two", 0.0f);
    EXPECT_TRUE(cams->ReplayActive);
    EXPECT_FALSE(cams->toggleCrashCam);
    ASSERT_TRUE(KORV::KorvTime::InReplay());
    w.world.RunFrames(2);
    // The headset replay starts in the cockpit, the flat one on the orbit view.
    EXPECT_EQ(cams->mActiveCameraIndex, GetParam() ? CycleCamerasBehaviour::kOrbitSlot : 0);
    const int n = CycleCamerasBehaviour::kSlotCount;
    const int presses = (CycleCamerasBehaviour::kLandingSlot - cams->mActiveCameraIndex + n) % n;
    for (int i = 0; i < presses; ++i) Press(w, "left.grip");
    EXPECT_EQ(cams->mActiveCameraIndex, CycleCamerasBehaviour::kLandingSlot);
    EXPECT_TRUE(Shown(*cams, CycleCamerasBehaviour::kLandingSlot));
    const engine::Vector3 lens = cams->_landingCameraTransform->position();
    float nearest = 1e12f;
    engine::Vector3 best{};
    for (const auto& pivot : cams->_landingCameraPivots) {
        const float d = (pivot->position() - cams->_orbiterTransform->position()).sqrMagnitude();
        if (d < nearest) nearest = d, best = pivot->position();
    }
    EXPECT_LT((lens - best).magnitude(), 300.0f);  // the orbiter rolls on between the two frames

    // Backward steps need a release in between (the first press only arms the button); back to
    // the touchdown view, placed on the touchdown point.
    Press(w, "right.grip");
    Press(w, "right.grip");
    EXPECT_EQ(cams->mActiveCameraIndex, CycleCamerasBehaviour::kTouchdownSlot + 1);
    Press(w, "right.grip");
    EXPECT_EQ(cams->mActiveCameraIndex, CycleCamerasBehaviour::kTouchdownSlot);
    const engine::Vector3 touchdown =
        (cams->videoReplay2D ? cams->Cams[2].camPivots[0].get() : &cams->Cams[2].CameraArray[0]->transform())
            ->position();
    EXPECT_LT((touchdown - cams->TouchDownPosition).magnitude(), 0.01f);

    // At the replay's end the scene is back on the card and the backward button is released.
    ASSERT_TRUE(w.world.RunUntil([&] { return orbiter->state() == State::REPLAY_PAUSED; }, 200 * 900));
    ASSERT_TRUE(w.world.RunUntil([&] { return card->ScoreIsShowing(); }, 2000));
    EXPECT_FALSE(cams->ReplayActive);
    EXPECT_TRUE(cams->toggleCrashCam);
}

INSTANTIATE_TEST_SUITE_P(ReplayModes, LandingCamerasScene, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Flat" : "Headset"; });

}  // namespace
