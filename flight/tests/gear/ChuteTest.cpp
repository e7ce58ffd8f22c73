// The drag chute's phases, jettison, canopy shapes, and a replay that restores
// the gear and chute from their three times.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Transform.h"
#include "flight/atmosphere/SimplexNoise.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/GearControl.h"
#include "flight/tests/gear/GearTestWorld.h"

namespace {

using engine::LogCapture;
using engine::Mathf;
using engine::Vector3;
using gear_test::GearWorld;
using KORV::ChuteBehaviour;
using KORV::KorvTime;
using Gear = KORV::UniversalWheelLandingGear;

// Full canopy radius. The drag area is pi times the radius squared, about 54.1 when fully open.
constexpr float kRadius = 4.15f;

// A skinned canopy mesh with `shapes` blend shapes on a three-vertex mesh.
engine::SkinnedMeshRenderer& AddCanopyMesh(engine::Object& object, int shapes) {
    auto mesh = std::make_shared<engine::Mesh>();
    const std::vector<Vector3> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    mesh->SetVertices(vertices);
    const std::vector<Vector3> deltas = {{0, 0, 0}, {-0.5f, 0, 0}, {0, -0.5f, 0}};
    // Each shape has its full effect at weight 100. They can all share the same deltas because the
    // tests look at the weights, not at the deformed vertices.
    for (int i = 0; i < shapes; ++i) mesh->AddBlendShapeFrame("Shape" + std::to_string(i), 100.0f, deltas);
    auto& renderer = object.AddComponent<engine::SkinnedMeshRenderer>();
    renderer.SetSharedMesh(mesh);
    return renderer;
}

// Weights in shape order; the length of the result is the mesh's own shape count.
std::vector<float> WeightsOf(const engine::SkinnedMeshRenderer& mesh) {
    std::vector<float> w;
    for (int i = 0; i < mesh.blendShapeCount(); ++i) w.push_back(mesh.GetBlendShapeWeight(i));
    return w;
}

// Shows the gear and chute at simulated time t as the vehicle does each step.
void ShowAt(Gear& gear, float t, Vector3 airflow, float airspeed, bool replay) {
    // The time goes first, because the update works out the gear and chute phases from the
    // simulated time.
    KorvTime::SetSimulatedTime(t);
    gear.UpdateGearAndChutePositions(airflow, airspeed, replay);
}

// No world frames are stepped once the rig is built; each ShowAt call sets the time and makes one
// update, so a phase can be checked at an exact moment.
TEST(DragChute, CanopyRadiusFollowsThePilotReefedAndOpenPhases) {
    GearWorld w(/*withGround=*/false);
    w.driver->enabledGear = false;
    w.body->SetIsKinematic(true);
    Gear& gear = w.gear();
    engine::Transform& canopy = w.parts.chute->transform();
    const Vector3 airflow = Vector3{0.0f, -0.2f, -1.0f}.normalized();

    ShowAt(gear, 0.0f, airflow, 100.0f, false);
    EXPECT_FALSE(canopy.object().activeSelf());  // stowed
    EXPECT_EQ(gear.Chute().DragArea, 0.0f);
    gear.ArmChute();
    // The simulated time is still 0 from the ShowAt above, so the deployment time is 0 and the
    // phase times below count directly from deployment.
    gear.DeployChute();
    ASSERT_TRUE(gear.ChuteDeployed());

    struct Phase {
        float s;
        float reef;
        float open;
        float radius;
    };
    // The rows fit a radius of (0.4 * reef + 0.6 * open) * kRadius, with reef rising from 1 s to 2
    // s and open from 5.5 s to 6.5 s. At 6 s that is 0.4 + 0.3 = 0.7 of the full radius.
    const Phase phases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},             // pilot chute
        {0.99f, 0.0f, 0.0f, 0.0f},            //
        {1.5f, 0.5f, 0.0f, 0.2f * kRadius},   // opening to the reefed size
        {2.0f, 1.0f, 0.0f, 0.4f * kRadius},   // reefed from 2 s
        {4.0f, 1.0f, 0.0f, 0.4f * kRadius},   //
        {5.49f, 1.0f, 0.0f, 0.4f * kRadius},  // to 5.5 s
        {6.0f, 1.0f, 0.5f, 0.7f * kRadius},   // opening from reefed to full
        {6.5f, 1.0f, 1.0f, kRadius},          // full from 6.5 s
        {60.0f, 1.0f, 1.0f, kRadius},         //
    };
    for (const Phase& p : phases) {
        ShowAt(gear, p.s, airflow, 80.0f, false);
        const ChuteBehaviour& chute = *w.parts.chute;
        EXPECT_NEAR(chute.reef, p.reef, 1e-4f) << p.s;
        EXPECT_NEAR(chute.open, p.open, 1e-4f) << p.s;
        EXPECT_NEAR(gear.Chute().DragArea, Mathf::PI * p.radius * p.radius, 1e-3f) << p.s;
        // Twice the airspeed of 80 that was passed in.
        EXPECT_EQ(chute.keas, 160.0f);
        EXPECT_EQ(chute.jett, 0.0f);
        EXPECT_TRUE(canopy.object().activeSelf()) << p.s;
        // Hung at the mount, trailing down the airflow.
        EXPECT_EQ(canopy.parent(), gear.ChuteMount.get());
        EXPECT_EQ(canopy.localPosition(), Vector3::zero());
        // The canopy's forward axis points upwind. The airflow is tilted down, so a canopy merely
        // held level would give a dot product of about 0.98 and fail.
        EXPECT_NEAR(Vector3::Dot(canopy.forward(), -airflow), 1.0f, 1e-4f) << p.s;
    }
    // The last phase again with the radius written out, so that a changed kRadius cannot hide a
    // changed canopy size.
    EXPECT_NEAR(gear.Chute().DragArea, Mathf::PI * 4.15f * 4.15f, 1e-3f);
}

