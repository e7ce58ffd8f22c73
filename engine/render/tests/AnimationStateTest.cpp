// Animator parameters and states, particle-system state.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// Builds a fresh controller on each call, so tests share no state. The first layer holds the
// transitions; the second has a single clip state and is used for timing. The state listed first
// in a layer is the one the tests expect at the start.
std::shared_ptr<AnimatorController> Controller() {
    auto c = std::make_shared<AnimatorController>();
    // "on" defaults to true and the Idle transition waits for it to be false, so an untouched
    // animator stays in Idle.
    c->parameters = {{"on", AnimatorControllerParameterType::Bool, 0, 0, true},
                     {"go", AnimatorControllerParameterType::Trigger},
                     {"speed", AnimatorControllerParameterType::Float, 0.5f},
                     {"count", AnimatorControllerParameterType::Int, 0, 7}};
    AnimatorControllerLayer base;
    base.states = {{"Idle", "", 2.0f, true}, {"Shown", "ShowClip", 1.0f, false}, {"Gone", "", 1.0f, false}};
    // An empty source name makes a transition from any state: "go" leads to Gone wherever the
    // layer is.
    base.transitions = {{"Idle", "Shown", {{AnimatorConditionMode::IfNot, "on"}}},
                        {"", "Gone", {{AnimatorConditionMode::If, "go"}}}};
    c->layers.push_back(base);
    AnimatorControllerLayer second;
    second.name = "Leg";
    second.states = {{"Extend", "GearExtend", 1.4f}};
    c->layers.push_back(second);
    return c;
}

TEST(Animator, ParametersDefaultsAndUnknownNames) {
    World world;
    auto& a = world.CreateObject("A").AddComponent<Animator>();
    a.SetController(Controller());
    EXPECT_TRUE(a.GetBool("on"));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 0.5f);
    EXPECT_EQ(a.GetInteger("count"), 7);
    // A trigger given without a default starts unset.
    EXPECT_FALSE(a.IsTriggerSet("go"));
    a.SetFloat("speed", 2.0f);
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2.0f);

    LogCapture log;
    a.SetBool("missing", true);
    EXPECT_TRUE(log.Contains("Parameter 'missing' does not exist."));
    a.SetFloat("on", 1.0f);  // a bool is not a float
    EXPECT_EQ(log.Count("Parameter 'on' does not exist."), 1);
    EXPECT_TRUE(a.GetBool("on"));
}

TEST(Animator, TransitionsFireOnConditionsAndConsumeTriggers) {
    World world;
    auto& a = world.CreateObject("A").AddComponent<Animator>();
    a.SetController(Controller());
    // The first state is current as soon as the controller is set, before a frame has run.
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    world.RunFrame();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    // Setting a parameter does not change the state by itself; the transition is taken when the
    // next frame runs.
    a.SetBool("on", false);
    world.RunFrame();
    EXPECT_EQ(a.GetCurrentStateName(), "Shown");
    EXPECT_EQ(a.GetCurrentClipName(), "ShowClip");
    a.SetTrigger("go");
    EXPECT_TRUE(a.IsTriggerSet("go"));
    world.RunFrame();
    EXPECT_EQ(a.GetCurrentStateName(), "Gone");
    EXPECT_FALSE(a.IsTriggerSet("go"));  // used by the transition
    world.RunFrame();
    EXPECT_EQ(a.GetCurrentStateName(), "Gone");  // any-state transition does not re-enter
}

TEST(Animator, PlayAStateAtANormalisedTime) {
    World world;
    auto& a = world.CreateObject("Leg").AddComponent<Animator>();
    a.SetController(Controller());
    EXPECT_EQ(a.GetCurrentClipName(1), "GearExtend");
    a.Play("Extend", 1, 0.25f);
    EXPECT_FLOAT_EQ(a.GetCurrentNormalizedTime(1), 0.25f);
    a.Advance(0.7f);  // half of the 1.4 s clip
    // 0.7 s of a 1.4 s clip adds 0.5 to the starting 0.25. Play set the start as a fraction of the
    // clip, not in seconds.
    EXPECT_NEAR(a.GetCurrentNormalizedTime(1), 0.75f, 1e-6f);
    a.Play("Extend", 1);  // same state, no time: unchanged
    EXPECT_NEAR(a.GetCurrentNormalizedTime(1), 0.75f, 1e-6f);
    a.Play("Gone");  // first layer that has it
    // Gone exists in layer 0, so a call that names no layer finds it there and starts it at time
    // 0.
    EXPECT_EQ(a.GetCurrentStateName(0), "Gone");
    EXPECT_FLOAT_EQ(a.GetCurrentNormalizedTime(0), 0.0f);

    LogCapture log;
    a.Play("Nowhere", 0, 0.5f);
    EXPECT_TRUE(log.Contains("Animator.Play: state 'Nowhere' could not be found"));
    // A failed Play leaves the layer in the state it had. Asking for a layer that does not exist
    // gives an empty name.
    EXPECT_EQ(a.GetCurrentStateName(0), "Gone");
    EXPECT_EQ(a.GetCurrentStateName(5), "");
}

