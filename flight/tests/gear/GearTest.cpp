// Gear and chute deployment, leg extension, commands, drag and the wheel-effect
// actions of the replay.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Transform.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/GearControl.h"
#include "flight/gear/ParticleDragBehaviour.h"
#include "flight/tests/gear/GearTestWorld.h"

namespace {

using engine::LogCapture;
using engine::Quaternion;
using engine::Vector3;
using gear_test::GearWorld;
using gear_test::kDt;
using KORV::KorvTime;
using Gear = KORV::UniversalWheelLandingGear;
using Action = Gear::ParticleAction;

// The test has no world and sets the simulated clock by hand, because the deploy and jettison
// times are read from that clock. Each call is made too early, then at the right moment, then
// again, to show that only the middle one counts.
TEST(GearDeployable, ArmDeployAndJettisonEachHappenOnceWithTheirLogLines) {
    LogCapture log;
    KorvTime::SetSimulatedTime(5.0f);
    Gear::LandingGear gear;
    Gear::DragChute chute;
    EXPECT_EQ(gear.name(), "Gear");
    EXPECT_EQ(chute.name(), "Chute");

    // Nothing happens before arming, without a message.
    gear.Deploy();
    chute.Deploy();
    chute.Jetttison();
    EXPECT_FALSE(gear.Deployed());
    EXPECT_FALSE(chute.Deployed());
    EXPECT_FALSE(chute.Jettisoned());
    // 1e9 stands for "not yet": the state is judged by comparing the clock with this time, so a
    // time far beyond any flight reads as not deployed.
    EXPECT_EQ(gear.DeploymentTime(), 1e9f);
    EXPECT_EQ(chute.JettisonTime(), 1e9f);
    EXPECT_TRUE(log.Entries().empty());

    gear.Arm();
    gear.Arm();
    chute.Arm();
    chute.Arm();
    EXPECT_TRUE(gear.Armed());
    // Armed but not deployed: no jettison yet.
    chute.Jetttison();
    EXPECT_EQ(chute.JettisonTime(), 1e9f);

    gear.Deploy();
    // The clock moves on between the calls so that each stored time tells which call set it: gear
    // 5, chute 6, jettison 7. The repeats at 7 and 8 must leave those values alone.
    KorvTime::SetSimulatedTime(6.0f);
    chute.Deploy();
    KorvTime::SetSimulatedTime(7.0f);
    gear.Deploy();
    chute.Deploy();
    chute.Jetttison();
    KorvTime::SetSimulatedTime(8.0f);
    chute.Jetttison();
    // Arming again after deployment must not write a second "Gear armed" line.
    gear.Arm();

    EXPECT_EQ(gear.DeploymentTime(), 5.0f);
    EXPECT_EQ(chute.DeploymentTime(), 6.0f);
    EXPECT_EQ(chute.JettisonTime(), 7.0f);
    EXPECT_TRUE(gear.Deployed());
    EXPECT_TRUE(chute.Jettisoned());
    for (const char* line : {"Gear armed", "Chute armed", "Gear deployed", "Chute deployed", "Chute jettisoned"})
        EXPECT_EQ(log.Count(line), 1) << line;
    // With each of the five lines counted once, a total of five also rules out any other message.
    ASSERT_EQ(log.Entries().size(), 5u);
    EXPECT_EQ(log.Entries()[0].text, "Gear armed");
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Message);
    // Deployed means the simulated time is at or past the deployment time.
    KorvTime::SetSimulatedTime(5.5f);
    // 5.5 lies between the gear's time of 5 and the chute's 6, so setting the clock back undoes
    // the chute's deployment but not the gear's.
    EXPECT_TRUE(gear.Deployed());
    EXPECT_FALSE(chute.Deployed());
    // The simulated time is static and shared by all tests in the process, so it is put back to
    // zero.
    KorvTime::SetSimulatedTime(0.0f);
}

