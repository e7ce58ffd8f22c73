// What each task kind judges done, against a fixture scene that the tests change.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "missions/data/Task.h"
#include "missions/data/tests/MissionScene.h"

namespace mission_test {
namespace {

using Data::ContainerType;
using Data::HubbleComponentID;
using Data::MoveableComponentState;
using Data::PositionalCondition;
using Data::SceneObjectID;
using Axis = PositionalCondition::Axis;
using Cond = PositionalCondition::Condition;

// A subtask that answers as told and counts how often it was asked.
class ScriptedTask final : public Data::Task {
public:
    // The test sets this before Evaluate runs, and reads asked afterwards to learn whether the
    // group went to this subtask at all.
    bool answer = false;
    int asked = 0;
    std::string_view Kind() const override { return "ScriptedTask"; }
    void OnSceneLoad() override {}
    void OnInitialize() override {}
    void OnComplete() override {}
    bool Evaluate() override {
        ++asked;
        return answer;
    }
    void WriteOwn(engine::Json&) const override {}
};

// Builds one fresh subtask per answer, in the same order, each with its counter at zero.
std::vector<std::shared_ptr<ScriptedTask>> Scripted(std::vector<bool> answers) {
    std::vector<std::shared_ptr<ScriptedTask>> out;
    for (bool a : answers) {
        out.push_back(std::make_shared<ScriptedTask>());
        out.back()->answer = a;
    }
    return out;
}

// The group gets the same shared pointers, not copies of the subtasks, so the asked counters the
// test reads are the very ones the group's Evaluate raises.
template <class Group>
Group WithSubtasks(const std::vector<std::shared_ptr<ScriptedTask>>& subs) {
    Group g;
    for (const auto& s : subs) g.m_subtasks.push_back(s);
    return g;
}

// Runs the same answers through both group kinds and checks two things each time: the verdict, and
// which subtasks were asked. The verdict alone would not show a simultaneous group that stops at
// the first false answer.
TEST(GroupingTasks, SimultaneousAsksEverySubtaskAndSequentialOnlyTheLast) {
    struct Case {
        std::vector<bool> answers;
        bool simultaneous;
        bool sequential;
    };
    // With no subtasks the simultaneous group is done and the sequential one is not. For {false,
    // true, true} the two verdicts also differ: one false spoils the simultaneous group, while the
    // sequential group looks only at the final true.
    const Case cases[] = {
        {{}, true, false},
        {{false, true, true}, false, true},
        {{true, true, false}, false, false},
        {{true, true}, true, true},
    };
    for (const Case& c : cases) {
        auto subs = Scripted(c.answers);
        auto all = WithSubtasks<Data::SimultaneousTask>(subs);
        EXPECT_EQ(all.Evaluate(), c.simultaneous) << c.answers.size();
        for (const auto& s : subs) EXPECT_EQ(s->asked, 1) << "every subtask is evaluated, also after a false one";

        // New subtasks are needed here, because the simultaneous group has already raised the
        // first set's counters to 1.
        auto again = Scripted(c.answers);
        auto seq = WithSubtasks<Data::SequentialTask>(again);
        EXPECT_EQ(seq.Evaluate(), c.sequential);
        // For three subtasks only i = 2 satisfies i + 1 == 3, so the expected counts are 0, 0, 1.
        // An empty group has nothing to count.
        for (std::size_t i = 0; i < again.size(); ++i)
            EXPECT_EQ(again[i]->asked, i + 1 == again.size() ? 1 : 0) << "only the last subtask is evaluated";
    }
}

// GREATER and LESS both include the target itself, and EQUAL includes the edge of its tolerance.
// With tolerance 0.5 and target 2, both 1.5 and 2.5 hold, while 2.51 is 0.51 away and fails. The
// values 1.5, 2 and 2.5 are exact in binary, so rounding does not blur the edge.
TEST(Conditions, OperatorsAtTheirBoundaries) {
    struct Case {
        Cond condition;
        float target;
        float value;
        bool holds;
    };
    const Case cases[] = {
        {Cond::GREATER, 2.0f, 2.0f, true}, {Cond::GREATER, 2.0f, 1.99f, false}, {Cond::GREATER, 2.0f, 5.0f, true},
        {Cond::LESS, 2.0f, 2.0f, true},    {Cond::LESS, 2.0f, 2.01f, false},    {Cond::LESS, 2.0f, -5.0f, true},
        {Cond::EQUAL, 2.0f, 2.5f, true},   {Cond::EQUAL, 2.0f, 1.5f, true},     {Cond::EQUAL, 2.0f, 2.51f, false},
    };
    for (const Case& c : cases) {
        // The tested value sits in y between 9 and -9, so reading the wrong component shows up:
        // GREATER 2 with y = 1.99 would pass if x were read.
        const std::vector<PositionalCondition> list{{Axis::Y, c.condition, c.target}};
        EXPECT_EQ(Data::ConditionsHold(list, {9.0f, c.value, -9.0f}, 0.5f), c.holds)
            << static_cast<int>(c.condition) << " " << c.target << " vs " << c.value;
    }
    EXPECT_TRUE(Data::ConditionsHold({}, {}, 0.0f)) << "an empty list holds";
    // The first failing condition decides; the axes pick their own component.
    const std::vector<PositionalCondition> both{{Axis::X, Cond::GREATER, 1.0f}, {Axis::Z, Cond::LESS, 0.0f}};
    // Both conditions sit exactly on their limits, x = 1 and z = 0. The y of 100 plays no part,
    // since no condition names that axis. Raising z to 0.1 breaks only the second condition, and
    // that is enough to fail the list.
    EXPECT_TRUE(Data::ConditionsHold(both, {1.0f, 100.0f, 0.0f}, 0.0f));
    EXPECT_FALSE(Data::ConditionsHold(both, {1.0f, 100.0f, 0.1f}, 0.0f));
}

TEST(PositionAndRotationTasks, ReadTheBoundObject) {
    MissionScene scene;
    Data::TargetPositionTask position;
    position.nodeId = SceneObjectID::H_Master;
    position.conditions = {{Axis::Y, Cond::EQUAL, 2.1f}};
    EXPECT_TRUE(position.Evaluate()) << "within distanceThreshold 0.1 (world y is 2)";
    scene.master->transform().SetPosition({0, 2.3f, 0});
    EXPECT_FALSE(position.Evaluate());

    Data::TargetRotationTask rotation;
    rotation.nodeId = SceneObjectID::H_Master;
    rotation.conditions = {{Axis::Y, Cond::EQUAL, 0.0f}};
    // Five degrees off still counts as equal to 0, so the rotation task's default tolerance is
    // wider than the position task's 0.1.
    scene.master->transform().SetLocalEulerAngles({0, 5, 0});
    EXPECT_TRUE(rotation.Evaluate());
    scene.master->transform().SetLocalEulerAngles({0, 355, 0});
    EXPECT_FALSE(rotation.Evaluate()) << "angles do not wrap: 355 is 355 away from 0";
    // The object still stands at 355 degrees: with no conditions left, the rotation no longer
    // matters.
    rotation.conditions.clear();
    EXPECT_TRUE(rotation.Evaluate());
}

// At the exact threshold the two modes give opposite answers: at 2.0 "closer than" is not done and
// "apart" is. For each distance in the table just one of the two modes is done, so no distance
// satisfies both or neither.
TEST(ProximityTask, ThresholdIsExclusiveForCloseAndInclusiveForApart) {
    MissionScene scene;
    Data::ProximityTask task;
    task.node1Id = SceneObjectID::CanadaArm;
    task.node2Id = SceneObjectID::H_Master;
    task.distanceThreshold = 2.0f;  // the fixture puts them exactly 2 apart
    struct Case {
        float distance;
        bool lessThan;
        bool done;
    };
    const Case cases[] = {{2.0f, true, false},  {2.0f, false, true}, {1.5f, true, true},
                          {1.5f, false, false}, {3.0f, true, false}, {3.0f, false, true}};
    for (const Case& c : cases) {
        // Only the master moves, along y, so c.distance is the real separation as long as the
        // other node stays at the origin.
        scene.master->transform().SetPosition({0, c.distance, 0});
        task.lessThanDistance = c.lessThan;
        EXPECT_EQ(task.Evaluate(), c.done) << c.distance << " lessThan " << c.lessThan;
    }
}

// A task whose object cannot be found must answer false and name the id in the log, rather than
// fail the whole evaluation.
TEST(LeafTasks, MissingBindingsLogTheNameAndEvaluateFalse) {
    MissionScene scene;
    engine::LogCapture log;
    Data::ProximityTask near;
    // This node is bound and the second is not, so the logged name shows which of the two lookups
    // failed.
    near.node1Id = SceneObjectID::CanadaArm;
    near.node2Id = SceneObjectID::H_Antennas;
    EXPECT_FALSE(near.Evaluate());
    EXPECT_TRUE(log.Contains("No Transform listed with id : H_Antennas"));

    Data::MoveableComponentTask unit;
    unit.targetComponent = HubbleComponentID::COS;
    EXPECT_FALSE(unit.Evaluate());
    EXPECT_TRUE(log.Contains("No Transform listed with id : COS"));

    // Naming a container switches the task from the scene's bound unit to a spawned one.
    // OnSceneLoad has not run, so nothing was spawned, and the different message shows which
    // lookup was used.
    unit.spawnInContainer = ContainerType::PCU_Spawn;
    EXPECT_FALSE(unit.Evaluate());
    EXPECT_TRUE(log.Contains("No spawned component for id: COS"));

    Data::ActivationTask device;
    device.targetActivator = SceneObjectID::CanadaArm;  // bound, but carries no activator
    EXPECT_FALSE(device.Evaluate());
}

// The switch starts off, and one Toggle turns it on. Asking for "off" while it is on must fail
// too, which shows that the task compares the flag with its target instead of just reporting it.
TEST(ActivationTask, ComparesTheActivatedFlag) {
    MissionScene scene;
    Data::ActivationTask task;
    task.targetActivator = SceneObjectID::S_ExteriorLighting;
    task.targetStatusOn = true;
    EXPECT_FALSE(task.Evaluate());
    scene.lightSwitch->Toggle();
    EXPECT_TRUE(task.Evaluate());
    task.targetStatusOn = false;
    EXPECT_FALSE(task.Evaluate());
}

// Without a spawn container no docking node is consulted: the switch to Docked alone completes the
// task, and OnSceneLoad is not needed.
TEST(MoveableComponentTask, TelescopeUnitNeedsOnlyItsState) {
    MissionScene scene;
    Data::MoveableComponentTask task;
    task.targetComponent = HubbleComponentID::WFPC2;
    task.targetState = MoveableComponentState::Docked;
    EXPECT_FALSE(task.Evaluate());
    scene.wfpc2->SwitchComponentState(MoveableComponentState::Docked);
    EXPECT_TRUE(task.Evaluate());
}

// A spawned unit that has to end up docked is judged by its node as well as its state. The test
// changes one of the two at a time, so each verdict can be traced to a single cause.
TEST(MoveableComponentTask, SpawnedUnitRules) {
    MissionScene scene;
    Data::MoveableComponentTask task;
    task.targetComponent = HubbleComponentID::RSU2_1;
    task.spawnInContainer = ContainerType::RSU2_1_Spawn;
    task.targetState = MoveableComponentState::Docked;
    // Spawns the unit, so it must come before GetUnit. The copy arrives already docked on the
    // container's node.
    task.OnSceneLoad();
    Orbital::MoveableComponent* unit = task.GetUnit();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit, scene.rsu) << "the bay's copy, not the telescope's unit";
    EXPECT_EQ(unit->componentState, MoveableComponentState::Docked);
    EXPECT_EQ(unit->CurrentDockingNode(), scene.rsuNode);
    EXPECT_FALSE(task.Evaluate()) << "docked, but on the container's node rather than its start node";
    // Moves the unit to its start node and leaves its state Docked, so the node is the only reason
    // the verdict turns true.
    unit->SetCurrentDockingNode(scene.rsuStart);
    EXPECT_TRUE(task.Evaluate());

