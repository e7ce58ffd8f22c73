/*
 * Orients a landing site's sky and stars at start, and passes the handles held by the site and by
 * the cockpit's two seats to the remap table, one call for each.
 */
#include "flight/scenery/SceneryDescriptor.h"

#include "engine/core/Random.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Transform.h"

namespace KORV {

void SceneryDescriptor::Start() {
    if (engine::Transform* sky = Sky.get()) sky->SetLocalEulerAngles({Latitude, 0.0f, 0.0f});
    // Independent of the sky handle; a random value of 0.25 gives a yaw of 90 degrees.
    if (engine::Transform* stars = Stars.get())
        stars->SetLocalEulerAngles({0.0f, engine::Random::value() * 360.0f, 0.0f});
}

void SceneryDescriptor::RemapReferences(const engine::RemapTable& table) {
    table.Remap(Glideslope);
    table.Remap(Runways);
    table.Remap(Sun);
    table.Remap(Sky);
    table.Remap(Stars);
}

void FlightdeckConfiguration::RemapReferences(const engine::RemapTable& table) {
    for (FlightdeckSide* side : {&leftSide, &rightSide}) {
        table.Remap(side->controlStick);
        table.Remap(side->speedbrakeLever);
        table.Remap(side->attitudeDirectionIndicator);
    }
}

}  // namespace KORV
