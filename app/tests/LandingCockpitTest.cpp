// The cockpit prompts and warning lamps of a loaded landing scene, with the shown airspeed and
// the altitude set by the test (the analog instruments are switched off, and the flight's steps
// where the altitude matters).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/tests/LandingSceneFixture.h"
#include "cockpit/AnalogInstruments.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "flight/gear/UniversalWheel.h"
#include "landing/GreenScreenPromptController.h"
#include "landing/PresetChooser.h"
#include "landing/WarningLamps.h"

using namespace app;
using namespace app::testing;

namespace {

// Loads a whole landing scene for each test and checks which cockpit prompts, lamps and readouts
// it shows as speed, altitude and pilot state change. The fixture takes over two inputs: it
// switches the analog instruments off and writes their shown airspeed itself, and it can stop the
// flight to pin the altitude. A test then sets a value, runs frames so the scene's behaviours
// react, and reads flags and renderers directly. The LandingSceneStart tests need other
// selections, so they build their own world and look at how the scene starts or refuses to start.
struct CockpitScene : ::testing::Test {
    std::unique_ptr<LandingSceneWorld> w;
    // These three are borrowed from the world held by w and filled in by Start, so they must not
    // be used once w is replaced.
    KORV::OrbiterAnalogInstrumentRenderBehaviour* analog = nullptr;
    GreenScreenPromptController* prompts = nullptr;
    OrbiterBehaviour* c = nullptr;

    // A failed ASSERT here only returns from Start, but gtest records it as fatal during SetUp and
    // then skips the test body, so tests can use the pointers without checking them.
    void Start(std::shared_ptr<Selection> selection) {
        w = std::make_unique<LandingSceneWorld>(std::move(selection));
        ASSERT_TRUE(w->Load(kLandingDayBuildIndex));
        analog = w->world.Find("AnalogRenderer")->GetComponent<KORV::OrbiterAnalogInstrumentRenderBehaviour>();
        // Off before the speed is written, so that the instrument's own updates do not replace the
        // value. 200 lies under the 350 kt overspeed limit and above the speed at which the
        // jettison prompt starts, so neither shows until a test asks for it.
        analog->SetEnabled(false);
        analog->Current.Velocity = 200.0f;
        prompts = w->world.Find("GreenScreenPrompts")->GetComponent<GreenScreenPromptController>();
        c = w->controller();
    }
    void SetUp() override {
        auto s = AutolandSelection("KennedySpaceCenter Day", 0);
        // Cleared before Start, because the scene is built from this selection and flies its
        // autopilot config.
        s->autoPilotConfig->FullAutoland = false;
        Start(s);
    }
    // The altitude the prompts read, held by stopping the flight's own steps.
    void Altitude(float ft) {
        // Both steps stop before the channel is written; left running, the flight would move the
        // altitude away from the value under test. They stay off for the rest of the test.
        w->orbiter()->SetEnabled(false);
        c->SetEnabled(false);
        w->orbiter()->OutputChannels().AltitudeFt = ft;
    }
    // Frames are counted at 90 a second, and the added half rounds to the nearest: 0.7 s gives 63
    // frames even if the float product falls just under 63.
    void Seconds(float s) { w->world.RunFrames(static_cast<int>(s * 90.0f + 0.5f)); }
    // An empty handle counts as dark.
    static bool Lit(const engine::Handle<engine::MeshRenderer>& r) { return r && r->enabled(); }
};

}  // namespace

