// Particle trails, the time setter, animator triggers on request and at random, the wrinkle-map
// ranking and the random material.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/FXBehaviours.h"

namespace {

using engine::Time;
using engine::Vector3;
using engine::World;

// Builds the smallest controller these tests need: one parameter of the given type and one layer
// with a single state. The state gets no transitions, so nothing in the controller uses up a
// trigger once it is set.
std::shared_ptr<engine::AnimatorController> Controller(engine::AnimatorControllerParameterType type,
                                                       const std::string& name) {
    auto controller = std::make_shared<engine::AnimatorController>();
    engine::AnimatorControllerParameter parameter;
    parameter.name = name;
    parameter.type = type;
    controller->parameters.push_back(parameter);
    controller->layers.emplace_back();
    engine::AnimatorState idle;
    idle.name = "Idle";
    controller->layers[0].states.push_back(idle);
    return controller;
}

TEST(ParticleSynchronizer, SetsReversedMotionPerSecondAndSkipsPausedFrames) {
    World world;
    engine::Object& trail = world.CreateObject("Trail");
    auto& a = trail.AddComponent<engine::ParticleSystem>();
    auto& b = world.CreateObject("Trail 2").AddComponent<engine::ParticleSystem>();
    auto& sync = world.CreateObject("Sync").AddComponent<ZELT::FX::ParticleSynchronizer>();
    // The monitor is switched off so that its reading stays what the test sets.
    auto& monitor = world.CreateObject("Followed").AddComponent<ZELT::TransformTools::VelocityMonitor>();
    // While enabled, the monitor could replace the velocity written below with its own measurement
    // of an object that stands still.
    monitor.SetEnabled(false);
    monitor._velocity = Vector3{0.1f, -0.2f, 0.3f};
    sync.velocityMonitor = &monitor;
    sync.particles = {&a, &b};
    sync.multiplier = 2.0f;
    // The monitor's reading counts as motion per frame, and dividing by the frame time turns it
    // into motion per second. With a frame of 1/90 s, the x force is -(0.1 * 2) * 90 = -18. The
    // sign is reversed so that particles trail behind the movement.
    const float dt = world.frameDelta();

    world.RunFrame();
    for (engine::ParticleSystem* system : {&a, &b}) {
        const auto& force = system->forceOverLifetime();
        EXPECT_FLOAT_EQ(force.x.constant(), -(0.1f * 2.0f) / dt);
        EXPECT_FLOAT_EQ(force.y.constant(), (0.2f * 2.0f) / dt);
        EXPECT_FLOAT_EQ(force.z.constant(), -(0.3f * 2.0f) / dt);
        EXPECT_EQ(system->velocityOverLifetime().x.constant(), 0.0f) << "force mode leaves the velocity";
    }

    // The multiplier is still 2, so an expected value without it shows that velocity mode ignores
    // it: -0.1 * 90 = -9 for a frame of 1/90 s.
    sync.particleSynchMode = ZELT::FX::ParticleSynchMode::Velocity;
    world.RunFrame();
    EXPECT_FLOAT_EQ(a.velocityOverLifetime().x.constant(), -0.1f / dt) << "no multiplier in velocity mode";
    EXPECT_FLOAT_EQ(a.velocityOverLifetime().z.constant(), -0.3f / dt);

    // A paused frame keeps the last values instead of dividing by a zero frame time.
    Time::SetTimeScale(0.0f);
    // A reading far from the earlier one makes an unwanted update visible, since the expected
    // values still derive from 0.1 and 0.3.
    monitor._velocity = Vector3{5.0f, 5.0f, 5.0f};
    world.RunFrame();
    EXPECT_FLOAT_EQ(a.velocityOverLifetime().x.constant(), -0.1f / dt);
    Time::SetTimeScale(1.0f);
}

TEST(SetTimeScaleOnAwake, SetsTheTimeScaleOrTheFixedStepWhenCreated) {
    World world;
    {
        // The setter acts when it awakes, which would normally be inside AddComponent, before its
        // fields could be filled in. The batch holds activation back until the end of the block,
        // so the assigned value is the one applied.
        auto batch = world.DeferActivation();
        auto& setter = world.CreateObject("Slow").AddComponent<ZELT::FX::SetTimeScaleOnAwake>();
        setter.m_timeScale = 0.25f;
    }
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
    {
        auto batch = world.DeferActivation();
        auto& setter = world.CreateObject("Step").AddComponent<ZELT::FX::SetTimeScaleOnAwake>();
        // The mode decides where m_timeScale goes. Here 0.005 becomes the fixed step, and the time
        // scale keeps the 0.25 set by the first block.
        setter.timeMode = ZELT::FX::TimeMode::FixedDeltaTime;
        setter.m_timeScale = 0.005f;
    }
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.005f);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.25f);
}

