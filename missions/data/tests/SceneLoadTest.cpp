// What the registry does when it is created and what tasks prepare at scene load: units shown,
// container nodes added once, puzzles spawned once per unit and replaced when their scene is gone.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "missions/data/Task.h"
#include "missions/data/tests/MissionScene.h"

namespace mission_test {
namespace {

using Data::ContainerType;
using Data::HubbleComponentBindings;
using Data::HubbleComponentID;
using Data::MoveableComponentState;

// Checks the state that creation and OnSceneLoad leave in a MissionScene. Tasks are given only ids
// and find their units, containers and puzzles through the registry's static methods and the bay,
// so a scene must be alive before a task is prepared. Preparing may be repeated: a second
// OnSceneLoad must not add another node, unit or puzzle. Unknown ids give null instead of
// throwing, and some of these lookups also log the id.
TEST(HubbleComponentBindings, CreationClosesBaysAndLeavesUnitsInertModels) {
    MissionScene scene;
    EXPECT_FALSE(scene.wfpc2->enabled());
    EXPECT_FALSE(scene.rsu->enabled());
    EXPECT_TRUE(scene.wfpc2Model->activeSelf()) << "the inert unit shows its renderer-only model";
    for (const auto& bay : scene.bays) {
        EXPECT_TRUE(bay.closed->activeSelf());
        EXPECT_FALSE(bay.door->activeSelf());
    }
    EXPECT_FALSE(scene.carrier->activeSelf()) << "the bay starts with every carrier off";
    EXPECT_FALSE(scene.rsuContainer->activeSelf());
    // Both static lookups have to lead to this scene, because tasks hold no pointer to it.
    EXPECT_EQ(Orbital::PayloadBayController::Instance(), scene.bay);
    EXPECT_EQ(HubbleComponentBindings::Instance(), scene.hubble);
}

TEST(MoveableComponentTask, SceneLoadShowsTheUnitAndAddsTheContainerNodeOnce) {
    MissionScene scene;
    Data::MoveableComponentTask task;
    task.targetComponent = HubbleComponentID::WFPC2;
    task.targetNode = ContainerType::TEMPSTOWAGE;
    task.OnSceneLoad();
    // The repeat is the point of the test: the stowage node must still be listed once.
    task.OnSceneLoad();
    EXPECT_TRUE(scene.wfpc2->enabled());
    EXPECT_TRUE(scene.wfpc2Model->activeSelf());
    // The container is a child of the carrier, so it could not be seen if only the container were
    // switched on.
    EXPECT_TRUE(scene.carrier->activeSelf());
    EXPECT_TRUE(scene.stowContainer->activeSelf());
    EXPECT_FALSE(scene.rsuContainer->activeSelf()) << "only the named container";
    int stowEntries = 0;
    // Counts by address, so another node at the same place would not be taken for this one.
    for (const auto& n : scene.wfpc2->m_possibleDockingNodes) stowEntries += n.get() == scene.stowNode ? 1 : 0;
    EXPECT_EQ(stowEntries, 1);
    EXPECT_EQ(scene.wfpc2->m_possibleDockingNodes.front().get(), scene.wfpc2Start) << "start node first";
}

TEST(PayloadBayController, SpawnsOneUnitPerIdDockedInItsContainer) {
    MissionScene scene;
    Data::MoveableComponentTask task;
    task.targetComponent = HubbleComponentID::RSU2_1;
    // Naming a spawn container makes the task use a copy made by the bay instead of the
    // telescope's own unit.
    task.spawnInContainer = ContainerType::RSU2_1_Spawn;
    task.OnSceneLoad();
    task.OnSceneLoad();
    // Spawned units are kept by id, so the second OnSceneLoad finds the first copy and makes no
    // other.
    ASSERT_EQ(scene.bay->spawnedComponents.size(), 1u);
    Orbital::MoveableComponent* unit = scene.bay->GetSpawnedComponent(HubbleComponentID::RSU2_1);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->enabled());
    EXPECT_FALSE(scene.rsu->enabled()) << "the telescope's own unit stays inert";
    EXPECT_EQ(unit->transform().position(), scene.rsuNode->position());
    // The copy is docked as soon as it is spawned; no frame has to run first.
    EXPECT_EQ(unit->componentState, MoveableComponentState::Docked);
    // The scene lists no door for the unit or its container entry, so spawning has to find the one
    // under RSUContainer.
    ASSERT_EQ(unit->doors.size(), 1u);
    EXPECT_EQ(unit->doors[0].get(), scene.rsuDoor);
    ASSERT_NE(unit->Renderer(), nullptr);
    EXPECT_NE(unit->Renderer(), scene.rsu->Renderer()) << "the copy's own model";
    EXPECT_TRUE(unit->Renderer()->activeSelf());
    // The start node lies outside the copied object, so the copy still refers to the original
    // node, whereas its renderer is a child and was copied with it.
    EXPECT_EQ(unit->StartDockingNode(), scene.rsuStart);