TEST_F(CockpitScene, ThreeAltitudePromptsInOneStepLeaveOnlyTheLastFlashingAndNoneComesBack) {
    // Jumping straight to 400 ft puts the altitude under all three limits at once, so all three
    // flags are set in the same step, and the prompt started last is the one left showing.
    Altitude(400.0f);
    w->world.RunFrames(2);
    ASSERT_TRUE(prompts->mOrbiterImplFound);
    ASSERT_EQ(prompts->altitude, 400.0f);
    EXPECT_TRUE(prompts->_mArmGear && prompts->_mArmChute && prompts->_mDeployGear);
    EXPECT_TRUE(Lit(prompts->_promptDeployGearMeshRenderer));
    EXPECT_FALSE(Lit(prompts->_promptArmGearMeshRenderer));
    EXPECT_FALSE(Lit(prompts->_promptApplyArmChuteMeshRenderer));
    EXPECT_TRUE(prompts->BackingMasterGO->activeSelf());
    // Flashing: lit 0-0.5, 1-1.5, 2-2.5 s; prompt and backing dark after 2.5 s.
    Seconds(0.7f);
    // About 0.72 s after the start, in the dark half of the first flash. The next two checks fall
    // at about 1.22 s, lit again, and 2.82 s, past the end.
    EXPECT_FALSE(Lit(prompts->_promptDeployGearMeshRenderer));
    Seconds(0.5f);
    EXPECT_TRUE(Lit(prompts->_promptDeployGearMeshRenderer));
    Seconds(1.6f);
    EXPECT_FALSE(Lit(prompts->_promptDeployGearMeshRenderer));
    EXPECT_FALSE(prompts->BackingMasterGO->activeSelf());
    // Up and down through the bands again: the flags hold, nothing restarts.
    Altitude(3500.0f);
    Seconds(0.3f);
    Altitude(2000.0f);
    Seconds(0.3f);
    EXPECT_FALSE(Lit(prompts->_promptArmGearMeshRenderer));
    EXPECT_FALSE(Lit(prompts->_promptApplyArmChuteMeshRenderer));
}

TEST_F(CockpitScene, AltitudePromptsFollowTheirBandsAndAreCutShortByTheNext) {
    // On the ground nothing starts; each band starts its own prompts.
    Altitude(0.0f);
    Seconds(0.2f);
    // Zero and negative altitudes sit below every band, so a landed or slightly sunken orbiter
    // starts no prompt.
    EXPECT_FALSE(prompts->_mArmGear || prompts->_mArmChute || prompts->_mDeployGear);
    Altitude(-5.0f);
    Seconds(0.2f);
    EXPECT_FALSE(prompts->_mArmGear || prompts->_mArmChute || prompts->_mDeployGear);
    // One foot above the limit: 4001 starts nothing while 4000 does, so the upper edge belongs to
    // the band.
    Altitude(4001.0f);
    Seconds(0.2f);
    EXPECT_FALSE(prompts->_mArmGear);

    // 4000 ft: arm gear flashes; 2500 ft 1 s later cuts it short.
    Altitude(4000.0f);
    Seconds(0.2f);
    EXPECT_TRUE(Lit(prompts->_promptArmGearMeshRenderer));
    Altitude(2500.0f);
    w->world.RunFrames(1);
    EXPECT_FALSE(Lit(prompts->_promptArmGearMeshRenderer));
    EXPECT_TRUE(Lit(prompts->_promptApplyArmChuteMeshRenderer));
    // Longer than the 2.5 s a prompt flashes, which shows that the interrupted prompt does not
    // resume when its successor ends.
    Seconds(3.0f);
    EXPECT_FALSE(Lit(prompts->_promptArmGearMeshRenderer));

    // A gear the pilot has already lowered gets no deploy prompt.
    c->LandingGearDeployed = true;
    Altitude(300.0f);
    Seconds(0.2f);
    EXPECT_FALSE(prompts->_mDeployGear);
}

