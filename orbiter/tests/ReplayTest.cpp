/*
 * Checks four sides of the flight recording: the ring that holds the newest frames, the copying of
 * live state into a frame, the blending of two frames, and the JSON form. Most tests build their
 * frames from one seed number, so an expected value can be worked out from the seed and a mixed-up
 * field shows as a wrong number. The simulated clock and the pending sound requests are static and
 * outlive a test, so the tests that touch them set the clock back to 0 or empty the requests
 * first.
 */
#include "orbiter/Replay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/World.h"

using engine::Json;
using engine::Quaternion;
using engine::Vector3;
using KORV::Replay;
using KORV::UniversalWheelLandingGear;
using Action = UniversalWheelLandingGear::ParticleAction;

namespace {

// Member names in iteration order. Comparing the whole vector checks the order as well as the
// names, and an added or dropped key fails too.
std::vector<std::string> Keys(const Json& j) {
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    return keys;
}

// `x` is a tag: it travels in value.x, so a test can tell which frame or step an action came from.
Action MakeAction(Action::Type type, int wheel, float x) {
    Action a;
    a.type = type;
    a.wheelDataIndex = wheel;
    a.value = {x, 0.0f, 0.0f, 0.0f};
    return a;
}

// A frame whose every number derives from `k`, so two frames differ everywhere.
Replay::ReplayFrame MakeFrame(float k) {
    Replay::ReplayFrame f;
    f.time = k;
    f.wind = {k, -k, 2 * k};
    f.hudConfig.pitch = k;
    f.hudConfig.airspeed = 10 * k;
    f.hudConfig.velocityVector = {k, k};
    f.pfdConfig.Heading = 3 * k;
    f.pfdConfig.KEAS = 4 * k;
    Replay::VehicleConfiguration& v = f.vehicleConfig;
    v.LeftElevonDeflection = k;
    v.RightElevonDeflection = -k;
    v.LeftRudderDeflection = 0.5f * k;
    v.RightRudderDeflection = -0.5f * k;
    v.VehiclePosition = {100 * k, 200 * k, 300 * k};
    v.VehicleRotation = Quaternion::Euler(k, 2 * k, 0.0f);
    v.VehicleVelocity = {k, 0.0f, -k};
    v.Airspeed = 50 * k;
    v.VehicleAngularVelocity = {0.01f * k, 0.0f, 0.0f};
    KORV::Audio::AudioSourcesBehaviour::AudioReplayEntry sound;
    sound.SetValue(KORV::Audio::Setup::ERadioClips::H1000);
    // The cast drops the fraction, so a seed of 1.5 gives priority 1.
    sound.Priority = static_cast<std::int32_t>(k);
    f.audioFrame.Entries = {sound};
    f.particleActions = {MakeAction(Action::Type::PLAY, 1, k)};
    f.wingtipData.leftAoa = k;
    f.wingtipData.rightAoa = -k;
    f.wingtipData.leftAirflow = {k, 0.0f, 0.0f};
    return f;
}

}  // namespace

// Records five frames into a ring of three and notes the held times after each one, which covers
// the filling phase and two overwrites.
TEST(Replay, RingKeepsTheNewestFramesOldestFirst) {
    engine::World world;
    engine::Rigidbody& body = world.CreateObject("Body").AddComponent<engine::Rigidbody>();
    KORV::OutputChannels outputs;

    Replay replay(3);
    EXPECT_TRUE(replay.GetFrames().empty());
    EXPECT_EQ(replay.RecordedFrameCount(), 0);

    std::vector<std::vector<float>> seen;
    for (int i = 1; i <= 5; ++i) {
        // RecordFrame takes no time argument and stamps the frame from this clock, so the clock
        // has to be set before each call.
        KORV::KorvTime::SetSimulatedTime(static_cast<float>(i));
        // The elevon gets -i and the height 10 * i, so every frame carries its own number in
        // several places; the loop at the end uses this to find a slot that was only partly
        // overwritten.
        outputs.LeftElevonDeflection = static_cast<float>(-i);
        body.SetPosition({0.0f, 10.0f * static_cast<float>(i), 0.0f});
        replay.RecordFrame({}, {}, outputs, body, {}, 0.0f, {MakeAction(Action::Type::STOP, 0, static_cast<float>(i))},
                           {});
        std::vector<float> times;
        for (const auto& f : replay.GetFrames()) times.push_back(f.time);
        seen.push_back(times);
    }
    // Frame 4 pushes out frame 1 and frame 5 pushes out frame 2; the order stays oldest first
    // although the storage has wrapped.
    const std::vector<std::vector<float>> expected{{1}, {1, 2}, {1, 2, 3}, {2, 3, 4}, {3, 4, 5}};
    EXPECT_EQ(seen, expected);
    // The count covers all recordings, including overwritten ones: 5 here, while only 3 frames are
    // held.
    EXPECT_EQ(replay.RecordedFrameCount(), 5);

    // Every field of a surviving frame belongs to that frame.
    const auto frames = replay.GetFrames();
    for (size_t n = 0; n < frames.size(); ++n) {
        // The survivors are frames 3, 4 and 5, so position 0 belongs to i = 3.
        const float i = static_cast<float>(n + 3);
        EXPECT_EQ(frames[n].vehicleConfig.LeftElevonDeflection, -i);
        EXPECT_EQ(frames[n].vehicleConfig.VehiclePosition.y, 10.0f * i);
        // An assertion that ends the test, because the next line reads element 0.
        ASSERT_EQ(frames[n].particleActions.size(), 1u);
        EXPECT_EQ(frames[n].particleActions[0].value.x, i);
    }
    KORV::KorvTime::SetSimulatedTime(0.0f);
}

