// The orbiter's variant objects in the orbital scene: decal sets and the two airlocks.
#pragma once

#include <vector>

#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MissionData.h"

namespace VXA::Data {

class ShuttleComponentBindings : public engine::Component {
public:
    struct ShuttleComponent {
        ShuttleComponentID m_Id = ShuttleComponentID::Null;
        std::vector<engine::Handle<engine::Object>> m_gameObjects;
    };
    std::vector<ShuttleComponent> m_allShuttleComponents;
    engine::Handle<engine::Object> m_exteriorAirlock;
    engine::Handle<engine::Object> m_InteriorAirlock;

    // Shows the decal set and the airlock the start variables name, and hides the others.
    void Initialize(const ShuttleStartVariables& vars);
    void SetShuttleComponents(ShuttleExteriorDecals decals);

    void RemapReferences(const engine::RemapTable& table) override;
};

}  // namespace VXA::Data
