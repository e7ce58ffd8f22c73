// The telescope registry of the orbital scene: its replaceable units (each with the model shown
// while the unit is inert), the wiring bays behind its doors, and the wiring puzzles spawned into
// them, keyed by unit. Every lookup is static, over the live registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/input/Controls.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Transform.h"
#include "missions/data/ConnectableWiring.h"
#include "missions/data/Enumerations.h"
#include "missions/data/MissionData.h"
#include "missions/data/MoveableComponent.h"

namespace VXA::Data {

class HubbleComponentBindings : public engine::Component {
public:
    struct HubbleComponent {
        HubbleComponentID m_Id = HubbleComponentID::Null;
        engine::Handle<Orbital::MoveableComponent> m_MoveableComponent;
        engine::Handle<engine::Object> m_RendererOnly;
    };
    struct WiringBay {
        engine::Handle<engine::Object> m_rendererGameobject;
        engine::Handle<engine::Object> m_doorGameobject;
        engine::Handle<engine::Transform> m_puzzleParent;
        bool objectSpawned = false;
    };

    std::vector<HubbleComponent> allComponents;
    // The puzzle panel's template (an object holding a ConnectableWiring).
    engine::Handle<engine::Object> wirePuzzlePrefab;
    std::vector<WiringBay> m_wiringBays;
    // The puzzle the developer keys spawn; none: the keys do nothing.
    std::shared_ptr<const ConnectableWiringData> testPuzzle;
    // Reads whether a key went down this frame; by default the current input system's keyboard.
    std::function<bool(engine::KeyCode)> keyDown;

    static HubbleComponentBindings* Instance() { return _instance.get(); }
    // The live registry's rows (empty without one).
    static const std::vector<HubbleComponent>& AllComponents();

    static void SetComponentActive(HubbleComponentID id);
    static void SetRendererStatus(HubbleComponentID id, bool enabled);
    // The unit of the first row with the id; none (logged) when no row has it.
    static Orbital::MoveableComponent* GetMoveableComponent(HubbleComponentID id);
    // Initialises the puzzle registered for the unit again, or spawns one in the first free bay.
    static void SpawnPuzzleForComponent(HubbleComponentID id, const ConnectableWiringData& data);
    static int GetFreeWiringBayIndex();
    static Orbital::ConnectableWiring* SpawnPuzzleInBay(int bayIndex, const ConnectableWiringData& data);
    // The registered puzzle, or none (also when its scene is gone).
    static Orbital::ConnectableWiring* GetWiringPuzzleForComponentId(HubbleComponentID id);
    // The spawned puzzles by unit, made once per run; an entry whose puzzle was destroyed
    // reads empty.
    static std::map<HubbleComponentID, engine::Handle<Orbital::ConnectableWiring>>& _allWiringPuzzles();

    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    static engine::Handle<HubbleComponentBindings> _instance;
};

}  // namespace VXA::Data