TEST(DragChute, JettisonedCanopyFallsAwayAndAddsNoDrag) {
    GearWorld w(/*withGround=*/false);
    w.driver->enabledGear = false;
    w.body->SetIsKinematic(true);
    Gear& gear = w.gear();
    engine::Transform& canopy = w.parts.chute->transform();
    const Vector3 airflow{0.0f, 0.0f, -1.0f};
    KorvTime::SetSimulatedTime(1.0f);
    gear.JettisonChute();  // not deployed: nothing
    EXPECT_FALSE(gear.ChuteJettisoned());
    gear.ArmChute();
    // Deployed at 1 s, so the update at 9 s shows a chute eight seconds old, past the 6.5 s it
    // needs to open fully.
    gear.DeployChute();
    ShowAt(gear, 9.0f, airflow, 60.0f, false);
    ASSERT_GT(gear.Chute().DragArea, 50.0f);

    KorvTime::SetSimulatedTime(10.0f);
    LogCapture log;
    gear.JettisonChute();
    // The second call must do nothing, so the message is counted once.
    gear.JettisonChute();
    EXPECT_EQ(log.Count("Chute jettisoned"), 1);
    EXPECT_EQ(gear.Chute().JettisonTime(), 10.0f);
    // Taken before the next update, because that update frees the canopy and already moves it.
    const Vector3 before = canopy.position();
    ShowAt(gear, 10.0f, airflow, 60.0f, false);
    EXPECT_EQ(gear.Chute().DragArea, 0.0f);
    EXPECT_EQ(canopy.parent(), nullptr);  // free, keeping its pose
    // The update is at the very moment of the jettison, yet the canopy has dropped 1.5 * kDt: the
    // fall advances by a step per update and not by the time elapsed since the jettison.
    EXPECT_NEAR(canopy.position().y, before.y - 1.5f * gear_test::kDt, 1e-4f);
    ShowAt(gear, 12.5f, airflow, 60.0f, false);
    // 2.5 s after the jettison gives 0.25, a tenth per second.
    EXPECT_NEAR(w.parts.chute->jett, 0.25f, 1e-5f);
    EXPECT_TRUE(canopy.object().activeSelf());
}