TEST(ParticleSystem, PlayStopClearAndLifetime) {
    World world;
    Object& root = world.CreateObject("Dust");
    auto& ps = root.AddComponent<ParticleSystem>();
    // Parented to the root's transform so that calls which include children reach this second
    // system.
    Object& child = world.CreateObject("Spray", &root.transform());
    auto& childPs = child.AddComponent<ParticleSystem>();
    // playOnAwake by default.
    EXPECT_TRUE(ps.isPlaying());
    // Both systems are already playing from awake. Stopping and clearing them gives the counts
    // below a known start of zero.
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_TRUE(childPs.isStopped());

    ps.main().startLifetime = 0.5f;
    ps.emission().rateOverTime = 100.0f;
    ps.Play(false);
    EXPECT_TRUE(ps.isPlaying());
    // Play(false) leaves children out, so the child is still stopped from the call above.
    EXPECT_FALSE(childPs.isPlaying());
    ps.Simulate(0.25f);
    // 100 particles a second for 0.25 s.
    EXPECT_EQ(ps.particleCount(), 25);
    ps.Simulate(0.5f);
    // 0.75 s have been simulated, but particles live 0.5 s, so the count settles at 100 × 0.5 =
    // 50.
    EXPECT_EQ(ps.particleCount(), 50);  // capped by the lifetime
    ps.main().simulationSpeed = 2.0f;
    ps.Stop(false);
    EXPECT_TRUE(ps.isPlaying());  // particles still alive
    EXPECT_FALSE(ps.isEmitting());
    // Double speed turns 0.2 s into 0.4 s, less than the 0.5 s lifetime, so the youngest particles
    // survive. The next 0.1 s brings the total to 0.6 s and outlives them.
    ps.Simulate(0.2f);  // 0.4 s simulated
    EXPECT_TRUE(ps.IsAlive());
    ps.Simulate(0.1f);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);

    ps.Play();
    ps.Simulate(0.1f);
    ps.Stop();
    ps.Clear();
    EXPECT_TRUE(ps.isStopped());  // nothing left alive
    // Emit adds particles directly, even while the system is stopped.
    ps.Emit(5);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST(ParticleSystem, NonLoopingStopsAfterDurationAndModulesKeepValues) {
    World world;
    auto& ps = world.CreateObject("Vortex").AddComponent<ParticleSystem>();
    ps.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    auto& main = ps.main();
    main.loop = false;
    main.duration = 1.0f;
    main.startLifetime = 0.5f;
    main.startColor = Color(1, 0, 0, 0.5f);
    main.startSpeed = MinMaxCurve(2.0f, 4.0f);
    ps.velocityOverLifetime().speedModifierMultiplier = 3.5f;
    ps.Play();
    // Emission ends at the 1 s duration, and the last particles live until about 1.5 s. At 1.2 s
    // the system is therefore playing without emitting; at 1.6 s it has stopped.
    ps.Simulate(1.2f);
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying());
    ps.Simulate(0.4f);
    EXPECT_TRUE(ps.isStopped());
    EXPECT_EQ(ps.main().startColor.color(), Color(1, 0, 0, 0.5f));
    EXPECT_FLOAT_EQ(ps.main().startSpeed.constantMin, 2.0f);
    EXPECT_FLOAT_EQ(ps.velocityOverLifetime().speedModifierMultiplier, 3.5f);
    // Pause holds time.
    ps.main().loop = true;
    // The earlier run has ended, so this one counts from zero and the pause is expected to hold at
    // 0.3 s.
    ps.Play();
    ps.Simulate(0.3f);
    ps.Pause();
    ps.Simulate(1.0f);
    EXPECT_TRUE(ps.isPaused());
    EXPECT_NEAR(ps.time(), 0.3f, 1e-6f);
    // Play after a pause resumes at the held time instead of starting over.
    ps.Play();
    EXPECT_TRUE(ps.isPlaying());
    EXPECT_NEAR(ps.time(), 0.3f, 1e-6f);
}

TEST(AnimationState, CopiesStartFresh) {
    World world;
    Object& o = world.CreateObject("Effect");
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.main().startLifetime = 2.0f;
    // Half of the 2 s lifetime, so Stop leaves live particles and the source is in the middle of
    // its run when it is copied.
    ps.Simulate(1.0f);
    ps.Stop();
    ASSERT_TRUE(ps.isPlaying());  // particles still alive
    auto& a = o.AddComponent<Animator>();
    a.SetController(Controller());
    // Moves a parameter and a state away from their defaults, so a copy that took over running
    // state would show it.
    a.SetBool("on", false);
    a.Play("Gone");

    Object& copy = world.Instantiate(o);
    auto* ps2 = copy.GetComponent<ParticleSystem>();
    auto* a2 = copy.GetComponent<Animator>();
    ASSERT_TRUE(ps2 && a2);
    // Settings are copied; running state such as time, particles, parameters and current state is
    // not.
    EXPECT_FLOAT_EQ(ps2->main().startLifetime.constant(), 2.0f);
    EXPECT_TRUE(ps2->isEmitting());  // played on awake, from the start
    EXPECT_FLOAT_EQ(ps2->time(), 0.0f);
    EXPECT_EQ(ps2->particleCount(), 0);
    EXPECT_EQ(a2->GetCurrentStateName(), "Idle");
    EXPECT_TRUE(a2->GetBool("on"));
}

}  // namespace
}  // namespace engine