TEST(LandingGear, LegsReachFullExtensionAtTheirTimesAndLockOnce) {
    GearWorld w(/*withGround=*/false);
    // A kinematic body does not fall, which keeps the orbiter still while the legs move out over
    // 450 steps.
    w.body->SetIsKinematic(true);
    Gear& gear = w.gear();
    EXPECT_FALSE(w.parts.noseWheel->transform().GetChild(0).object().activeSelf());  // stowed wheels hidden

    LogCapture log;
    gear.DeployGear();  // not armed: nothing
    EXPECT_FALSE(gear.GearDeployed());
    EXPECT_FALSE(w.parts.noseWheel->transform().GetChild(0).object().activeSelf());
    gear.ArmGear();
    gear.DeployGear();
    const float t0 = gear.Gear().DeploymentTime();
    // The two are exactly equal because the driver changes the simulated time only inside a
    // physics step, and none runs between the call and this check.
    EXPECT_EQ(t0, KorvTime::SimulatedTime());
    EXPECT_TRUE(gear.GearDeployed());
    EXPECT_TRUE(w.parts.noseWheel->transform().GetChild(0).object().activeSelf());

    // -1 means "not seen yet", so each entry keeps the first step at which its leg read exactly 1,
    // in seconds since deployment.
    float full[3] = {-1.0f, -1.0f, -1.0f};
    float locked = -1.0f;
    // 450 steps at 180 Hz are 2.5 s. The slowest leg needs 1.87 s, which leaves over half a second
    // in which a repeated lock message would show up.
    for (int i = 0; i < 450; ++i) {
        w.Steps(1);
        const float s = KorvTime::SimulatedTime() - t0;
        const float ext[3] = {gear.NoseExtension(), gear.LeftExtension(), gear.RightExtension()};
        for (int k = 0; k < 3; ++k)
            if (full[k] < 0.0f && ext[k] == 1.0f) full[k] = s;
        if (locked < 0.0f && gear.GearDownAndLocked()) locked = s;
        const KORV::GearControl& legs = *w.parts.gearControl;
        ASSERT_EQ(legs.NoseGearPosition, ext[0]);
        ASSERT_EQ(legs.MainGearLeftPosition, ext[1]);
        ASSERT_EQ(legs.MainGearRightPosition, ext[2]);
        // Each leg's animator shows its extension state at the leg's position.
        const engine::Object* legObjects[3] = {legs.NoseGear.get(), legs.MainGearLeft.get(), legs.MainGearRight.get()};
        for (int k = 0; k < 3; ++k) {
            const auto* animator = legObjects[k]->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr) << k;
            ASSERT_EQ(animator->GetCurrentStateName(0), "Extend") << k;
            ASSERT_EQ(animator->GetCurrentNormalizedTime(0), ext[k]) << k;
        }
    }
    // Delay plus duration for each leg: 1.45 s for the nose, 1.87 s for the left main and 1.80 s
    // for the right main.
    const float expected[3] = {0.05f + 1.4f, 0.07f + 1.8f, 0.1f + 1.7f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_GE(full[k], expected[k] - 1e-4f) << k;
        // The extension is sampled once per step, so full travel may be seen up to one step late
        // but never early; 1e-4 covers float rounding.
        EXPECT_LT(full[k], expected[k] + kDt + 1e-4f) << k;
    }
    // Both values are copies of the same s from the same pass of the loop, so exact equality holds
    // only if the lock comes in the very step in which the left leg arrives.
    EXPECT_EQ(locked, full[1]);  // the slowest leg locks the gear
    EXPECT_EQ(log.Count("Gear down and locked"), 1);

    // Each wheel hangs at its leg's pivot, which the leg has carried out.
    const auto near = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; };
    EXPECT_TRUE(near(w.parts.noseWheel->transform().position(), gear.NoseGearPivot->position()));
    EXPECT_TRUE(near(w.parts.leftMainWheel->transform().position(), gear.LeftMainGearPivot->position()));
    EXPECT_TRUE(near(gear.RightMainGearPivot->position(),
                     w.orbiter->transform().TransformPoint(KORV::OrbiterGearValues::RightMain().mount)));
}