TEST(ChuteBehaviour, BlendShapesFollowReefingOpeningAndJettison) {
    engine::World world;
    KorvTime::SetSimulatedTime(0.0f);
    engine::Object& object = world.CreateObject("Canopy");
    object.transform().SetPosition({10.0f, 20.0f, 30.0f});
    // The mesh is created before the chute component, so it is already there to be found.
    engine::SkinnedMeshRenderer& mesh = AddCanopyMesh(world.CreateObject("CanopyMesh", &object.transform()), 9);
    auto& chute = object.AddComponent<ChuteBehaviour>();
    EXPECT_EQ(chute.mMeshRenderer.get(), &mesh);  // found below the canopy

    // Early on the flutter has no amplitude.
    chute.reef = 1.0f;
    chute.open = 0.5f;
    chute.keas = 150.0f;
    KorvTime::SetSimulatedTime(0.8f);
    for (int i = 0; i < 9; ++i) mesh.SetBlendShapeWeight(i, -1.0f);  // to see every shape written
    world.RunFrame();
    // 0.24 is 0.3 times the time of 0.8 s. Reefing gives 40 and the half-open canopy 10, so the
    // shape sits near 50 with a small flutter.
    EXPECT_NEAR(mesh.GetBlendShapeWeight(0), 40.0f + 10.0f - 0.5f * SimplexNoise::Noise1(0.24f), 1e-4f);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(mesh.GetBlendShapeWeight(i), 0.0f) << i;

    // Fully open at speed: every flutter shape moves with its own noise.
    chute.reef = 1.0f;
    chute.open = 1.0f;
    chute.keas = 300.0f;
    float weights[ChuteBehaviour::kBlendShapeCount];
    const float t = 12.0f;
    // Called directly with a chosen time and position, so the weights can be checked without
    // running a frame or going through the mesh.
    chute.ComputeBlendShapes(t, 10.0f, 20.0f, 30.0f, weights);
    // Works out to (3 + 1.5) * 80 = 360.
    const float amplitude = (2.0f * 0.75f * 2.0f + 1.5f) * 80.0f;
    // Each weight is a noise of the canopy's position times a noise of time. Shapes 1 and 8 are
    // checked because their factors, offsets and time scales differ, so a mix-up between shapes
    // would show.
    EXPECT_NEAR(weights[1],
                SimplexNoise::Noise3(10.0f * 0.02f, 20.0f * 0.021f, 30.0f * 0.022f) * amplitude * 0.6f *
                    SimplexNoise::Noise2(-12.4f, t * 0.11f),
                1e-3f);
    EXPECT_NEAR(weights[8],
                SimplexNoise::Noise3(10.0f * 0.063f, 20.0f * 0.064f, 30.0f * 0.065f) * amplitude * 0.8f *
                    SimplexNoise::Noise2(-47.1f, 2.0f * t * 0.14f),
                1e-3f);
    int moving = 0;
    for (int i = 1; i < 9; ++i) moving += std::fabs(weights[i]) > 0.01f;
    // Not all eight, since a noise can pass close to zero at a given moment.
    EXPECT_GE(moving, 6);

    // Jettisoned: only the collapse shape, the others left as they were.
    chute.jett = 0.5f;
    for (int i = 1; i < 9; ++i) mesh.SetBlendShapeWeight(i, 7.0f);
    KorvTime::SetSimulatedTime(t);
    world.RunFrame();
    // 18 + 60 = 78, less a flutter scaled by 4.
    EXPECT_NEAR(mesh.GetBlendShapeWeight(0), 36.0f * 0.5f + 60.0f - 4.0f * SimplexNoise::Noise1(0.3f * t), 1e-4f);
    for (int i = 1; i < 9; ++i) EXPECT_EQ(mesh.GetBlendShapeWeight(i), 7.0f) << i;
    chute.jett = 3.0f;  // clamped
    world.RunFrame();
    // Held at 1, the jettison value gives 36 + 60 = 96; without the clamp it would be 168.
    EXPECT_NEAR(mesh.GetBlendShapeWeight(0), 96.0f - 4.0f * SimplexNoise::Noise1(0.3f * t), 1e-4f);
    // The simulated time is static and outlives this world, so it is put back for the tests that
    // follow.
    KorvTime::SetSimulatedTime(0.0f);
}