    // Gripped and Free need only the state.
    task.targetState = MoveableComponentState::Free;
    unit->SwitchComponentState(MoveableComponentState::Free);
    // Puts the unit back on the node that failed the docked check above, so a pass here proves
    // that the node is ignored for Free.
    unit->SetCurrentDockingNode(scene.rsuNode);
    EXPECT_TRUE(task.Evaluate());

    // With a target node, the unit must be on that container's node.
    task.targetNode = ContainerType::TEMPSTOWAGE;
    task.targetState = MoveableComponentState::Docked;
    // The pointer fetched after the first load is still the unit being judged after this second
    // one: the checks below move it and see the verdict change.
    task.OnSceneLoad();
    unit->SwitchComponentState(MoveableComponentState::Docked);
    EXPECT_FALSE(task.Evaluate());
    unit->SetCurrentDockingNode(scene.stowNode);
    EXPECT_TRUE(task.Evaluate());
    // The unit stays on the right node, but the target state is still Docked, so the state alone
    // now fails it.
    unit->SwitchComponentState(MoveableComponentState::Gripped);
    EXPECT_FALSE(task.Evaluate());
}

// Walks one puzzle from unplugged to partly wired, completed and unplugged again, and asks at each
// stage for both target states.
TEST(WiringPuzzleTask, TargetsAgainstTheThreeStates) {
    MissionScene scene;
    Data::WiringPuzzleTask task;
    task.m_TargetComponent = HubbleComponentID::WFPC2;
    task.m_TargetPuzzle = {5, 5, {2}, {3}};  // the balance starts at the target
    EXPECT_FALSE(task.Evaluate()) << "no puzzle yet";
    task.OnSceneLoad();
    // The puzzle is fetched through the bindings because OnSceneLoad creates it; before that call
    // there is none to find.
    Orbital::ConnectableWiring* puzzle =
        Data::HubbleComponentBindings::GetWiringPuzzleForComponentId(HubbleComponentID::WFPC2);
    ASSERT_NE(puzzle, nullptr);
    // The steps below index ports[0], so a different count has to stop the test here.
    ASSERT_EQ(puzzle->ports.size(), 1u);

    struct Step {
        const char* what;
        Orbital::ConnectionState state;
    };
    // Evaluates the task for both targets before comparing. The target Connected is met only by
    // Completed, not by the puzzle's own Connected state, so a partly wired puzzle satisfies
    // neither target.
    auto check = [&](Orbital::ConnectionState state) {
        task.m_TargetConnectionState = Data::TargetConnectionState::Connected;
        const bool connected = task.Evaluate();
        task.m_TargetConnectionState = Data::TargetConnectionState::Disconnected;
        const bool disconnected = task.Evaluate();
        EXPECT_EQ(puzzle->m_ConnectionState(), state);
        EXPECT_EQ(connected, state == Orbital::ConnectionState::Completed);
        EXPECT_EQ(disconnected, state == Orbital::ConnectionState::Disconnected);
    };
    check(Orbital::ConnectionState::Disconnected);  // balance equals target, but nothing is plugged

    Orbital::ConnectionPortNode& port = *puzzle->ports[0];
    Orbital::WireConnector& wireEnd = *puzzle->wires[0];
    // CreateConnection takes only the port, so the wire has to be selected first.
    puzzle->SelectWireConnector(&wireEnd);
    puzzle->CreateConnection(port);
    EXPECT_EQ(puzzle->VoltageBalance(), 10);
    check(Orbital::ConnectionState::Connected);  // partly wired: neither target

    // Moves the target to the balance instead of changing the wiring: the plugged wire stays, 10
    // now equals 10, and the state becomes Completed.
    puzzle->m_TargetVoltage = 10;
    check(Orbital::ConnectionState::Completed);

    puzzle->RemoveVoltage(port, wireEnd);
    EXPECT_EQ(puzzle->VoltageBalance(), 5) << "unplugging restores the balance";
    check(Orbital::ConnectionState::Disconnected);
}

}  // namespace
}  // namespace mission_test