    engine::LogCapture log;
    // WFPC2 is known to the registry, but the bay answers only for units it has spawned.
    EXPECT_EQ(scene.bay->GetSpawnedComponent(HubbleComponentID::WFPC2), nullptr);
    EXPECT_TRUE(log.Contains("No spawned component for id: WFPC2"));
}

TEST(PayloadBayController, ContainerLookupsAndAContainerWithoutNode) {
    MissionScene scene;
    EXPECT_EQ(scene.bay->GetContainer(ContainerType::TEMPSTOWAGE)->m_ContainerGameObject.get(), scene.stowContainer);
    EXPECT_EQ(scene.bay->GetContainer(ContainerType::FGS_SM4), nullptr);
    EXPECT_EQ(
        scene.bay->GetContainerParent(Orbital::ContainerParentType::P_SAC_SM3B)->m_ContainerParentGameObject.get(),
        scene.carrier);
    EXPECT_EQ(scene.bay->GetContainerParent(Orbital::ContainerParentType::P_MULE_SM4), nullptr);

    // Entry 0 is the RSU2_1_Spawn container. Only its node is cleared, so the container itself is
    // still found.
    scene.bay->containers[0].m_DockingNode.Reset();
    engine::LogCapture log;
    scene.bay->SpawnGameObjectWithinContainer(ContainerType::RSU2_1_Spawn, HubbleComponentID::RSU2_1);
    EXPECT_TRUE(log.Contains("<color=yellow>No docking node found for RSU2_1_Spawn</color>"));
    // Without a node the spawn stops before a unit is recorded.
    EXPECT_TRUE(scene.bay->spawnedComponents.empty());
}

TEST(WiringPuzzles, OnePuzzlePerUnitAndBayZeroWhenFull) {
    MissionScene scene;
    Data::WiringPuzzleTask first;
    first.m_TargetComponent = HubbleComponentID::WFPC2;
    first.m_TargetPuzzle = {4, 1, {2}, {3}};
    first.OnSceneLoad();
    // The second data replaces the first: target 7, starting balance 2. Plugging the one wire
    // would give 2 + 2 + 3 = 7, but nothing is plugged, so the balance checked below is 2.
    first.m_TargetPuzzle = {7, 2, {2}, {3}};
    first.OnSceneLoad();
    Orbital::ConnectableWiring* puzzle =
        HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC2);
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->m_TargetVoltage, 7) << "the one puzzle, initialised again";
    EXPECT_EQ(puzzle->VoltageBalance(), 2);
    // Initialising again must not use up a second bay for the same unit.
    EXPECT_TRUE(scene.hubble->m_wiringBays[0].objectSpawned);
    EXPECT_FALSE(scene.hubble->m_wiringBays[1].objectSpawned);
    // Spawning reverses the state set at creation: the closed panel goes off and the door comes
    // on.
    EXPECT_FALSE(scene.bays[0].closed->activeSelf());
    EXPECT_TRUE(scene.bays[0].door->activeSelf());
    EXPECT_EQ(puzzle->transform().parent(), scene.bays[0].parent);
    ASSERT_EQ(scene.bays[0].hinge->culledWhenClosed.size(), 1u);
    EXPECT_FALSE(puzzle->object().activeSelf()) << "hidden while its door is closed";
    EXPECT_EQ(puzzle->ports[0]->Voltage(), 2);
    // The scene never sets this field. It has to name the spawned copy, not the template.
    EXPECT_EQ(puzzle->wires[0]->m_WiringParent.get(), puzzle);

    // Takes the second and last bay, so the next unit finds none free.
    HubbleComponentBindings::SpawnPuzzleForComponent(HubbleComponentID::FGS1, first.m_TargetPuzzle);
    EXPECT_TRUE(scene.hubble->m_wiringBays[1].objectSpawned);
    engine::LogCapture log;
    HubbleComponentBindings::SpawnPuzzleForComponent(HubbleComponentID::ACS, first.m_TargetPuzzle);
    EXPECT_TRUE(log.Contains("No free bays found, returning index 0. Will result in errors"));
    Orbital::ConnectableWiring* third = HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::ACS);
    ASSERT_NE(third, nullptr);
    // The third puzzle shares bay 0 with the first, yet it is an object of its own.
    EXPECT_EQ(third->transform().parent(), scene.bays[0].parent);
    EXPECT_NE(third, puzzle);
}

