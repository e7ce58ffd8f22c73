// What a replay shows through the orbiter: the frames' records, sounds and
// wheel effects, the gear and chute at their recorded times, and the resets of
// the audio and the particles; and what the recorder writes into the frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tests/VehicleFixture.h"
#include "cockpit/tests/AudioTestSupport.h"
#include "engine/render/ParticleSystem.h"
#include "orbiter/Replay.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
using KORV::OrbiterImplementation;
using KORV::Replay;
using KORV::UniversalWheelLandingGear;
using KORV::Audio::Setup::ERadioClips;
using KORV::Audio::testing::Playing;
using State = OrbiterImplementation::State;
using vehicle_test::VehicleScene;

// Frames k = 0..n-1 at time k seconds; each carries a marker in the head-up
// display, the wingtips and the flight-display record, and frame 3 a sound and
// a wheel-effect move.
std::vector<Replay::ReplayFrame> MarkedFrames(int n) {
    std::vector<Replay::ReplayFrame> frames(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float f = static_cast<float>(k);
        Replay::ReplayFrame& r = frames[static_cast<size_t>(k)];
        r.time = f;
        r.wind = {0.0f, 0.0f, -100.0f};
        r.hudConfig.airspeed = 200.0f + f;
        r.hudConfig.altitude = 1000.0f * f;
        r.pfdConfig.KEAS = 200.0f + f;
        r.vehicleConfig.VehiclePosition = {0.0f, 1000.0f + 10.0f * f, 0.0f};
        r.vehicleConfig.VehicleRotation = Quaternion::identity();
        r.vehicleConfig.Airspeed = 100.0f;
        r.wingtipData.leftAoa = f;
        r.wingtipData.rightAirflow = {f, 0.0f, 0.0f};
    }
    KORV::Audio::AudioReplayFrame::Collect();
    KORV::Audio::AudioReplayFrame::Add(ERadioClips::H1000, KORV::Audio::EAudioPriority::Now, 0);
    frames[3].audioFrame = KORV::Audio::AudioReplayFrame::Collect();
    UniversalWheelLandingGear::ParticleAction move;
    move.type = UniversalWheelLandingGear::ParticleAction::Type::POSITION;
    move.wheelDataIndex = 0;
    move.value = {12.0f, 34.0f, 56.0f, 0.0f};
    frames[3].particleActions = {move};
    return frames;
}

struct ReplayScene : VehicleScene {
    ReplayScene() : VehicleScene(true) {
        gear.gear->InitParticleEffects(gear.effects.TouchdownOnConcrete);
        RunSteps(1);
        KORV::Audio::testing::GiveSilentClips(*audio, 30.0);
    }
    UniversalWheelLandingGear& Gear() const { return *gear.gear; }
};

TEST(ReplayPresentation, AFrameShowsItsRecordsSoundsAndWheelEffects) {
    ReplayScene s;
    Replay::ReplayMetadata metadata;
    s.orbiter->InitWithReplay(metadata, MarkedFrames(10));
    s.orbiter->ChangeState(State::REPLAY_PAUSED);
    KORV::Audio::AudioReplayFrame::Collect();

    s.orbiter->ChangeState(State::REPLAY_RUNNING);
    s.orbiter->SetReplayFrame(3 * s.orbiter->ReplayInterval());
    EXPECT_EQ(s.hud->Config().airspeed, 203.0f);
    EXPECT_EQ(s.hud->Config().altitude, 3000.0f);
    EXPECT_EQ(s.orbiter->PrimaryFlightDisplayRecord().KEAS, 203.0f);
    EXPECT_EQ(s.orbiter->Wingtips().leftAoa, 3.0f);
    EXPECT_EQ(s.orbiter->Wingtips().rightAirflow, (Vector3{3.0f, 0.0f, 0.0f}));
    // The frame's sound plays again and its wheel effect moves.
    EXPECT_EQ(Playing(*s.audio->SourceRadio), std::vector<std::string>{"H1000"});
    ASSERT_NE(s.Gear().LeftWheelData().Effect(), nullptr);
    EXPECT_EQ(s.Gear().LeftWheelData().Effect()->position(), (Vector3{12.0f, 34.0f, 56.0f}));
    EXPECT_EQ(s.body->position(), (Vector3{0.0f, 1030.0f, 0.0f}));
}

