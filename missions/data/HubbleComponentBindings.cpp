/*
 * Switches telescope units on and off and spawns or re-initialises their wiring puzzles. Awake
 * publishes the registry in a static handle and resets the scene, so the static functions find
 * rows and bays only after it has run. A spawn request first looks in the puzzle map, then takes a
 * free bay, fills it and records the result under the unit. The map is separate from the registry
 * object, so its entries can outlast it.
 */
#include "missions/data/HubbleComponentBindings.h"

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/World.h"
#include "missions/data/HingedInteractable.h"

namespace VXA::Data {

engine::Handle<HubbleComponentBindings> HubbleComponentBindings::_instance;

std::map<HubbleComponentID, engine::Handle<Orbital::ConnectableWiring>>& HubbleComponentBindings::_allWiringPuzzles() {
    static std::map<HubbleComponentID, engine::Handle<Orbital::ConnectableWiring>> puzzles;
    return puzzles;
}

const std::vector<HubbleComponentBindings::HubbleComponent>& HubbleComponentBindings::AllComponents() {
    // Lets the function return a reference even without a registry, so loops over the rows then
    // simply do nothing.
    static const std::vector<HubbleComponent> none;
    const HubbleComponentBindings* live = _instance.get();
    return live ? live->allComponents : none;
}

void HubbleComponentBindings::SetComponentActive(HubbleComponentID id) {
    for (const HubbleComponent& row : AllComponents()) {
        // The search goes on after a match, so duplicate rows with this id are all switched;
        // GetMoveableComponent stops at the first.
        if (row.m_Id != id) continue;
        if (auto* unit = row.m_MoveableComponent.get()) unit->SetEnabled(true);
        if (engine::Object* model = row.m_RendererOnly.get()) model->SetActive(true);
    }
}

void HubbleComponentBindings::SetRendererStatus(HubbleComponentID id, bool enabled) {
    for (const HubbleComponent& row : AllComponents()) {
        if (row.m_Id != id) continue;
        if (engine::Object* model = row.m_RendererOnly.get()) model->SetActive(enabled);
    }
}

Orbital::MoveableComponent* HubbleComponentBindings::GetMoveableComponent(HubbleComponentID id) {
    for (const HubbleComponent& row : AllComponents())
        if (row.m_Id == id) return row.m_MoveableComponent.get();
    // Reached only when no row matches; a matching row whose unit handle is empty returns null
    // without this message.
    engine::Log::Error("No Transform listed with id : " + EnumName(id));
    return nullptr;
}

void HubbleComponentBindings::SpawnPuzzleForComponent(HubbleComponentID id, const ConnectableWiringData& data) {
    auto& puzzles = _allWiringPuzzles();
    const auto it = puzzles.find(id);
    // An entry can outlive its puzzle, so the handle is tested too. An empty one falls through to
    // a new spawn, whose result replaces it.
    if (it != puzzles.end() && it->second) {
        it->second->Initialize(data);
        return;
    }
    if (Orbital::ConnectableWiring* puzzle = SpawnPuzzleInBay(GetFreeWiringBayIndex(), data)) puzzles[id] = puzzle;
}

int HubbleComponentBindings::GetFreeWiringBayIndex() {
    if (const HubbleComponentBindings* live = _instance.get()) {
        for (std::size_t i = 0; i < live->m_wiringBays.size(); ++i)
            if (!live->m_wiringBays[i].objectSpawned) return static_cast<int>(i);
    }
    engine::Log::Error("No free bays found, returning index 0. Will result in errors");
    return 0;
}

Orbital::ConnectableWiring* HubbleComponentBindings::SpawnPuzzleInBay(int bayIndex, const ConnectableWiringData& data) {
    HubbleComponentBindings* live = _instance.get();
    // With two bays, 0 and 1 pass while -1 and 2 are refused. The null test comes first because
    // the size test reads the registry.
    if (live == nullptr || bayIndex < 0 || static_cast<std::size_t>(bayIndex) >= live->m_wiringBays.size()) {
        engine::Log::Error("No wiring bay " + std::to_string(bayIndex) + " to spawn a puzzle in");
        return nullptr;
    }
    engine::Object* prefab = live->wirePuzzlePrefab.get();
    if (prefab == nullptr) {
        engine::Log::Error("No wiring puzzle template assigned to " + live->object().name());
        return nullptr;
    }
    // The bay is touched only after the checks above pass, so a refused spawn leaves its closed
    // model showing.
    WiringBay& bay = live->m_wiringBays[static_cast<std::size_t>(bayIndex)];
    if (engine::Object* closed = bay.m_rendererGameobject.get()) closed->SetActive(false);
    engine::Object* door = bay.m_doorGameobject.get();
    if (door != nullptr) door->SetActive(true);
    engine::Object& panel = live->world().Instantiate(*prefab, bay.m_puzzleParent.get());
    panel.SetActive(true);
    Orbital::ConnectableWiring* puzzle = panel.GetComponentInChildren<Orbital::ConnectableWiring>(true);
    if (puzzle != nullptr) puzzle->Initialize(data);
    if (door != nullptr) {
        // The hinge sets the panel's active state from the door at once, so this follows the
        // activation and Initialize above; with a closed door the panel ends up hidden.
        if (auto* hinge = door->GetComponentInChildren<Orbital::HingedInteractable>(true))
            hinge->CullObjectWhenClosed(panel);
    }
    bay.objectSpawned = true;
    return puzzle;
}

Orbital::ConnectableWiring* HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID id) {
    auto& puzzles = _allWiringPuzzles();
    const auto it = puzzles.find(id);
    return it == puzzles.end() ? nullptr : it->second.get();
}

void HubbleComponentBindings::Awake() {
    // The latest registry to wake replaces an earlier one for the static functions.
    _instance = this;
    for (WiringBay& bay : m_wiringBays) {
        if (engine::Object* door = bay.m_doorGameobject.get()) door->SetActive(false);
        if (engine::Object* closed = bay.m_rendererGameobject.get()) closed->SetActive(true);
    }
    for (HubbleComponent& row : allComponents) {
        if (auto* unit = row.m_MoveableComponent.get()) unit->SetEnabled(false);
        if (engine::Object* model = row.m_RendererOnly.get()) model->SetActive(true);
    }
}

void HubbleComponentBindings::Update() {
    if (!testPuzzle) return;
    auto down = [this](engine::KeyCode key) {
        // A supplied reader takes the place of the input system entirely; with neither, no key
        // counts as down.
        if (keyDown) return keyDown(key);
        const engine::InputSystem* input = engine::InputSystem::CurrentOrNull();
        return input != nullptr && input->GetKeyDown(key);
    };
    // Pressing F1 again initialises the same puzzle while it still exists, instead of taking a
    // second bay.
    if (down(engine::KeyCode::F1)) SpawnPuzzleForComponent(HubbleComponentID::WFPC1, *testPuzzle);
    if (down(engine::KeyCode::F2)) SpawnPuzzleForComponent(HubbleComponentID::FGS1, *testPuzzle);
}

void HubbleComponentBindings::RemapReferences(const engine::RemapTable& table) {
    for (HubbleComponent& row : allComponents) {
        table.Remap(row.m_MoveableComponent);
        table.Remap(row.m_RendererOnly);
    }
    table.Remap(wirePuzzlePrefab);
    for (WiringBay& bay : m_wiringBays) {
        table.Remap(bay.m_rendererGameobject);
        table.Remap(bay.m_doorGameobject);
        table.Remap(bay.m_puzzleParent);
    }
}

}  // namespace VXA::Data