TEST(LandingGear, BrakeAndSteeringCommandsReachTheWheels) {
    GearWorld w(/*withGround=*/false);
    Gear& gear = w.gear();
    struct Case {
        float command;
        float brake;
    };
    // The command is limited to 0..1 and scaled by 100000, so 0.5 gives 50000 and 2 gives no more
    // than 1. NaN must brake with zero: it fails every comparison, so a plain range check could
    // let it through to the wheel.
    const Case cases[] = {{0.0f, 0.0f},      {0.5f, 50000.0f}, {1.0f, 100000.0f},
                          {2.0f, 100000.0f}, {-1.0f, 0.0f},    {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        gear.SetWheelBrakes(c.command, 0.25f);
        EXPECT_EQ(w.parts.leftMainWheel->axisBrake, c.brake) << c.command;
        // The right side holds a fixed 0.25 while the left one varies, which shows that the two
        // commands do not mix. The nose wheel gets no brake from this call.
        EXPECT_EQ(w.parts.rightMainWheel->axisBrake, 25000.0f);
        EXPECT_EQ(w.parts.noseWheel->axisBrake, 0.0f);
    }
    gear.SetNosewheelSteering(1.0f);
    EXPECT_NEAR(w.parts.noseWheel->transform().localEulerAngles().y, 5.0f, 1e-3f);
    gear.SetNosewheelSteering(-0.5f);
    // Full command is 5 degrees, so -0.5 is -2.5 degrees, which reads back as 357.5 because the
    // angles come out between 0 and 360.
    EXPECT_NEAR(w.parts.noseWheel->transform().localEulerAngles().y, 357.5f, 1e-3f);
    EXPECT_NEAR(w.parts.noseWheel->transform().localEulerAngles().x, 0.0f, 1e-3f);
    // The same command again leaves the wheel as it is, not marked as moved...
    engine::Transform& nose = w.parts.noseWheel->transform();
    const uint64_t version = nose.localVersion();
    gear.SetNosewheelSteering(-0.5f);
    EXPECT_EQ(nose.localVersion(), version);
    // ...but turns it back when something else turned it meanwhile.
    nose.SetLocalEulerAngles({0.0f, 40.0f, 0.0f});
    // Skipping a repeated command must therefore depend on the wheel's actual rotation and not
    // just on the last command given.
    gear.SetNosewheelSteering(-0.5f);
    EXPECT_NEAR(nose.localEulerAngles().y, 357.5f, 1e-3f);
}

TEST(LandingGear, GearAndChuteDragPullAlongTheAirflow) {
    GearWorld w(/*withGround=*/false);
    // With gravity off and no ground, drag is the only force left along z, so the change in speed
    // measures it directly.
    w.body->SetUseGravity(false);
    w.driver->airflowDirection = {0.0f, 0.0f, -1.0f};
    w.driver->dynamicPressure = 1000.0f;
    w.driver->airspeed = 40.0f;
    Gear& gear = w.gear();
    // With no opening times the canopy goes straight to its full area, so one step after
    // deployment is enough to measure it.
    gear.PilotDuration = gear.OpenReefedDuration = gear.StayReefedDuration = gear.OpenFullDuration = 0.0f;
    w.SnapLegs();

    const auto decelerationOverOneStep = [&] {
        const float before = w.body->velocity().z;
        w.Steps(1);
        // The result is a force in newtons: speed lost over the step, divided by its length, times
        // the mass. It can be compared directly with area times dynamic pressure.
        return (before - w.body->velocity().z) / kDt * gear_test::kVehicleMass;
    };
    w.Steps(1);
    EXPECT_NEAR(decelerationOverOneStep(), 0.0f, 1e-3f);  // stowed gear: no drag
    w.ArmAndDeployGear();
    // One step runs before each measured one, so that the new configuration is already in effect
    // when the measurement starts.
    w.Steps(1);
    // The driver's dynamic pressure stays at 1000 Pa however much the body slows, so the expected
    // drag is simply 5.5 * 1000 = 5500 N.
    EXPECT_NEAR(decelerationOverOneStep(), 5.5f * 1000.0f, 30.0f);  // 1.5 + 2 + 2 m^2
    gear.ArmChute();
    gear.DeployChute();
    w.Steps(1);
    // A radius of 4.15 m gives about 54.1 m^2, so gear and chute together should pull with about
    // 59600 N.
    const float chuteArea = engine::Mathf::PI * 4.15f * 4.15f;
    EXPECT_NEAR(gear.Chute().DragArea, chuteArea, 1e-3f);
    EXPECT_NEAR(decelerationOverOneStep(), (5.5f + chuteArea) * 1000.0f, 300.0f);
    gear.JettisonChute();
    EXPECT_TRUE(gear.ChuteJettisoned());
    w.Steps(1);
    EXPECT_EQ(gear.Chute().DragArea, 0.0f);
    EXPECT_NEAR(decelerationOverOneStep(), 5.5f * 1000.0f, 30.0f);
}

// Effect templates: the left main's has a second particle system on a child.
KORV::ParticleFX::WheelParticleEffects MakeEffects(engine::World& world, bool stationary) {
    KORV::ParticleFX::WheelParticleEffects fx;
    fx.isStationary = stationary;
    const auto addSystem = [](engine::Object& o) {
        auto& ps = o.AddComponent<engine::ParticleSystem>();
        // With play on awake off, a system that is found playing was started by the gear, which
        // lets the tests tie it to touchdown.
        ps.main().playOnAwake = false;
        ps.main().startLifetime = 2.0f;
    };
    engine::Object& left = world.CreateObject("LeftDust", engine::kTemplateScene);
    engine::Object& puff = world.CreateObject("Puff", &left.transform());
    addSystem(puff);
    addSystem(left);
    engine::Object& right = world.CreateObject("RightDust", engine::kTemplateScene);
    addSystem(right);
    engine::Object& nose = world.CreateObject("NoseDust", engine::kTemplateScene);
    addSystem(nose);
    fx.leftMainWheel = &left;
    fx.rightMainWheel = &right;
    fx.noseWheel = &nose;
    return fx;
}

TEST(LandingGear, BuiltEffectsWaitForTouchdownAndTheCanopyHasItsShapes) {
    GearWorld w;
    Gear& gear = w.gear();
    ASSERT_EQ(w.parts.chute->mMeshRenderer.get(), w.parts.chute->object().GetComponent<engine::SkinnedMeshRenderer>());
    EXPECT_EQ(w.parts.chute->mMeshRenderer->blendShapeCount(), KORV::ChuteBehaviour::kBlendShapeCount);
    // Both sets go through the same gear, one after the other. A single system per wheel after the
    // second call shows that the new set replaces the first instead of adding to it.
    for (const auto* set : {&w.parts.effects.TouchdownOnConcrete, &w.parts.effects.TouchdownOnSand}) {
        gear.InitParticleEffects(*set);
        // The orbiter is still falling from 20 m with its gear stowed, so no touchdown can start
        // the effects here.
        w.Steps(2);
        for (const Gear::WheelData* data : {&gear.LeftWheelData(), &gear.RightWheelData(), &gear.NoseWheelData()}) {
            ASSERT_EQ(data->ParticleSystems().size(), 1u);
            EXPECT_FALSE(data->ParticleSystems()[0]->isPlaying());  // not on awake
            EXPECT_EQ(data->Stationary(), set->isStationary);
        }
    }
    EXPECT_TRUE(w.parts.effects.TouchdownOnSand.isStationary);
    EXPECT_FALSE(w.parts.effects.TouchdownOnConcrete.isStationary);
}

// Wheel 0 is the left main, 1 the right main and 2 the nose. The comparison adds 1 for a match and
// 0 otherwise.
int Count(const std::vector<Action>& actions, Action::Type type, int wheel) {
    int n = 0;
    for (const Action& a : actions) n += a.type == type && a.wheelDataIndex == wheel;
    return n;
}

TEST(LandingGear, StationaryTouchdownEffectIsPlacedOnceAndReplays) {
    GearWorld w;
    w.SnapLegs();
    Gear& gear = w.gear();
    gear.InitParticleEffects(MakeEffects(w.world, /*stationary=*/true));
    Gear::WheelData& left = gear.LeftWheelData();
    ASSERT_NE(left.Effect(), nullptr);
    EXPECT_EQ(left.Effect()->parent(), nullptr);  // left where it touched down
    ASSERT_NE(left.Drag(), nullptr);
    // At this half-life the 12 m/s of the touchdown below falls to about 6 m/s over the 180 steps,
    // under the 7.2 m/s limit checked later.
    EXPECT_EQ(left.Drag()->halfLifeSeconds, 1.0f);
    ASSERT_EQ(left.ParticleSystems().size(), 2u);  // the effect object and its child
    for (engine::ParticleSystem* ps : left.ParticleSystems()) EXPECT_FALSE(ps->isPlaying());  // waits for touchdown

    w.ArmAndDeployGear();
    // The velocity is turned by the same 30 degrees as the body, so the orbiter moves along its
    // own nose at 12 m/s while sinking at 0.5 m/s.
    w.Place(3.75f, Quaternion::Euler(0.0f, 30.0f, 0.0f), Quaternion::Euler(0.0f, 30.0f, 0.0f) * Vector3{0, -0.5f, 12});
    w.Steps(1);
    // Played at first contact, once.
    std::vector<float> playTimes;
    // The later check allows 0.001 s, less than one step of about 0.0056 s, so it holds only if
    // the effect started in this first step and was never restarted.
    for (engine::ParticleSystem* ps : left.ParticleSystems()) playTimes.push_back(ps->time());
    w.Steps(179);
    const std::vector<Action> actions = gear.GetNewParticleActions();
    // The first call hands over the recorded actions and empties the list, so a second call
    // straight after it finds nothing new.
    EXPECT_TRUE(gear.GetNewParticleActions().empty());
    for (int wheel = 0; wheel < 3; ++wheel) {
        EXPECT_EQ(Count(actions, Action::Type::ROTATION, wheel), 1) << wheel;
        EXPECT_EQ(Count(actions, Action::Type::POSITION, wheel), 1) << wheel;
        EXPECT_EQ(Count(actions, Action::Type::DRAG, wheel), 1) << wheel;
        EXPECT_EQ(Count(actions, Action::Type::PLAY, wheel), 1) << wheel;
        // A stationary effect gets no stop although 12 m/s is well below the speed at which the
        // following spray is stopped.
        EXPECT_EQ(Count(actions, Action::Type::STOP, wheel), 0) << wheel;
    }
    // Rotation (the body's yaw only), position, drag, then play, per wheel.
    const Action* rotation = nullptr;
    const Action* drag = nullptr;
    for (const Action& a : actions) {
        if (a.wheelDataIndex != 0) continue;
        if (a.type == Action::Type::ROTATION) rotation = &a;
        if (a.type == Action::Type::DRAG) drag = &a;
    }
    ASSERT_TRUE(rotation && drag);
    // A rotation action carries its quaternion in the four components of the value.
    const Quaternion q{rotation->value.x, rotation->value.y, rotation->value.z, rotation->value.w};
    EXPECT_NEAR(q.eulerAngles().y, 30.0f, 0.5f);
    EXPECT_NEAR(q.eulerAngles().x, 0.0f, 0.01f);
    EXPECT_NEAR(drag->value.y, 0.0f, 1e-6f);
    // The drag action holds the touchdown velocity without its sinking part: y is zero, and x and
    // z, about 6 and 10.4 m/s, combine to 12.
    EXPECT_NEAR(std::hypot(drag->value.x, drag->value.z), 12.0f, 0.5f);
    {
        const std::vector<engine::ParticleSystem*> systems = left.ParticleSystems();
        for (size_t i = 0; i < systems.size(); ++i) {
            EXPECT_TRUE(systems[i]->isEmitting()) << i;
            // Not restarted since the first contact: played once.
            EXPECT_NEAR(systems[i]->time(), playTimes[i] + 179.0f * kDt, 1e-3f) << i;
        }
    }

    // The effect drifts on with the touchdown velocity, slowing down.
    EXPECT_LT(left.Drag()->Velocity.magnitude(), 12.0f * 0.6f);

    // Replaying the recorded actions puts the effect back and plays it again.
    for (engine::ParticleSystem* ps : left.ParticleSystems())
        ps->Stop(false, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    // The effect is moved far away and its systems cleared, so only the replayed actions can
    // account for the state checked next.
    left.Effect()->SetPosition({0, 100, 0});
    for (const Action& a : actions) a.Perform();
    for (engine::ParticleSystem* ps : left.ParticleSystems()) {
        EXPECT_TRUE(ps->isEmitting());
        EXPECT_EQ(ps->time(), 0.0f);  // played afresh
    }
    for (const Action& a : actions) {
        if (a.wheelDataIndex == 0 && a.type == Action::Type::POSITION) {
            // No physics step runs after the replay, so the effect has not drifted yet and the
            // position can be compared exactly.
            EXPECT_EQ(left.Effect()->position(), Vector3(a.value));
        }
    }
}

TEST(LandingGear, FollowingSprayTracksTheRolloutAndStopsBelowFiftyMetresPerSecond) {
    GearWorld w;
    w.SnapLegs();
    Gear& gear = w.gear();
    gear.InitParticleEffects(MakeEffects(w.world, /*stationary=*/false));
    Gear::WheelData& right = gear.RightWheelData();
    ASSERT_NE(right.Effect(), nullptr);
    // This kind hangs on the leg's pivot and travels with it, which is why it has no drag and
    // records no position.
    EXPECT_EQ(right.Effect()->parent(), gear.RightMainGearPivot.get());
    EXPECT_EQ(right.Drag(), nullptr);

    w.ArmAndDeployGear();
    w.Place(3.6f, Quaternion::identity(), {0.0f, 0.0f, 70.0f});
    w.Steps(30);
    std::vector<Action> actions = gear.GetNewParticleActions();
    const int contactSteps = Count(actions, Action::Type::ROTATION, 1);
    // Of the 30 steps a few may pass before the tyre touches, so the number of contact steps is
    // only bounded from below.
    EXPECT_GT(contactSteps, 20);
    // Direction and speed are recorded anew in each contact step, while play is recorded just
    // once.
    EXPECT_EQ(Count(actions, Action::Type::SPEED_MODIFIER_MULTIPLIER, 1), contactSteps);
    EXPECT_EQ(Count(actions, Action::Type::PLAY, 1), 1);
    EXPECT_EQ(Count(actions, Action::Type::STOP, 1), 0);
    EXPECT_EQ(Count(actions, Action::Type::POSITION, 1), 0);
    ASSERT_EQ(right.ParticleSystems().size(), 1u);
    engine::ParticleSystem& spray = *right.ParticleSystems()[0];
    EXPECT_TRUE(spray.isEmitting());
    // The multiplier is the square root of the ground speed: about 8.4 at 70 m/s.
    EXPECT_NEAR(spray.velocityOverLifetime().speedModifierMultiplier, std::sqrt(w.body->velocity().magnitude()), 0.05f);
    // The spray points back along the ground track.
    EXPECT_NEAR(Vector3::Dot(right.Effect()->forward(), Vector3::back()), 1.0f, 1e-3f);

    w.body->SetVelocity({0.0f, 0.0f, 30.0f});
    w.Steps(3);
    actions = gear.GetNewParticleActions();
    // Stop is recorded in each of the three slow steps, unlike play. The list was emptied above,
    // so these are the only steps counted.
    EXPECT_EQ(Count(actions, Action::Type::STOP, 1), 3);
    EXPECT_FALSE(spray.isEmitting());
}

TEST(LandingGear, ParticleActionRecordsAndBadIndices) {
    Action a;
    a.type = Action::Type::SPEED_MODIFIER_MULTIPLIER;
    a.wheelDataIndex = 2;
    // These numbers are exact in binary, so both the text and the values read back can be compared
    // without a tolerance.
    a.value = {1.5f, -2.0f, 0.25f, 1.0f};
    const KORV::Json j = a;
    EXPECT_EQ(j.dump(), R"({"type":3,"wheelDataIndex":2,"value":{"x":1.5,"y":-2.0,"z":0.25,"w":1.0}})");
    const Action back = j.get<Action>();
    EXPECT_EQ(back.type, a.type);
    EXPECT_EQ(back.wheelDataIndex, 2);
    EXPECT_EQ(back.value, a.value);
    KORV::Json bad = j;
    // 6 is not the number of an action type, so reading must fail instead of producing an action
    // of unknown kind.
    bad["type"] = 6;
    EXPECT_THROW((void)bad.get<Action>(), std::out_of_range);

    // The wheel lookup is static and answers from the gear of this world, so a world must exist
    // before the indices are tried.
    GearWorld w(/*withGround=*/false);
    EXPECT_EQ(&Gear::GetWheelData(0), &w.gear().LeftWheelData());
    EXPECT_EQ(&Gear::GetWheelData(2), &w.gear().NoseWheelData());
    try {
        (void)Gear::GetWheelData(3);
        // Reached only if the lookup returns. The try block is used because the text of the
        // exception is checked as well as its type.
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Bad index 3");
    }
    EXPECT_THROW((void)Gear::GetWheelData(-1), std::invalid_argument);
    // An action from a damaged replay is reported and skipped.
    LogCapture log;
    Action stray;
    stray.type = Action::Type::PLAY;
    stray.wheelDataIndex = 7;
    // The same bad index that throws from the lookup must end here as a log line, so one damaged
    // record does not break off the replay.
    stray.Perform();
    EXPECT_TRUE(log.Contains("Bad index 7"));
    // Without effects, actions do nothing.
    stray.wheelDataIndex = 1;
    // Index 1 is valid, so this goes past the index check. Nothing is asserted after it: the test
    // passes if the call returns without throwing.
    stray.Perform();
}

}  // namespace
