#include "flight/gear/OrbiterGearSetup.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/gear/ChuteBehaviour.h"
#include "flight/gear/GearControl.h"
#include "flight/gear/UniversalWheel.h"
#include "flight/gear/UniversalWheelLandingGear.h"
#include "flight/records/Airframe.h"

namespace KORV {

using engine::Vector3;

namespace {

// Geometry (body frame, origin at the centre of mass at ~66 % of the 37.24 m
// length aft of the nose): main gear 2.0 m aft of it and 3.7 m either side (the
// offset the gear measures the centre-line distance with), nose gear 20.0 m
// ahead of the mains. The main tyres' bottoms sit 3.80 m below the centre of
// mass at full extension; the mount heights make the vehicle rest level.
constexpr float kMainZ = -2.0f;
constexpr float kNoseZ = 18.0f;
constexpr float kMainX = 3.7f;

OrbiterWheelValues Main(float x) {
    OrbiterWheelValues v{};
    v.radius = 0.565f;           // 44.5 in tyre
    v.suspensionTravel = 0.40f;  // main strut stroke
    v.springRate = 600000.0f;    // static load 355 kN -> 59 % compression
    v.springPreload = 0.0f;
    v.damping = 900000.0f;  // 225 kN s/m: heave mode damped at ~0.5 of critical
    v.mass = 80.0f;         // full brake: tyre slip ~0.2, ~10 ft/s^2 of braking, below the curve's peak
    v.forwardFrictionCoef = 1.0f;
    v.sidewayFrictionCoef = 1.0f;
    v.forwardSlipCoef = 1.0f;
    v.sidewaySlipCoef = 1.0f;
    v.forwardFrictionVars = UniversalWheel::kDefaultForwardFrictionVars;
    v.sidewaysFrictionVars = UniversalWheel::kDefaultSidewaysFrictionVars;
    v.stowLift = 1.6f;
    // Tyre bottom at full extension 3.80 m below the centre of mass.
    v.mount = {x, -3.80f + v.radius + v.suspensionTravel, kMainZ};
    return v;
}

// The extension of a strut under a static load, m.
float StaticExtension(const OrbiterWheelValues& v, float load) {
    return v.suspensionTravel * (1.0f - load / v.springRate);
}

}  // namespace

OrbiterWheelValues OrbiterGearValues::LeftMain() { return Main(-kMainX); }
OrbiterWheelValues OrbiterGearValues::RightMain() { return Main(kMainX); }

OrbiterWheelValues OrbiterGearValues::Nose() {
    OrbiterWheelValues v{};
    v.radius = 0.405f;           // 32 in tyre
    v.suspensionTravel = 0.30f;  // shorter strut
    v.springRate = 350000.0f;    // static load 178 kN -> 51 % compression
    v.springPreload = 0.0f;
    v.damping = 500000.0f;  // 167 kN s/m: pitch mode damped at ~0.45 of critical
    v.mass = 40.0f;
    v.forwardFrictionCoef = 1.0f;
    v.sidewayFrictionCoef = 1.0f;
    v.forwardSlipCoef = 1.0f;
    v.sidewaySlipCoef = 1.0f;
    v.forwardFrictionVars = UniversalWheel::kDefaultForwardFrictionVars;
    v.sidewaysFrictionVars = UniversalWheel::kDefaultSidewaysFrictionVars;
    v.stowLift = 1.4f;
    // Level at rest: the nose tyre's bottom under its static load meets the
    // ground where the main tyres' bottoms do under theirs.
    const float weight = Airframe::Mass * 9.81f;
    const float noseLoad = weight * (-kMainZ) / (kNoseZ - kMainZ);
    const float mainLoad = (weight - noseLoad) * 0.5f;
    const OrbiterWheelValues main = Main(kMainX);
    const float groundAtRest = main.mount.y - StaticExtension(main, mainLoad) - main.radius;
    v.mount = {0.0f, groundAtRest + v.radius + StaticExtension(v, noseLoad), kNoseZ};
    return v;
}

Vector3 OrbiterGearValues::ChuteMount() { return {0.0f, 3.0f, -11.5f}; }

namespace {

struct Leg {
    engine::Object* object;
    engine::Transform* pivot;
};

Leg MakeLeg(engine::World& world, engine::Transform& root, const std::string& legName, const std::string& pivotName,
            const OrbiterWheelValues& v) {
    engine::Object& leg = world.CreateObject(legName, &root);
    auto& animation = leg.AddComponent<GearLegAnimation>();
    animation.extendedLocalPosition = v.mount;
    animation.stowedLocalPosition = v.mount + Vector3{0.0f, v.stowLift, 0.0f};
    leg.transform().SetLocalPosition(animation.stowedLocalPosition);
    leg.AddComponent<engine::Animator>().SetController(GearLegAnimation::MakeController(animation.clipName));
    engine::Object& pivot = world.CreateObject(pivotName, &leg.transform());
    return {&leg, &pivot.transform()};
}

UniversalWheel& MakeWheel(engine::World& world, engine::Transform& root, const std::string& wheelName,
                          const std::string& visualName, const OrbiterWheelValues& v, engine::Rigidbody& body,
                          engine::LayerMask groundMask, engine::Transform*& visual) {
    engine::Object& object = world.CreateObject(wheelName, &root);
    object.transform().SetLocalPosition(v.mount + Vector3{0.0f, v.stowLift, 0.0f});
    auto& wheel = object.AddComponent<UniversalWheel>();
    wheel.collisionMask = groundMask;
    wheel.rigidBody = &body;
    wheel.mass = v.mass;
    wheel.radius = v.radius;
    wheel.suspensionTravel = v.suspensionTravel;
    wheel.springRate = v.springRate;
    wheel.springPreload = v.springPreload;
    wheel.damping = v.damping;
    wheel.forwardFrictionCoef = v.forwardFrictionCoef;
    wheel.sidewayFrictionCoef = v.sidewayFrictionCoef;
    wheel.forwardSlipCoef = v.forwardSlipCoef;
    wheel.sidewaySlipCoef = v.sidewaySlipCoef;
    wheel.forwardFrictionVars = v.forwardFrictionVars;
    wheel.sidewaysFrictionVars = v.sidewaysFrictionVars;
    wheel.drawDebugLines = false;
    engine::Object& shown = world.CreateObject(visualName, &object.transform());
    shown.transform().SetLocalPosition({0.0f, -v.suspensionTravel, 0.0f});
    wheel.visualWheel = &shown.transform();
    visual = &shown.transform();
    return wheel;
}

// The canopy: a shallow cone of kRim rim vertices around an apex, the open
// canopy's radius, with blend shape 0 drawing the rim in (reefing / collapse)
// and shapes 1 to 8 rippling the rim in and out at different lobe counts
// (the flutter).
std::shared_ptr<engine::Mesh> MakeCanopyMesh(float radius) {
    constexpr int kRim = 16;
    std::vector<Vector3> vertices;
    vertices.push_back({0.0f, 0.0f, 0.0f});  // apex, at the riser end
    for (int i = 0; i < kRim; ++i) {
        const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kRim;
        vertices.push_back({radius * std::cos(a), radius * std::sin(a), -0.6f * radius});
    }
    std::vector<int32_t> triangles;
    for (int i = 0; i < kRim; ++i) {
        triangles.push_back(0);
        triangles.push_back(1 + i);
        triangles.push_back(1 + (i + 1) % kRim);
    }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetName("DragChuteCanopy");
    mesh->SetVertices(vertices);
    mesh->SetTriangles(triangles);
    mesh->RecalculateNormals();
    mesh->MarkDynamic();

    std::vector<Vector3> deltas(vertices.size(), Vector3::zero());
    // Full weight (100) draws the rim to a tenth of its radius.
    for (int i = 0; i < kRim; ++i) {
        const Vector3 rim = vertices[static_cast<size_t>(1 + i)];
        deltas[static_cast<size_t>(1 + i)] = Vector3{-0.9f * rim.x, -0.9f * rim.y, 0.0f};
    }
    mesh->AddBlendShapeFrame("Reef", 100.0f, deltas);
    for (int shape = 1; shape <= 8; ++shape) {
        const float lobes = static_cast<float>(shape + 1);
        for (int i = 0; i < kRim; ++i) {
            const Vector3 rim = vertices[static_cast<size_t>(1 + i)];
            const float a = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kRim;
            const float k = 0.1f * std::sin(lobes * a + static_cast<float>(shape));
            deltas[static_cast<size_t>(1 + i)] = Vector3{k * rim.x, k * rim.y, 0.05f * radius * k};
        }
        mesh->AddBlendShapeFrame("Flutter" + std::to_string(shape), 100.0f, deltas);
    }
    return mesh;
}

// A touchdown effect template: one particle system that waits for the gear's
// play action.
engine::Object& MakeEffect(engine::World& world, const std::string& name, float lifetime, float rate, float speed,
                           float size, bool followsWheel) {
    engine::Object& effect = world.CreateObject(name, engine::kTemplateScene);
    auto& ps = effect.AddComponent<engine::ParticleSystem>();
    ps.main().playOnAwake = false;
    ps.main().loop = true;
    ps.main().duration = 5.0f;
    ps.main().startLifetime = lifetime;
    ps.main().startSpeed = speed;
    ps.main().startSize = size;
    ps.main().startColor = engine::Color(0.8f, 0.78f, 0.72f, 0.5f);
    ps.main().simulationSpace = engine::ParticleSystemSimulationSpace::World;
    ps.emission().rateOverTime = rate;
    // The following spray is sped up with the roll-out speed by the gear.
    ps.velocityOverLifetime().enabled = followsWheel;
    ps.velocityOverLifetime().speedModifierMultiplier = 1.0f;
    return effect;
}

ParticleFX::WheelParticleEffects MakeTouchdownEffects(engine::World& world, const std::string& surface,
                                                      bool stationary) {
    ParticleFX::WheelParticleEffects fx;
    fx.isStationary = stationary;
    const float lifetime = stationary ? 4.0f : 1.5f;
    const float rate = stationary ? 40.0f : 120.0f;
    fx.leftMainWheel = &MakeEffect(world, surface + "LeftMainWheel", lifetime, rate, 2.0f, 1.5f, !stationary);
    fx.rightMainWheel = &MakeEffect(world, surface + "RightMainWheel", lifetime, rate, 2.0f, 1.5f, !stationary);
    fx.noseWheel = &MakeEffect(world, surface + "NoseWheel", lifetime, rate * 0.5f, 1.5f, 1.0f, !stationary);
    return fx;
}

}  // namespace

OrbiterGear BuildOrbiterGear(engine::Object& orbiter, engine::Rigidbody& body, engine::LayerMask groundMask) {
    engine::World& world = orbiter.world();
    // Every setting is in place before any of the new components wakes.
    engine::ActivationBatch batch(world);
    engine::Transform& root = orbiter.transform();

    const OrbiterWheelValues nose = OrbiterGearValues::Nose();
    const OrbiterWheelValues left = OrbiterGearValues::LeftMain();
    const OrbiterWheelValues right = OrbiterGearValues::RightMain();

    OrbiterGear made;
    auto& gear = orbiter.AddComponent<UniversalWheelLandingGear>();
    auto& control = orbiter.AddComponent<GearControl>();
    made.gear = &gear;
    made.gearControl = &control;

    const Leg noseLeg = MakeLeg(world, root, "NoseGear", "NoseGearPivot", nose);
    const Leg leftLeg = MakeLeg(world, root, "MainGearLeft", "LeftMainGearPivot", left);
    const Leg rightLeg = MakeLeg(world, root, "MainGearRight", "RightMainGearPivot", right);
    control.NoseGear = noseLeg.object;
    control.MainGearLeft = leftLeg.object;
    control.MainGearRight = rightLeg.object;

    engine::Transform* noseShown = nullptr;
    engine::Transform* leftShown = nullptr;
    engine::Transform* rightShown = nullptr;
    made.noseWheel = &MakeWheel(world, root, "NoseGearWheel", "NoseWheel", nose, body, groundMask, noseShown);
    made.leftMainWheel = &MakeWheel(world, root, "MainGearLeftWheel", "LeftWheel", left, body, groundMask, leftShown);
    made.rightMainWheel =
        &MakeWheel(world, root, "MainGearRightWheel", "RightWheel", right, body, groundMask, rightShown);

    engine::Object& mount = world.CreateObject("ChuteMount", &root);
    mount.transform().SetLocalPosition(OrbiterGearValues::ChuteMount());
    engine::Object& canopy = world.CreateObject("DragChute", &mount.transform());
    auto& canopyMesh = canopy.AddComponent<engine::SkinnedMeshRenderer>();
    canopyMesh.SetSharedMesh(MakeCanopyMesh(gear.ChuteRadius));
    made.chute = &canopy.AddComponent<ChuteBehaviour>();
    made.chute->mMeshRenderer = &canopyMesh;

    // Spray that follows the wheels on a paved runway; dust left where the
    // wheels touched down on a dry lake bed.
    made.effects.TouchdownOnConcrete = MakeTouchdownEffects(world, "TouchdownOnConcrete", false);
    made.effects.TouchdownOnSand = MakeTouchdownEffects(world, "TouchdownOnSand", true);

    gear.gearControl = &control;
    gear.NoseWheelCollider = made.noseWheel;
    gear.LeftMainGearWheelCollider = made.leftMainWheel;
    gear.RightMainGearWheelCollider = made.rightMainWheel;
    gear.NoseGearPivot = noseLeg.pivot;
    gear.LeftMainGearPivot = leftLeg.pivot;
    gear.RightMainGearPivot = rightLeg.pivot;
    gear.ChuteMount = &mount.transform();
    gear.ChuteBehaviour = made.chute;
    gear.NoseWheel = noseShown;
    gear.LeftWheel = leftShown;
    gear.RightWheel = rightShown;
    return made;
}

}  // namespace KORV