TEST_F(CockpitScene, JettisonPromptStaysLitWhileTheChuteIsOutAndTheWheelBrakePromptIsUntouched) {
    // Zero feet keeps the altitude prompts out of the way, so only the prompts asked for here can
    // light.
    Altitude(0.0f);
    prompts->PlayApplyHUDWheelBrakes();
    prompts->PlayDeployChutePrompt();
    w->world.RunFrames(1);
    EXPECT_TRUE(Lit(prompts->_promptHUDApplyWheelbrakesMeshRenderer));
    EXPECT_TRUE(Lit(prompts->_promptDeployChuteMeshRenderer));

    // Permission alone is not enough: at 120 kt the prompt waits, and it starts only once the
    // speed has dropped to 99.
    analog->Current.Velocity = 120.0f;
    prompts->CanJettisonChute = true;
    Seconds(0.2f);
    EXPECT_FALSE(prompts->_mJettisonChute);
    analog->Current.Velocity = 99.0f;
    // Restarted every step: lit throughout, and the deploy-chute prompt is gone.
    for (int i = 0; i < 4; ++i) {
        // Steps of 0.4 s also sample at about 0.8 s and 1.6 s, where a prompt flashing normally
        // would be dark; only constant restarting keeps it lit at all four.
        Seconds(0.4f);
        EXPECT_TRUE(Lit(prompts->_promptJettisonMeshRenderer)) << i;
        EXPECT_FALSE(Lit(prompts->_promptDeployChuteMeshRenderer));
    }
    // The wheel-brake prompt went on flashing through the panel prompts: dark at 6 s.
    Seconds(4.6f);
    EXPECT_FALSE(Lit(prompts->_promptHUDApplyWheelbrakesMeshRenderer));

    // Jettisoning ends the restarts, so the last flash runs out within 2.5 s and takes the backing
    // with it.
    c->ChuteJettisoned = true;
    Seconds(2.6f);
    EXPECT_FALSE(Lit(prompts->_promptJettisonMeshRenderer));
    EXPECT_FALSE(prompts->BackingMasterGO->activeSelf());
}

TEST_F(CockpitScene, OverspeedCountsEachChangeWithStrictLimitsAndSetsTheFlagWhenItEnds) {
    auto* master = w->world.Find("MasterWarning")->GetComponent<MasterWarningController>();
    // Used as a pointer to the controller's live score data, so the checks below see the flag
    // change.
    const auto score = c->mScore.Data;
    struct Row {
        float kts;
        bool over;
        int count;
    };
    // The count follows changes of state, not frames or speed: 350.5 raises it to 1, 360 leaves it
    // there, and falling back to exactly 350 makes it 2.
    const Row rows[] = {{350.0f, false, 0}, {350.5f, true, 1}, {360.0f, true, 1}, {350.0f, false, 2}};
    for (const Row& r : rows) {
        analog->Current.Velocity = r.kts;
        w->world.RunFrames(1);
        EXPECT_EQ(master->_overspeed, r.over) << r.kts;
        EXPECT_EQ(Lit(master->MasterWarningMeshRenderer), r.over) << r.kts;
        EXPECT_EQ(Lit(master->OverspeedWarningMeshRenderer), r.over) << r.kts;
        EXPECT_EQ(c->mTimesShuttleOverspeed, r.count) << r.kts;
        // The flag is set when the episode ends, not at its onset.
        EXPECT_EQ(score->overspeed, r.count == 2) << r.kts;
    }
    // The speedbrake prompt was asked for at each change and shown once.
    EXPECT_TRUE(prompts->_mApplySpeedbrake);

    // A replayed overspeed lights the lamps but counts nothing.
    w->orbiter()->ChangeState(KORV::OrbiterImplementation::State::REPLAY_RUNNING);
    // Clears what the first episode left, so that a write during the replay would show. The speed
    // then goes up and back down, covering both the onset and the end.
    score->overspeed = false;
    analog->Current.Velocity = 400.0f;
    w->world.RunFrames(1);
    analog->Current.Velocity = 300.0f;
    w->world.RunFrames(1);
    EXPECT_FALSE(master->_overspeed);
    EXPECT_EQ(c->mTimesShuttleOverspeed, 2);
    EXPECT_FALSE(score->overspeed);
}

