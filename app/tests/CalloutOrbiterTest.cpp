// The callouts on a real orbiter: what Update reads from the vehicle, and the
// skip while the vehicle has no navigation.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

#include "app/tests/VehicleFixture.h"
#include "cockpit/AudioController.h"
#include "cockpit/tests/AudioTestSupport.h"
#include "engine/physics/Rigidbody.h"
#include "flight/atmosphere/AtmosphereModel.h"
#include "flight/gear/ILandingGear.h"
#include "flight/gear/OrbiterGearSetup.h"
#include "flight/guidance/HAC.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/OrbiterImplementation.h"
#include "orbiter/VehicleAdapters.h"

namespace KORV {
namespace {

TEST(CalloutOrbiter, UpdateReadsTheVehicleIntoTheRecord) {
    vehicle_test::VehicleScene scene(true);
    OrbiterImplementation* orbiter = scene.orbiter;
    Audio::AudioSourcesBehaviour* audio = scene.audio;
    engine::Transform& runway = *scene.runway;
    // The result is dropped on purpose: this takes entries left from before, so the count at the
    // end covers this test alone.
    Audio::AudioReplayFrame::Collect();
    AudioController controller(*orbiter);
    // Checked before the first Update, so the mute cannot come from a step.
    EXPECT_TRUE(audio->SourceAirframeWindOutside->mute());

    // No navigation yet: the step is skipped.
    EXPECT_FALSE(GatherCalloutInputs(*orbiter).has_value());
    // Must return quietly without navigation. An entry recorded here would also upset the count of
    // 2 at the end.
    controller.Update();

    // The 240 given here is what the record must later return as InterceptAngle.
    auto nav =
        std::make_shared<Navigation>(HAC::NominalLeft, 240.0f, engine::Handle<engine::Transform>(),
                                     runway.worldToLocalMatrix(), AtmosphereModel::DateTime{}, 28.6f, -80.6f, nullptr);
    orbiter->InitializeFlight(nav);
    // A reference to the orbiter's own channels, so the writes below are what the gathering reads.
    OutputChannels& out = orbiter->OutputChannels();
    out.TaemPhase = TAEM_PHASE::PREFNL;
    out.AltitudeFt = 950.0f;
    out.Attitude.pitch = -3.0f;
    orbiter->InputChannels().Yaw = 0.2f;
    orbiter->InputChannels().ArmGear = true;
    nav->EquivalentAirspeedKts = 210.0f;
    // Deliberately unlike the 950 ft in the output channels: the record carries both altitudes,
    // and equal values would hide a mix-up.
    nav->AltitudeFt = 948.0f;
    // The guidance values all differ, so a field read from the wrong source fails its check.
    nav->mGuidance.mHacTurnAngle = 120.0f;
    nav->mGuidance.mSecondsToRollIn = 12.0f;
    nav->mGuidance.mHacRadiusError = -42.0f;
    nav->mGuidance.mBankCommandHalf = 0.75f;
    nav->mGuidance.mVerticalCommandScaled = -0.25f;

    const std::optional<CalloutInputs> in = GatherCalloutInputs(*orbiter);
    ASSERT_TRUE(in.has_value());
    EXPECT_EQ(in->TaemPhase, TAEM_PHASE::PREFNL);
    // Exact comparison holds because the values are copied into the record, not recalculated.
    EXPECT_EQ(in->AltitudeFt, 950.0f);
    EXPECT_EQ(in->Pitch, -3.0f);
    EXPECT_EQ(in->Yaw, 0.2f);
    EXPECT_TRUE(in->ArmGear);
    EXPECT_EQ(in->EquivalentAirspeedKts, 210.0f);
    EXPECT_EQ(in->NavigationAltitudeFt, 948.0f);
    EXPECT_EQ(in->HacTurnAngle, 120.0f);
    EXPECT_EQ(in->SecondsToRollIn, 12.0f);
    EXPECT_EQ(in->HacRadiusError, -42.0f);
    EXPECT_EQ(in->BankCommandHalf, 0.75f);
    EXPECT_EQ(in->VerticalCommandScaled, -0.25f);
    EXPECT_EQ(in->InterceptAngle, 240.0f);
    // The test sets no velocity or gear state, so these fields are compared with what the vehicle
    // itself reports.
    EXPECT_EQ(in->LastVelocity, orbiter->lastVelocity());
    const ILandingGear& gear = *orbiter->LandingGear();
    EXPECT_EQ(in->WOW, gear.WOW());
    EXPECT_EQ(in->GearDeployed, gear.GearDeployed());
    EXPECT_EQ(in->ChuteDeployed, gear.ChuteDeployed());

    // One step at 950 ft with the gear armed: the 1000 ft call plays, the gear call queues.
    controller.Update();
    // 950 ft is already below 1000 ft, so the first step with navigation triggers the call. The
    // radio plays one clip at a time here, and the gear call waits.
    EXPECT_EQ(Audio::testing::Playing(*audio->SourceRadio), std::vector<std::string>{"H1000"});
    // Two entries although one clip is audible: the queued call is recorded too.
    EXPECT_EQ(Audio::AudioReplayFrame::Collect().Entries.size(), 2u);
}

TEST(CalloutOrbiter, AVehicleWithoutAudioIsRefused) {
    engine::World world;
    // A bare orbiter, made without the VehicleScene fixture, so no audio is set up for it.
    auto& orbiter = world.CreateObject("Orbiter").AddComponent<OrbiterImplementation>();
    // The constructor itself must throw, before any Update.
    EXPECT_THROW(AudioController controller(orbiter), std::invalid_argument);
}

}  // namespace
}  // namespace KORV