#include "missions/data/ObjectiveHintManager.h"

namespace mission_test {
namespace {

// Runs the same three tasks before a manager exists, during its life and after its destruction.
// Only the middle run may reach the hooks.
TEST(ObjectiveHints, TasksReachTheLiveManagerOnlyWhileItLives) {
    MissionScene scene;
    // Each hook appends a short text: "+" for a hint spawned and "-" for one removed. One list
    // therefore checks the order of the calls as well as their arguments.
    std::vector<std::string> calls;
    UI::ObjectiveHintManager::Hooks hooks;
    hooks.spawnComponentHint = [&](Data::MoveableComponentTask& t) { calls.push_back("unit+" + t.m_id); };
    hooks.removeComponentHint = [&](Data::MoveableComponentTask& t) { calls.push_back("unit-" + t.m_id); };
    hooks.spawnActivationHint = [&](Data::ActivationTask& t) { calls.push_back("device+" + t.m_id); };
    hooks.removeActivationHint = [&](Data::ActivationTask& t) { calls.push_back("device-" + t.m_id); };
    hooks.spawnRotationHint = [&](Data::SceneObjectID id, float r, float w, const Data::PositionalCondition& c) {
        calls.push_back("ring+" + Data::EnumName(id) + " " + std::to_string(r) + " " + std::to_string(w) + " " +
                        std::to_string(c.target));
    };
    hooks.removeRotationHint = [&](Data::SceneObjectID id) { calls.push_back("ring-" + Data::EnumName(id)); };

    Data::MoveableComponentTask unit;
    unit.m_id = "u";
    Data::ActivationTask device;
    device.m_id = "d";
    Data::TargetRotationTask ring;
    ring.nodeId = SceneObjectID::H_Master;
    ring.hintRadius = 2.0f;
    // The expected list holds one ring, for the Y condition with target 90; the X condition
    // produces no call of its own.
    ring.conditions = {{Axis::Y, Cond::EQUAL, 90.0f}, {Axis::X, Cond::LESS, 5.0f}};
    auto all = [&] {
        // The three pointers have different types, so the list's element type must be spelled out.
        // The calls then go through the common Task interface.
        for (Data::Task* t : std::initializer_list<Data::Task*>{&unit, &device, &ring}) {
            t->OnInitialize();
            t->OnComplete();
        }
    };
    all();
    EXPECT_TRUE(calls.empty()) << "no manager: nothing";

    {
        engine::Object& manager = scene.world.CreateObject("Hints");
        // The hooks are tied to the manager object's life token. Nothing here clears them by hand:
        // destroying the object is what cuts them off.
        UI::ObjectiveHintManager::SetHooks(hooks, manager.lifeToken());
        all();
        // Destroyed at once, so the manager is already gone when the tasks run for the third time.
        scene.world.DestroyImmediate(manager);
    }
    // One spawn and one removal per task, in the order all() visits them. std::to_string prints
    // six decimals, hence 2.000000 for the radius of 2.
    const std::vector<std::string> expected{
        "unit+u", "unit-u", "device+d", "device-d", "ring+H_Master 2.000000 0.100000 90.000000", "ring-H_Master"};
    EXPECT_EQ(calls, expected);
    all();
    EXPECT_EQ(calls.size(), expected.size()) << "the manager is gone";
}

}  // namespace
}  // namespace mission_test