// Counts the trigger's firings by a transition that uses it up.
TEST(AnimatorTriggerBehaviour, ARequestActsOnceInTheNextUpdateOnEveryAnimator) {
    World world;
    auto controller = Controller(engine::AnimatorControllerParameterType::Trigger, "Open");
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < 2; ++i) {
        auto& animator = world.CreateObject("Door").AddComponent<engine::Animator>();
        animator.SetController(controller);
        animators.push_back(&animator);
    }
    auto& behaviour = world.CreateObject("Trigger").AddComponent<ZELT::Animation::AnimatorTriggerBehaviour>();
    behaviour.animatorsToTrigger = {animators[0], animators[1]};
    world.RunFrame();

    // Both calls come before the next update. They leave one pending request, not a queue, so the
    // animators are triggered once.
    behaviour.SetTrigger("Open");
    behaviour.TriggerAnimation();
    EXPECT_FALSE(animators[0]->IsTriggerSet("Open")) << "nothing before the next update";
    world.RunFrame();
    EXPECT_TRUE(animators[0]->IsTriggerSet("Open"));
    EXPECT_TRUE(animators[1]->IsTriggerSet("Open"));
    EXPECT_FALSE(behaviour.triggerNow);
    // The controller has no transition to use up the trigger, so it is reset by hand. If it were
    // set again after the next frame, the request would have outlived its update.
    animators[0]->ResetTrigger("Open");
    world.RunFrame();
    EXPECT_FALSE(animators[0]->IsTriggerSet("Open")) << "two requests, one firing";
}

TEST(RandomAnimationTrigger, FlipsInTheFirstFrameThenEveryFiveToTenSeconds) {
    World world;
    auto& animator = world.CreateObject("Face").AddComponent<engine::Animator>();
    animator.SetController(Controller(engine::AnimatorControllerParameterType::Bool, "F_LoopVar"));
    auto& trigger = world.CreateObject("Random").AddComponent<ZELT::Animation::RandomAnimationTrigger>();
    trigger.animators = {&animator};

    std::vector<int> flips;  // frame numbers
    bool last = animator.GetBool("F_LoopVar");
    // The loop covers 60 seconds at 90 frames per second. With the longest wait of 10 s, flips
    // fall near 0, 10, 20, 30, 40 and 50 s, which is where the minimum of six comes from.
    for (int frame = 1; frame <= 90 * 60; ++frame) {
        world.RunFrame();
        if (animator.GetBool("F_LoopVar") != last) flips.push_back(frame);
        last = animator.GetBool("F_LoopVar");
    }
    ASSERT_GE(flips.size(), 6u);
    EXPECT_EQ(flips[0], 1);
    for (size_t i = 1; i < flips.size(); ++i) {
        // Frame numbers become seconds, so 450 frames are 5 s. The tolerance of 0.02 s is a little
        // under two frames, because a flip can only land on a frame.
        const float gap = static_cast<float>(flips[i] - flips[i - 1]) / 90.0f;
        EXPECT_GE(gap, 5.0f - 0.02f) << i;
        EXPECT_LE(gap, 10.0f + 0.02f) << i;
    }
}

TEST(RandomAnimationTrigger, FloatModeBlendsToTheDrawnValueAndNoValuesChangeNothing) {
    World world;
    auto& animator = world.CreateObject("Face").AddComponent<engine::Animator>();
    animator.SetController(Controller(engine::AnimatorControllerParameterType::Float, "F_LoopVar"));
    auto& trigger = world.CreateObject("Random").AddComponent<ZELT::Animation::RandomAnimationTrigger>();
    trigger.animators = {&animator};
    trigger.triggerType = ZELT::Animation::TriggerType::Float;
    trigger.animationCount = 4;
    // Equal ends fix the wait at 100 s, so no second draw disturbs the blend while it is being
    // measured.
    trigger.transitionTimeRange = {100.0f, 100.0f};

    // The draws the trigger makes: the wait, then the value.
    const auto start = engine::Random::state();
    // Rehearses the trigger's draws to learn the value it will pick, then puts the generator back
    // so that the trigger repeats them. The order and the argument types must match the
    // component's own draws. An extra draw there, or a swapped order, would make this target
    // wrong.
    engine::Random::Range(100.0f, 100.0f);
    const float target = static_cast<float>(engine::Random::Range(0, 4));
    engine::Random::setState(start);
    ASSERT_NE(target, 0.0f) << "the test needs a value that moves the parameter";

    world.RunFrame();
    EXPECT_FLOAT_EQ(animator.GetFloat("F_LoopVar"), 0.0f) << "the blend starts at the current value";
    // The 45 frames are half a second at 90 frames per second, and the parameter is then halfway,
    // so the blend takes one second. The next 50 frames carry it past the end, where the value
    // must equal the target without a rounding remainder.
    world.RunFrames(45);
    EXPECT_NEAR(animator.GetFloat("F_LoopVar"), target * 0.5f, target * 0.02f);
    world.RunFrames(50);
    EXPECT_EQ(animator.GetFloat("F_LoopVar"), target) << "exactly the value at the end";

    trigger.animationCount = 0;
    // Clearing the timer ends the 100 s wait, so the following frames reach a new draw with no
    // values to choose from. The parameter must then stay where it was.
    trigger.timer = 0.0f;
    world.RunFrames(100);
    EXPECT_EQ(animator.GetFloat("F_LoopVar"), target);
}