// Gives each source of RecordFrame its own values and checks that they land in the matching
// fields. The body's values are compared with what the body itself returns, so any change the body
// makes when they are set does not matter.
TEST(Replay, RecordFrameCopiesOutputsBodyAndRecords) {
    engine::World world;
    engine::Rigidbody& body = world.CreateObject("Body").AddComponent<engine::Rigidbody>();
    body.SetPosition({1, 2, 3});
    body.SetRotation(Quaternion::Euler(0, 90, 0));
    body.SetVelocity({4, 5, 6});
    body.SetAngularVelocity({0.1f, 0.2f, 0.3f});
    KORV::OutputChannels outputs;
    // Four different values, so that swapping left with right or elevon with rudder would fail.
    outputs.LeftElevonDeflection = 1;
    outputs.RightElevonDeflection = 2;
    outputs.LeftRudderDeflection = 3;
    outputs.RightRudderDeflection = 4;
    // Supplies only the display, particle and wingtip records. Its own wind (2, -2, 4) and
    // airspeed 100 differ from the (7, 8, 9) and 99 passed below, so those fields can only match
    // if they come from the arguments.
    const Replay::ReplayFrame model = MakeFrame(2.0f);

    KORV::Audio::AudioSourcesBehaviour::AudioReplayFrame::Collect();  // left by earlier tests
    KORV::Audio::AudioSourcesBehaviour::AudioReplayFrame::Add(KORV::Audio::Setup::ERadioClips::H1000,
                                                              KORV::Audio::EAudioPriority::Idle, 3);
    KORV::KorvTime::SetSimulatedTime(12.5f);
    Replay replay(10);
    replay.RecordFrame(model.hudConfig, model.pfdConfig, outputs, body, {7, 8, 9}, 99.0f, model.particleActions,
                       model.wingtipData);
    // Set back before the checks: f.time can be 12.5 only if the frame stored the value and does
    // not read the clock later.
    KORV::KorvTime::SetSimulatedTime(0.0f);

    const auto frames = replay.GetFrames();
    ASSERT_EQ(frames.size(), 1u);
    const Replay::ReplayFrame& f = frames[0];
    EXPECT_EQ(f.time, 12.5f);
    EXPECT_EQ(f.wind, Vector3(7, 8, 9));
    EXPECT_EQ(f.hudConfig, model.hudConfig);
    EXPECT_EQ(f.pfdConfig, model.pfdConfig);
    const Replay::VehicleConfiguration& v = f.vehicleConfig;
    EXPECT_EQ(v.LeftElevonDeflection, 1);
    EXPECT_EQ(v.RightElevonDeflection, 2);
    EXPECT_EQ(v.LeftRudderDeflection, 3);
    EXPECT_EQ(v.RightRudderDeflection, 4);
    EXPECT_EQ(v.VehiclePosition, body.position());
    EXPECT_EQ(v.VehicleRotation, body.rotation());
    EXPECT_EQ(v.VehicleVelocity, body.velocity());
    // The speed of the body is about 8.8 (the root of 16 + 25 + 36), so 99 shows that the airspeed
    // is the argument and is not derived from the velocity.
    EXPECT_EQ(v.Airspeed, 99.0f);
    EXPECT_EQ(v.VehicleAngularVelocity, body.angularVelocity());
    EXPECT_EQ(engine::ToJson(f.particleActions), engine::ToJson(model.particleActions));
    EXPECT_EQ(engine::ToJson(f.wingtipData), engine::ToJson(model.wingtipData));
    // The pending sound requests move into the frame.
    ASSERT_EQ(f.audioFrame.Entries.size(), 1u);
    EXPECT_EQ(f.audioFrame.Entries[0].Priority, 3);
    // Recording has emptied the pending requests, so the next frame would not repeat this sound.
    EXPECT_TRUE(KORV::Audio::AudioSourcesBehaviour::AudioReplayFrame::Collect().Entries.empty());
}