TEST_F(CockpitScene, At330KnotsTheWarningComesOnWhenTheGearLocksDown) {
    auto* master = w->world.Find("MasterWarning")->GetComponent<MasterWarningController>();
    KORV::ILandingGear* gear = w->orbiter()->LandingGear();
    // Under the 350 kt limit that holds with the gear up, but over the lower one that applies once
    // the gear is locked.
    analog->Current.Velocity = 330.0f;
    // The gear must be armed first, since it deploys only from the armed state.
    gear->ArmGear();
    gear->DeployGear();
    bool locked = false;
    // Allows up to 30 s for the gear to travel. The check on each frame ties the warning to the
    // lock itself: it may come neither during the travel nor a frame late.
    for (int frame = 0; frame < 90 * 30 && !locked; ++frame) {
        w->world.RunFrames(1);
        locked = gear->GearDownAndLocked();
        ASSERT_EQ(master->_overspeed, locked) << frame;
    }
    // Without this, a gear that never locked would pass the loop, with both values false
    // throughout.
    EXPECT_TRUE(locked);
    EXPECT_EQ(c->mTimesShuttleOverspeed, 1);
}

TEST_F(CockpitScene, BeforeAnyTriggerTheMainWheelsKeepTheirFrictionAndTheNoseWheelHasNone) {
    auto* gear = w->orbiter()->Gear();
    const float remembered = c->rememberedWheelFriction();
    // Rules out zero, so the equalities below cannot hold merely because every coefficient is
    // unset.
    EXPECT_GT(remembered, 0.0f);
    EXPECT_FLOAT_EQ(gear->LeftMainGearWheelCollider->forwardFrictionCoef, remembered);
    EXPECT_FLOAT_EQ(gear->RightMainGearWheelCollider->forwardFrictionCoef, remembered);
    EXPECT_FLOAT_EQ(gear->NoseWheelCollider->forwardFrictionCoef, 0.0f);
}

TEST_F(CockpitScene, GearLampTurnsFromTheFirstToTheSecondColour) {
    auto* lights = w->world.Find("LandingGearBackground")->GetComponent<LandingGearLightsController>();
    auto* renderer = w->world.Find("LandingGearBackground")->GetComponent<engine::MeshRenderer>();
    lights->LowerLandingGear();
    w->world.RunFrames(2);
    EXPECT_EQ(renderer->material()->color().r, lights->LowerGearStage1.r);
    // Long enough for the colour change to finish; red at exactly zero shows that nothing of the
    // first colour remains.
    Seconds(4.6f);
    EXPECT_EQ(renderer->material()->color().g, lights->LowerGearStage2.g);
    EXPECT_EQ(renderer->material()->color().r, 0.0f);
}

TEST_F(CockpitScene, FreezingTheReadoutMakesANewStillEachTimeAndUnfreezingGoesLive) {
    auto* readout = w->world.Find("CockpitReadout")->GetComponent<SwitchVisualReadout>();
    EXPECT_EQ(readout->Display1RenderMat->mainTexture(), readout->Display1RenderTex);
    readout->LandedShuttlePauseReadout(true);
    // Freezing while already frozen still takes a fresh still, and the displays move on to the
    // newest one.
    readout->LandedShuttlePauseReadout(true);
    ASSERT_EQ(readout->stills().size(), 2u);
    EXPECT_NE(readout->stills()[0], readout->stills()[1]);
    EXPECT_EQ(readout->Display2RenderMat->mainTexture(), readout->stills()[1]);
    EXPECT_EQ(readout->stills()[1]->width(), 256);
    readout->LandedShuttlePauseReadout(false);
    // Both displays share one live texture, so the second display also returns to
    // Display1RenderTex.
    EXPECT_EQ(readout->Display2RenderMat->mainTexture(), readout->Display1RenderTex);
}

TEST(LandingSceneStart, WithoutASelectionTheQuickStartPresetFliesItsOwnAutomation) {
    LandingSceneWorld w(nullptr);
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    OrbiterBehaviour* c = w.controller();
    EXPECT_EQ(c->AutoSettings(), nullptr);
    EXPECT_FALSE(c->autoSpeedBrakeIsOff());
    EXPECT_EQ(c->nextSceneIndex, VXA::SceneLoaderBase::SceneIndex::MainMenu);
    // With no selection to supply a config, the autopilot flies the preset's own object; compare
    // the test below, where the selection's is used.
    EXPECT_EQ(w.orbiter()->InputChannels().AutoPilot, c->Preset.AutoPilotConfig);
    EXPECT_FALSE(c->LandingSiteName.empty());
}

