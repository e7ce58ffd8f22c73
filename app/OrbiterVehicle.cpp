#include "app/OrbiterVehicle.h"

#include "cockpit/AudioSourcesBehaviour.h"
#include "cockpit/HudBehaviour.h"
#include "engine/physics/Rigidbody.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"
#include "orbiter/OrbiterImplementation.h"

namespace KORV {

namespace {
// Height of the navigation reference above the wheels' contact plane, metres
// (the 1.8208662 ft the vehicle takes off again).
constexpr float kReferenceHeight = 0.555f;
}  // namespace

OrbiterVehicle BuildOrbiterVehicle(engine::World& world, bool withGear, engine::LayerMask groundMask) {
    OrbiterVehicle v;
    engine::Object& object = world.CreateObject("Orbiter");
    v.object = &object;
    v.body = &object.AddComponent<engine::Rigidbody>();
    if (withGear) v.gear = BuildOrbiterGear(object, *v.body, groundMask);

    engine::Object& reference = world.CreateObject("RadarAltitudeReference", &object.transform());
    const OrbiterWheelValues main = OrbiterGearValues::LeftMain();
    reference.transform().SetLocalPosition(
        {0.0f, main.mount.y - main.suspensionTravel - main.radius + kReferenceHeight, main.mount.z});
    v.radarReference = &reference.transform();

    v.hud = &world.CreateObject("HUD", &object.transform()).AddComponent<HudBehaviour>();
    v.audio = &object.AddComponent<Audio::AudioSourcesBehaviour>();
    v.audio->LoadClips();
    v.orbiter = &object.AddComponent<OrbiterImplementation>();
    v.orbiter->HUD = v.hud;
    v.orbiter->Audio = v.audio;
    return v;
}

}  // namespace KORV