// Both zero and a negative capacity are refused in the constructor.
TEST(Replay, CapacityMustBePositive) {
    EXPECT_THROW(Replay(0), std::invalid_argument);
    EXPECT_THROW(Replay(-3), std::invalid_argument);
}

// Numbers are blended between the two frames, but particle actions and sounds are events and are
// taken whole from the first frame at every t, even at t = 1.
TEST(Replay, LerpEndsAreTheFramesWithActionsFromTheFirst) {
    const Replay::ReplayFrame a = MakeFrame(1.0f);
    const Replay::ReplayFrame b = MakeFrame(3.0f);
    // Without this the end checks below would prove nothing, as they could not tell one frame from
    // the other.
    ASSERT_NE(engine::ToJson(a), engine::ToJson(b));

    // t below 0 and above 1 clamp to the ends.
    for (float t : {0.0f, -2.0f}) EXPECT_EQ(engine::ToJson(Replay::ReplayFrame::Lerp(a, b, t)), engine::ToJson(a)) << t;
    // The expected result at t = 1: all of b except the two event lists.
    Replay::ReplayFrame bWithActionsOfA = b;
    bWithActionsOfA.particleActions = a.particleActions;
    bWithActionsOfA.audioFrame = a.audioFrame;
    for (float t : {1.0f, 5.0f}) {
        const Replay::ReplayFrame f = Replay::ReplayFrame::Lerp(a, b, t);
        // Rotations pass through normalisation, so compare them as rotations.
        EXPECT_LT(Quaternion::Angle(f.vehicleConfig.VehicleRotation, b.vehicleConfig.VehicleRotation), 0.01f);
        // The rotation was checked by angle above; putting b's exact one in lets the rest be
        // compared exactly as JSON.
        Replay::ReplayFrame g = f;
        g.vehicleConfig.VehicleRotation = b.vehicleConfig.VehicleRotation;
        EXPECT_EQ(engine::ToJson(g), engine::ToJson(bWithActionsOfA)) << t;
    }

    // Seeds 1 and 3 meet at 2 halfway, so linear fields equal those of a frame made from 2:
    // airspeed 10 and 30 give 20, KEAS 4 and 12 give 8.
    const Replay::ReplayFrame mid = Replay::ReplayFrame::Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(mid.time, 2.0f);
    EXPECT_EQ(mid.wind, Vector3(2, -2, 4));
    EXPECT_FLOAT_EQ(mid.hudConfig.airspeed, 20.0f);
    EXPECT_FLOAT_EQ(mid.pfdConfig.KEAS, 8.0f);
    EXPECT_FLOAT_EQ(mid.vehicleConfig.RightRudderDeflection, -1.0f);
    EXPECT_EQ(mid.vehicleConfig.VehiclePosition, Vector3(200, 400, 600));
    EXPECT_FLOAT_EQ(mid.vehicleConfig.Airspeed, 100.0f);
    EXPECT_FLOAT_EQ(mid.wingtipData.rightAoa, -2.0f);
    EXPECT_EQ(mid.audioFrame, a.audioFrame);
    ASSERT_EQ(mid.particleActions.size(), 1u);
    // Still the 1 of the first frame; a blend would give 2.
    EXPECT_EQ(mid.particleActions[0].value.x, 1.0f);
}

TEST(Replay, RotationLerpTakesTheShorterWayAndStaysFinite) {
    // q and -q are the same rotation; a ring of recorded rotations may hold either.
    const Quaternion q = Quaternion::Euler(10, 30, 5);
    const Quaternion minusQ{-q.x, -q.y, -q.z, -q.w};
    const Quaternion r = Quaternion::Euler(10, 40, 5);
    const Quaternion minusR{-r.x, -r.y, -r.z, -r.w};
    struct Case {
        Quaternion a, b;
        float t;
        Quaternion expected;
    };
    // In the first case a plain component blend gives all zeros at t = 0.5, which cannot be
    // normalised. In the others one end has its sign flipped: halfway from 30 to 40 degrees is 35,
    // and a quarter of the way is 32.5.
    const Case cases[] = {
        {q, minusQ, 0.5f, q},
        {q, minusR, 0.5f, Quaternion::Euler(10, 35, 5)},
        {minusQ, r, 0.25f, Quaternion::Euler(10, 32.5f, 5)},
    };
    for (const Case& c : cases) {
        Replay::VehicleConfiguration a, b;
        a.VehicleRotation = c.a;
        b.VehicleRotation = c.b;
        const Quaternion got = Replay::VehicleConfiguration::Lerp(a, b, c.t).VehicleRotation;
        EXPECT_TRUE(std::isfinite(got.x) && std::isfinite(got.y) && std::isfinite(got.z) && std::isfinite(got.w));
        EXPECT_NEAR(Quaternion::Dot(got, got), 1.0f, 1e-5f);
        // The tolerance is far below the 5 and 2.5 degree steps of the last two cases, so a result
        // stuck at one end would fail.
        EXPECT_LT(Quaternion::Angle(got, c.expected), 0.2f);
    }
}