TEST(LandingSceneStart, ExtremeTurnsTheSpeedbrakePromptOffAndAllowsNoSecondStart) {
    auto s = AutolandSelection("EdwardsAirforceBase Day", 1);
    s->difficultyLevel = VXA::Ground::LandingSelector::DifficultyLevel::Extreme;
    LandingSceneWorld w(s);
    ASSERT_TRUE(w.Load(kLandingDayBuildIndex));
    EXPECT_TRUE(w.controller()->autoSpeedBrakeIsOff());
    auto* prompts = w.world.Find("GreenScreenPrompts")->GetComponent<GreenScreenPromptController>();
    EXPECT_TRUE(prompts->_autoSpeedBrake);
    // The request is dropped without setting the flag, whereas the overspeed test, with automation
    // in its usual state, sees it set.
    prompts->PlayApplySpeedbrakePrompt();
    w.world.RunFrames(1);
    EXPECT_FALSE(prompts->_mApplySpeedbrake);
    // The held selection's automation is the one flown, shared rather than copied.
    EXPECT_EQ(w.orbiter()->InputChannels().AutoPilot, s->autoPilotConfig);
    // Only the chosen runway stays active.
    const auto& runways = w.controller()->Scenery()->Runways;
    EXPECT_FALSE(runways[0]->object().activeSelf());
    EXPECT_TRUE(runways[1]->object().activeSelf());
}

TEST(LandingSceneStart, AnUnknownSceneryOrARunwayOutsideTheSiteIsRefusedByName) {
    struct Row {
        const char* scenery;
        int runway;
        const char* named;
    };
    // An unknown name, an index above the site's range and one below zero. Each error must contain
    // the offending value.
    const Row rows[] = {{"Nowhere Day", 0, "Nowhere Day"},
                        {"KennedySpaceCenter Day", 2, "runway index 2"},
                        {"KennedySpaceCenter Day", -1, "runway index -1"}};
    for (const Row& r : rows) {
        LandingSceneWorld w(AutolandSelection(r.scenery, r.runway));
        // Loads the scene directly, since these selections are meant to leave it without an
        // orbiter; the chooser is still there to hold the error.
        w.scenes.LoadScene(kLandingDayBuildIndex);
        w.world.RunFrames(5);
        EXPECT_EQ(w.world.Find("Orbiter"), nullptr) << r.scenery;
        auto* chooser = w.world.Find("PresetChooser")->GetComponent<PresetChooser>();
        EXPECT_NE(chooser->error().find(r.named), std::string::npos) << chooser->error();
    }
}

TEST(LandingSceneStart, AThirdRunwayEndColliderIsIgnoredWithAWarning) {
    LandingSceneWorld w(AutolandSelection("KennedySpaceCenter Day", 0));
    w.scenes.LoadScene(kLandingDayBuildIndex);
    w.world.RunFrame();  // the scene is in; the controller starts a frame later
    // Added in the gap between the scene's load and the controller's start, because the controller
    // gathers the end colliders by tag when it starts. Created later, the third one would go
    // unnoticed.
    engine::Object& extra = w.world.CreateObject("ExtraEnd");
    extra.SetTag("RunwayEndColliders");
    extra.AddComponent<engine::BoxCollider>();
    ASSERT_TRUE(w.world.RunUntil([&] { return w.controller() && w.controller()->Scenery(); }, 20));
    // The two slots are still filled despite the extra collider, and the kept boxes start
    // disabled.
    for (const auto& box : w.controller()->RunwayEndColliders()) {
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->enabled());
    }
    EXPECT_EQ(std::count_if(w.log.begin(), w.log.end(),
                            [](const std::string& l) {
                                return l.find("more than two runway end colliders") != std::string::npos;
                            }),
              1);
}