TEST(WiringPuzzles, APuzzleOfAGoneSceneIsReplaced) {
    // Checked only inside the block. Its object goes away with `first`, so the pointer must not be
    // followed later.
    Orbital::ConnectableWiring* old = nullptr;
    {
        MissionScene first;
        HubbleComponentBindings::SpawnPuzzleForComponent(HubbleComponentID::WFPC3, {1, 0, {}, {}});
        old = HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC3);
        ASSERT_NE(old, nullptr);
    }
    // The static lookup outlives the scene, but it gives null for a puzzle whose scene is gone.
    EXPECT_EQ(HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC3), nullptr);
    MissionScene reloaded;
    Data::WiringPuzzleTask task;
    task.m_TargetComponent = HubbleComponentID::WFPC3;
    task.m_TargetPuzzle = {3, 0, {1}, {2}};
    task.OnSceneLoad();
    Orbital::ConnectableWiring* fresh =
        HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC3);
    ASSERT_NE(fresh, nullptr);
    // Compares worlds instead of checking against `old`, since a new object may well get the
    // address of a destroyed one.
    EXPECT_EQ(&fresh->world(), &reloaded.world);
    EXPECT_EQ(fresh->m_TargetVoltage, 3);
    EXPECT_TRUE(reloaded.hubble->m_wiringBays[0].objectSpawned);
}

TEST(WiringPuzzles, DeveloperKeysNeedATestPuzzle) {
    MissionScene scene;
    engine::KeyCode pressed = engine::KeyCode::None;
    // Stands in for the keyboard. The lambda reads `pressed` on each call, so the key counts as
    // down in every frame until the variable changes.
    scene.hubble->keyDown = [&](engine::KeyCode key) { return key == pressed; };
    pressed = engine::KeyCode::F1;
    scene.world.RunFrames(1);
    EXPECT_FALSE(scene.hubble->m_wiringBays[0].objectSpawned) << "no test puzzle: the keys do nothing";

    scene.hubble->testPuzzle = std::make_shared<Data::ConnectableWiringData>(Data::ConnectableWiringData{9, 0, {}, {}});
    // F1 is still set from above. This frame and the F2 frame together bring in the WFPC1 and FGS1
    // puzzles, which fill the two bays.
    scene.world.RunFrames(1);
    pressed = engine::KeyCode::F2;
    scene.world.RunFrames(1);
    ASSERT_NE(HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC1), nullptr);
    ASSERT_NE(HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::FGS1), nullptr);
    EXPECT_EQ(HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::FGS1)->m_TargetVoltage, 9);
}

TEST(HubbleComponentBindings, RendererStatusAndMissingUnits) {
    MissionScene scene;
    // WFPC2 has a separate model in the registry, and that is the object switched here.
    HubbleComponentBindings::SetRendererStatus(HubbleComponentID::WFPC2, false);
    EXPECT_FALSE(scene.wfpc2Model->activeSelf());
    HubbleComponentBindings::SetRendererStatus(HubbleComponentID::WFPC2, true);
    EXPECT_TRUE(scene.wfpc2Model->activeSelf());
    engine::LogCapture log;
    // The scene registers only WFPC2 and RSU2_1, so this id has no entry: the result is null and
    // the id is logged.
    EXPECT_EQ(HubbleComponentBindings::GetMoveableComponent(HubbleComponentID::NICMOS), nullptr);
    EXPECT_TRUE(log.Contains("No Transform listed with id : NICMOS"));
}

}  // namespace
}  // namespace mission_test
