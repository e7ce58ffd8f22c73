/*
 * Switches the orbiter's decal rows and airlocks on or off, each by comparing its own id with the
 * start variables.
 */
#include "missions/data/ShuttleComponentBindings.h"

#include "engine/runtime/Remap.h"

namespace VXA::Data {

void ShuttleComponentBindings::Initialize(const ShuttleStartVariables& vars) {
    SetShuttleComponents(vars.shuttleExteriorDecals);
    // An airlock value that is neither of the two hides both, and an empty handle is skipped.
    if (engine::Object* o = m_exteriorAirlock.get())
        o->SetActive(vars.payloadBayAirlock == PayloadBayAirlock::AIRLOCKEXT);
    if (engine::Object* o = m_InteriorAirlock.get())
        o->SetActive(vars.payloadBayAirlock == PayloadBayAirlock::AIRLOCKINT);
}

void ShuttleComponentBindings::SetShuttleComponents(ShuttleExteriorDecals decals) {
    for (const ShuttleComponent& row : m_allShuttleComponents) {
        // Two separate enums are matched by number, so their values must stay in step. If no row
        // matches, all rows are hidden.
        const bool shown = static_cast<std::int32_t>(row.m_Id) == static_cast<std::int32_t>(decals);
        for (const auto& handle : row.m_gameObjects)
            if (engine::Object* o = handle.get()) o->SetActive(shown);
    }
}

void ShuttleComponentBindings::RemapReferences(const engine::RemapTable& table) {
    for (ShuttleComponent& row : m_allShuttleComponents) table.Remap(row.m_gameObjects);
    table.Remap(m_exteriorAirlock);
    table.Remap(m_InteriorAirlock);
}

}  // namespace VXA::Data