TEST(ReplayPresentation, GearAndChuteTakeTheirRecordedTimesAndPositions) {
    ReplayScene s;
    // The live gear deployed at 0.5 s; the recording says 2 s, the chute 5 s.
    s.Gear().Gear().SetDeploymentTime(0.5f);
    Replay::ReplayMetadata metadata;
    metadata.GearDeploymentTime = 2.0f;
    metadata.ChuteDeploymentTime = 5.0f;
    s.orbiter->InitWithReplay(metadata, MarkedFrames(40));
    const int interval = s.orbiter->ReplayInterval();

    s.orbiter->SetReplayFrame(1 * interval);  // t = 1 s: gear up, chute stowed
    EXPECT_EQ(s.Gear().Gear().DeploymentTime(), 2.0f);
    EXPECT_EQ(s.Gear().Chute().DeploymentTime(), 5.0f);
    EXPECT_FALSE(s.Gear().GearDeployed());
    EXPECT_EQ(s.Gear().LeftExtension(), 0.0f);
    EXPECT_EQ(s.Gear().Chute().DragArea, 0.0f);

    s.orbiter->SetReplayFrame(30 * interval);  // t = 30 s: gear down, chute open
    EXPECT_TRUE(s.Gear().GearDeployed());
    EXPECT_EQ(s.Gear().LeftExtension(), 1.0f);
    EXPECT_EQ(s.Gear().NoseExtension(), 1.0f);
    EXPECT_GT(s.Gear().Chute().DragArea, 0.0f);

    s.orbiter->SetReplayFrame(1 * interval);  // back before the deployments
    EXPECT_FALSE(s.Gear().GearDeployed());
    EXPECT_EQ(s.Gear().RightExtension(), 0.0f);
    EXPECT_EQ(s.Gear().Chute().DragArea, 0.0f);
}

TEST(ReplayPresentation, AudioAndParticlesResetWhenTheReplayStartsAndAtPausedPositions) {
    ReplayScene s;
    engine::ParticleSystem& smoke = s.world.CreateObject("Smoke").AddComponent<engine::ParticleSystem>();
    smoke.Play(false);
    s.orbiter->StopAllParticles();
    EXPECT_FALSE(smoke.isPlaying());

    // A call plays once until the audio resets: the sources' played-once lists.
    const auto callPlays = [&s] {
        s.audio->SourceRadio->Stop();
        s.audio->Play(ERadioClips::H5000, KORV::Audio::EAudioPriority::Now, 0);
        return Playing(*s.audio->SourceRadio) == std::vector<std::string>{"H5000"};
    };
    ASSERT_TRUE(callPlays());
    ASSERT_FALSE(callPlays());

    // The replay's start resets the audio and stops the particles.
    smoke.Play(false);
    s.orbiter->InitWithReplay({}, MarkedFrames(10));
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_TRUE(callPlays());

    // Pausing resets the audio, and while paused each position shown resets it
    // and stops the particles again.
    s.orbiter->ChangeState(State::REPLAY_PAUSED);
    EXPECT_TRUE(callPlays());
    EXPECT_FALSE(callPlays());
    smoke.Play(false);
    s.orbiter->SetReplayFrame(1 * s.orbiter->ReplayInterval());
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_TRUE(callPlays());

    // A running replay's positions do not.
    s.orbiter->ChangeState(State::REPLAY_RUNNING);
    EXPECT_FALSE(callPlays());
    s.orbiter->SetReplayFrame(2 * s.orbiter->ReplayInterval());
    EXPECT_FALSE(callPlays());
}

TEST(ReplayPresentation, TheRecorderWritesTheDisplayWingtipsAndWheelEffectsIntoFrames) {
    VehicleScene s(true);
    s.StartFlight();
    // Frames are written at the 7th running step and every 6th after: stop on one.
    s.RunSteps(7 + 6 * 4);
    s.orbiter->ChangeState(State::SIMULATION_ENDED);
    const std::vector<Replay::ReplayFrame>& frames = s.orbiter->ReplayFrames();
    ASSERT_EQ(frames.size(), 5u);
    const Replay::ReplayFrame& last = frames.back();
    EXPECT_EQ(last.hudConfig, s.hud->Config());
    EXPECT_GT(last.hudConfig.airspeed, 100.0f);
    EXPECT_EQ(last.wingtipData.leftAoa, s.orbiter->Wingtips().leftAoa);
    EXPECT_EQ(last.wingtipData.rightAirflow, s.orbiter->Wingtips().rightAirflow);
    EXPECT_NE(last.wingtipData.leftAirflow, Vector3::zero());
    EXPECT_EQ(last.pfdConfig, s.orbiter->PrimaryFlightDisplayRecord());
}

}  // namespace