// Fixes the names and order of the JSON keys, then reads written text back. Renaming or reordering
// a field in the records fails here.
TEST(Replay, JsonRoundTripKeepsValuesAndKeyOrder) {
    Replay::ReplayFrame frame = MakeFrame(1.5f);
    frame.particleActions.push_back(MakeAction(Action::Type::SPEED_MODIFIER_MULTIPLIER, 2, 0.25f));
    const Json j = engine::ToJson(frame);
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"time", "wind", "hudConfig", "pfdConfig", "vehicleConfig",
                                                 "audioFrame", "particleActions", "wingtipData"}));
    EXPECT_EQ(Keys(j["audioFrame"]), (std::vector<std::string>{"Entries"}));
    EXPECT_EQ(Keys(j["vehicleConfig"]),
              (std::vector<std::string>{"LeftElevonDeflection", "RightElevonDeflection", "LeftRudderDeflection",
                                        "RightRudderDeflection", "VehiclePosition", "VehicleRotation",
                                        "VehicleVelocity", "Airspeed", "VehicleAngularVelocity"}));
    EXPECT_EQ(Keys(j["wind"]), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(Keys(j["vehicleConfig"]["VehicleRotation"]), (std::vector<std::string>{"x", "y", "z", "w"}));
    EXPECT_EQ(Keys(j["wingtipData"]), (std::vector<std::string>{"leftAoa", "rightAoa", "leftAirflow", "rightAirflow"}));
    EXPECT_EQ(Keys(j["hudConfig"]).front(), "showBoresight");
    EXPECT_EQ(Keys(j["pfdConfig"]).front(), "Heading");
    // The action type is written as a number, so changing the enumerator's value would change the
    // meaning of saved data.
    EXPECT_EQ(j["particleActions"][1]["type"], 3);

    const std::vector<Replay::ReplayFrame> frames{frame, MakeFrame(2.0f)};
    const std::string text = engine::WriteJson(frames);
    const auto back = engine::ReadJson<std::vector<Replay::ReplayFrame>>(text);
    ASSERT_EQ(back.size(), 2u);
    // Writing the frames again must give the identical text, which covers every written field,
    // including those without a check of their own below.
    EXPECT_EQ(engine::WriteJson(back), text);
    EXPECT_EQ(back[0].vehicleConfig, frame.vehicleConfig);
    EXPECT_EQ(back[0].hudConfig, frame.hudConfig);
    EXPECT_EQ(back[0].pfdConfig, frame.pfdConfig);
    EXPECT_EQ(back[0].audioFrame, frame.audioFrame);

    // An untouched record has touchdown at 0 but the other three times at 1e9. The values assigned
    // below keep 1e9 for the jettison, so that large number goes through the JSON too.
    Replay::ReplayMetadata meta;
    EXPECT_EQ(meta.TouchdownTime, 0.0f);
    EXPECT_EQ(meta.GearDeploymentTime, 1e9f);
    EXPECT_EQ(meta.ChuteDeploymentTime, 1e9f);
    EXPECT_EQ(meta.ChuteJettisonTime, 1e9f);
    meta = {210.5f, 190.0f, 212.0f, 1e9f};
    const Json m = engine::ToJson(meta);
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"TouchdownTime", "GearDeploymentTime", "ChuteDeploymentTime",
                                                 "ChuteJettisonTime"}));
    EXPECT_EQ(engine::ReadJson<Replay::ReplayMetadata>(engine::DumpJson(m)), meta);
}

// An error in nested data must give the path to the bad value, with the list index first.
TEST(Replay, MalformedJsonNamesThePlace) {
    Json j = engine::ToJson(std::vector<Replay::ReplayFrame>{MakeFrame(1.0f)});
    j[0]["vehicleConfig"]["Airspeed"] = "fast";
    try {
        (void)engine::FromJson<std::vector<Replay::ReplayFrame>>(j);
        // Reached only if the text was accepted as a number. The handler takes JsonError alone, so
        // an exception of another type also fails the test.
        FAIL() << "no error";
    } catch (const engine::JsonError& e) {
        // Looks for the path only, which leaves the rest of the message free to change.
        EXPECT_NE(std::string(e.what()).find("[0].vehicleConfig.Airspeed"), std::string::npos) << e.what();
    }
}