TEST(ChuteBehaviour, AMeshWithFewerShapesGetsTheOnesItHasWithoutErrors) {
    engine::World world;
    KorvTime::SetSimulatedTime(3.0f);
    engine::Object& object = world.CreateObject("Canopy");
    // Here the mesh sits on the chute's own object, where the test above has it on a child.
    engine::SkinnedMeshRenderer& mesh = AddCanopyMesh(object, 2);
    auto& chute = object.AddComponent<ChuteBehaviour>();
    chute.reef = 1.0f;
    chute.keas = 200.0f;
    LogCapture log;
    world.RunFrame();
    EXPECT_EQ(log.Count("out of range"), 0);
    float expected[ChuteBehaviour::kBlendShapeCount];
    // The object was never moved, so its position is the origin. The buffer still needs room for
    // every shape, though only the first two are compared.
    chute.ComputeBlendShapes(3.0f, 0.0f, 0.0f, 0.0f, expected);
    const std::vector<float> weights = WeightsOf(mesh);
    // Must stop the test on failure, because the next lines index both weights.
    ASSERT_EQ(weights.size(), 2u);
    EXPECT_FLOAT_EQ(weights[0], expected[0]);
    EXPECT_FLOAT_EQ(weights[1], expected[1]);
    KorvTime::SetSimulatedTime(0.0f);
}