// One row of blend-shape weights with the ranking expected from it. Places without a non-zero
// weight hold index 0 and strength 0, so an index of 0 means shape 0 only when its strength is
// above zero.
struct RankCase {
    std::vector<float> weights;
    std::array<float, 4> indices;
    std::array<float, 4> strengths;
    float magnitude;
};

TEST(WrinkemapDriver, RanksTheFourStrongestExpressionsOnTheSharedMaterial) {
    const auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    // The magnitude is the root of the summed squares of the four strongest weights as fractions,
    // limited to 1 and then smoothed. The last row gives 0.36 + 0.25 + 0.16 + 0.09 = 0.86, leaving
    // out the 20 and 10. The first row sums to 1.62 and is cut to 1. A single 30 gives 0.09 * 2.4
    // = 0.216. Equal weights rank by lower index, so shape 1 comes before shape 3.
    const std::vector<RankCase> cases = {
        {{30, 80, 50, 80, 10}, {1, 3, 2, 0}, {80, 80, 50, 30}, 1.0f},  // the second 80 stays behind
        {{0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f},
        {{0, 30, 0}, {1, 0, 0, 0}, {30, 0, 0, 0}, smooth(0.3f)},
        {{10, 20, 30, 40, 50, 60}, {5, 4, 3, 2}, {60, 50, 40, 30}, smooth(std::sqrt(0.86f))},
    };
    for (const RankCase& c : cases) {
        World world;
        auto mesh = std::make_shared<engine::Mesh>();
        const std::vector<Vector3> vertices(3);
        mesh->SetVertices(vertices);
        // One shape is added per weight, so a shape's index on the mesh equals its place in the
        // row and can be compared with the expected indices.
        for (size_t i = 0; i < c.weights.size(); ++i)
            mesh->AddBlendShapeFrame("shape" + std::to_string(i), 100.0f, vertices);
        engine::Object& face = world.CreateObject("Face");
        auto& smr = face.AddComponent<engine::SkinnedMeshRenderer>();
        smr.SetSharedMesh(mesh);
        auto material = std::make_shared<engine::Material>("Unlit/Texture");
        smr.SetSharedMaterial(material);
        for (size_t i = 0; i < c.weights.size(); ++i) smr.SetBlendShapeWeight(static_cast<int>(i), c.weights[i]);
        auto& driver = face.AddComponent<ZELT::Animation::WrinkemapDriver>();
        driver.smr = &smr;
        world.RunFrame();

        EXPECT_EQ(driver.rankedExpressions, c.indices) << c.weights.size();
        EXPECT_EQ(driver.rankedStrengths, c.strengths) << c.weights.size();
        // The values are read from the very material that was assigned. A driver writing to a
        // private copy would leave this one unchanged and fail here.
        const engine::Vector4 indices = material->GetVector("_ExpressionIndices");
        EXPECT_EQ((std::array<float, 4>{indices.x, indices.y, indices.z, indices.w}), c.indices);
        const engine::Color strengths = material->GetColor("_ExpressionStrengths");
        // The driver keeps strengths on the 0 to 100 scale of the weights, while the material gets
        // fractions, so 80 arrives as 0.8. The red and alpha channels carry the first and fourth
        // rank.
        EXPECT_FLOAT_EQ(strengths.r, c.strengths[0] / 100.0f);
        EXPECT_FLOAT_EQ(strengths.a, c.strengths[3] / 100.0f);
        EXPECT_NEAR(material->GetFloat("_ExpressionMagnitude"), c.magnitude, 1e-5f);
    }
}

TEST(RandomMaterialOnEnable, PicksAnEntryOnEveryEnableAndKeepsTheMaterialWithoutEntries) {
    World world;
    engine::Object& crate = world.CreateObject("Crate");
    auto& renderer = crate.AddComponent<engine::MeshRenderer>();
    auto original = std::make_shared<engine::Material>("Unlit/Texture");
    renderer.SetSharedMaterial(original);
    auto& random = crate.AddComponent<ZELT::Behaviours::RandomMaterialOnEnable>();
    // The crate is active, so adding the component already enables it with an empty list. That
    // must leave the renderer's material alone.
    EXPECT_EQ(renderer.sharedMaterial(), original) << "no entries: nothing changes";

    std::vector<std::shared_ptr<engine::Material>> choices;
    for (int i = 0; i < 3; ++i) choices.push_back(std::make_shared<engine::Material>("Unlit/Texture"));
    random.possibleMaterials = choices;
    std::array<int, 3> seen{};
    for (int i = 0; i < 60; ++i) {
        crate.SetActive(false);
        crate.SetActive(true);
        // The three materials share a shader name, so they are told apart by pointer. At most one
        // can match per round.
        for (size_t k = 0; k < choices.size(); ++k)
            if (renderer.sharedMaterial() == choices[k]) ++seen[k];
    }
    // A total of 60 proves that each enable left one of the choices on the renderer. An even
    // spread would be 20 apiece, so requiring more than 5 leaves wide room for chance while still
    // catching an entry that is hardly ever picked.
    EXPECT_EQ(seen[0] + seen[1] + seen[2], 60);
    for (int n : seen) EXPECT_GT(n, 5);
}

}  // namespace
