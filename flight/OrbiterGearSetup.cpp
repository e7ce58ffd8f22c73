#include "flight/OrbiterGearSetup.h"

#include <string>

#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "flight/ChuteBehaviour.h"
#include "flight/GearControl.h"
#include "flight/UniversalWheel.h"
#include "flight/UniversalWheelLandingGear.h"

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
    v.damping = 900000.0f;       // 225 kN s/m: heave mode damped at ~0.5 of critical
    v.mass = 80.0f;              // full brake: tyre slip ~0.2, ~10 ft/s^2 of braking, below the curve's peak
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
    v.damping = 500000.0f;       // 167 kN s/m: pitch mode damped at ~0.45 of critical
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
    const float weight = 90572.0f * 9.81f;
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
    GearLegAnimation* animation;
    engine::Transform* pivot;
};

Leg MakeLeg(engine::World& world, engine::Transform& root, const std::string& legName, const std::string& pivotName,
            const OrbiterWheelValues& v) {
    engine::Object& leg = world.CreateObject(legName, &root);
    auto& animation = leg.AddComponent<GearLegAnimation>();
    animation.extendedLocalPosition = v.mount;
    animation.stowedLocalPosition = v.mount + Vector3{0.0f, v.stowLift, 0.0f};
    leg.transform().SetLocalPosition(animation.stowedLocalPosition);
    engine::Object& pivot = world.CreateObject(pivotName, &leg.transform());
    return {&animation, &pivot.transform()};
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
    control.NoseGear = &noseLeg.animation->object();
    control.MainGearLeft = &leftLeg.animation->object();
    control.MainGearRight = &rightLeg.animation->object();

    engine::Transform* noseShown = nullptr;
    engine::Transform* leftShown = nullptr;
    engine::Transform* rightShown = nullptr;
    made.noseWheel = &MakeWheel(world, root, "NoseGearWheel", "NoseWheel", nose, body, groundMask, noseShown);
    made.leftMainWheel =
        &MakeWheel(world, root, "MainGearLeftWheel", "LeftWheel", left, body, groundMask, leftShown);
    made.rightMainWheel =
        &MakeWheel(world, root, "MainGearRightWheel", "RightWheel", right, body, groundMask, rightShown);

    engine::Object& mount = world.CreateObject("ChuteMount", &root);
    mount.transform().SetLocalPosition(OrbiterGearValues::ChuteMount());
    engine::Object& canopy = world.CreateObject("DragChute", &mount.transform());
    made.chute = &canopy.AddComponent<ChuteBehaviour>();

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