// The first block flies and records the three times. The second builds a new vehicle, gives it
// nothing but those times and jumps between moments, so the shown state has to follow from the
// time alone and not from the update before.
TEST(LandingGearReplay, RestoringTheThreeTimesReproducesGearAndChute) {
    float gearTime = 0.0f;
    float chuteTime = 0.0f;
    float jettisonTime = 0.0f;
    {
        // The flight: gear at 10 s, chute at 20 s, jettison at 30 s.
        GearWorld w(/*withGround=*/false);
        w.body->SetIsKinematic(true);
        Gear& gear = w.gear();
        // 31 s at 180 steps a second, enough to pass the jettison at 30 s.
        for (int step = 0; step < 180 * 31; ++step) {
            const float t = KorvTime::SimulatedTime();
            if (t >= 10.0f) {
                // Repeated on every step from 10 s on; the recorded time must stay that of the
                // first call.
                gear.ArmGear();
                gear.DeployGear();
            }
            if (t >= 20.0f) {
                gear.ArmChute();
                gear.DeployChute();
            }
            if (t >= 30.0f) gear.JettisonChute();
            w.Steps(1);
        }
        gearTime = gear.Gear().DeploymentTime();
        chuteTime = gear.Chute().DeploymentTime();
        jettisonTime = gear.Chute().JettisonTime();
        // A step lasts about 0.0056 s, so the first step at or past each mark is within 0.01 s of
        // it.
        EXPECT_NEAR(gearTime, 10.0f, 0.01f);
        EXPECT_NEAR(chuteTime, 20.0f, 0.01f);
        EXPECT_NEAR(jettisonTime, 30.0f, 0.01f);
    }

    // A fresh vehicle shows the flight from the three times alone, at any
    // position, forwards or backwards.
    GearWorld w(/*withGround=*/false);
    w.driver->enabledGear = false;
    w.body->SetIsKinematic(true);
    KorvTime::SetInReplay(true);
    Gear& gear = w.gear();
    // The times are set directly in place of arming and deploying, so no deployment takes place on
    // this vehicle.
    gear.Gear().SetDeploymentTime(gearTime);
    gear.Chute().SetDeploymentTime(chuteTime);
    gear.Chute().SetJettisonTime(jettisonTime);
    const engine::Transform& canopy = w.parts.chute->transform();
    const KORV::GearControl& legs = *w.parts.gearControl;
    const Vector3 airflow{0.0f, 0.0f, -1.0f};

    struct Frame {
        float t;
        bool gearDeployed;
        float noseExtension;
        bool chuteShown;
        float dragArea;
        bool jettisoned;
    };
    const float full = Mathf::PI * kRadius * kRadius;
    // The nose leg is half out 0.75 s after deployment. The chute is reefed at 3 s, with radius
    // 0.4 * 4.15 = 1.66, and full at 8 s, which is about 28 s and so before the jettison. The last
    // three rows go back in time and must undo the jettison, then the chute, then the gear.
    const Frame frames[] = {
        {5.0f, false, 0.0f, false, 0.0f, false},
        {gearTime + 0.75f, true, 0.5f, false, 0.0f, false},
        {15.0f, true, 1.0f, false, 0.0f, false},
        {chuteTime + 3.0f, true, 1.0f, true, Mathf::PI * 1.66f * 1.66f, false},
        {chuteTime + 8.0f, true, 1.0f, true, full, false},
        {jettisonTime + 1.0f, true, 1.0f, true, 0.0f, true},
        {chuteTime + 8.0f, true, 1.0f, true, full, false},  // back before the jettison
        {gearTime + 0.75f, true, 0.5f, false, 0.0f, false},
        {3.0f, false, 0.0f, false, 0.0f, false},
    };
    LogCapture log;
    for (const Frame& f : frames) {
        ShowAt(gear, f.t, airflow, 50.0f, true);
        EXPECT_EQ(gear.GearDeployed(), f.gearDeployed) << f.t;
        EXPECT_NEAR(gear.NoseExtension(), f.noseExtension, 1e-3f) << f.t;
        // The visible legs must take the same extension as the gear, with no lag of an update.
        EXPECT_EQ(legs.NoseGearPosition, gear.NoseExtension()) << f.t;
        EXPECT_EQ(gear.NoseWheel->object().activeSelf(), f.gearDeployed) << f.t;
        EXPECT_EQ(gear.LeftWheel->object().activeSelf(), f.gearDeployed) << f.t;
        EXPECT_EQ(canopy.object().activeSelf(), f.chuteShown || f.jettisoned) << f.t;
        EXPECT_NEAR(gear.Chute().DragArea, f.dragArea, 1e-2f) << f.t;
        EXPECT_EQ(gear.ChuteJettisoned(), f.jettisoned) << f.t;
        if (f.chuteShown) {
            // Checks both ways: the canopy hangs on the mount before the jettison, is off it
            // after, and is back on it when the replay returns to an earlier time.
            EXPECT_EQ(canopy.parent() == gear.ChuteMount.get(), !f.jettisoned) << f.t;
        }
    }
    // A replay shows the lock without announcing it again.
    EXPECT_EQ(log.Count("Gear down and locked"), 0);
    // Jumping back before an event must not clear or rewrite its stored time, or the next jump
    // forward would show a different flight.
    EXPECT_EQ(gear.Gear().DeploymentTime(), gearTime);
    EXPECT_EQ(gear.Chute().JettisonTime(), jettisonTime);
    // The replay flag is static like the time, so both are reset for later tests.
    KorvTime::SetInReplay(false);
    KorvTime::SetSimulatedTime(0.0f);
}

}  // namespace
