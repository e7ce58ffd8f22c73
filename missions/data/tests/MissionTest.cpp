// Mission files: the test mission that uses every kind loads, is held, prepares in the fixture
// scene and evaluates as the scene changes; its JSON reads back the same; bad files are refused
// with the place named.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClipList.h"
#include "engine/data/Assets.h"
#include "engine/data/Files.h"
#include "engine/events/Bindables.h"
#include "missions/data/OrbitalMissionVariables.h"
#include "missions/data/tests/MissionScene.h"

namespace mission_test {
namespace {

using Data::MissionContent;
using Data::OrbitalMissionVariables;

// Takes the test mission from JSON text to a live object, back to JSON, and through a scene that
// changes step by step. ReadMission resolves clip and picture names against the tables in a
// Content, which each test declares before its mission so that the tables outlive it. The refusal
// test damages one value at a time in a good document, so each error has one cause. The holder
// test works on static state shared by the whole program and clears it before it ends. Assets are
// found through the build macro SHUTTLE_SOURCE_DIR, not the working directory.
std::filesystem::path AssetsRoot() { return std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets"; }

// The member order matters: `clips` loads through `store`, and `content` takes the addresses of
// the two tables above it. Declare a Content in place, since a copy's `content` would still point
// into the object it was copied from.
struct Content {
    engine::AssetStore store{AssetsRoot()};
    engine::AudioClipSet clips = engine::LoadAudioClipList("missions/TestMissionClips", {}, store);
    // std::less<> lets a name be looked up without building a std::string. The sprite needs no
    // image, as tests compare only its pointer.
    std::map<std::string, std::shared_ptr<engine::ui::Sprite>, std::less<>> pictures{
        {"TestPicture", engine::ui::Sprite::Create(nullptr, "TestPicture")}};
    MissionContent content{&clips, &pictures};
};

std::string TestMissionText() { return engine::ReadTextFile(AssetsRoot() / "missions" / "TestMission.json"); }

TEST(MissionFile, TheTestMissionReadsEveryKind) {
    Content c;
    auto mission = Data::ReadMission(TestMissionText(), "TestMission.json", c.content);
    EXPECT_EQ(mission->sceneIndexExt, 7);
    EXPECT_EQ(mission->hubbleStartVariables.solarPanels, Data::SolarPanelType::SolarV2);
    EXPECT_EQ(mission->hubbleStartVariables.rateSensorUnits, Data::RateSensorUnits::RSU2);
    EXPECT_FLOAT_EQ(mission->hubbleStartVariables.hubbleStartPosition.y, 5.799f) << "default kept";
    EXPECT_EQ(mission->shuttleStartVariables.shuttleExteriorDecals, Data::ShuttleExteriorDecals::ATLANTIS);
    EXPECT_EQ(mission->playerStartState, Orbital::PlayerState::EVA);
    ASSERT_TRUE(mission->startText.has_value());
    EXPECT_EQ(mission->startText->textToDisplay, "Test mission");
    // Compares pointers: the mission must refer to the clip in the list itself, not to one that
    // merely looks the same.
    EXPECT_EQ(mission->OnCompleteClip.clip, c.clips.Find("TestMissionDone"));

    // The set drops repeats, so a kind may occur twice in the mission, but one that is left out
    // lowers the count below eight.
    std::set<std::string> kinds;
    for (Data::Task* t : mission->AllTasks()) kinds.insert(std::string(t->Kind()));
    EXPECT_EQ(kinds.size(), 8u);
    const Data::Task& reach = *mission->missionTasks[0];
    EXPECT_EQ(reach.m_image.sprite, c.pictures.at("TestPicture"));
    EXPECT_EQ(reach.m_extendedInitializedClips.size(), 1u);
    EXPECT_FLOAT_EQ(reach.m_onInitializedClipVolume, 0.5f);
    EXPECT_FLOAT_EQ(mission->missionTasks[2]->m_onCompleteClipVolume, 0.8f);
    // A cast to a reference throws std::bad_cast if the subtask is of another kind, so the checks
    // below never read the wrong type.
    const auto& proximity = dynamic_cast<const Data::ProximityTask&>(*reach.m_subtasks[0]);
    EXPECT_TRUE(proximity.lessThanDistance) << "default";
    EXPECT_EQ(proximity.node2Id, Data::SceneObjectID::H_Master);
}

// Goes from text to mission to JSON and round once more, then compares the two JSON values. That
// covers only what the writer emits, so the three checks at the end tie the output to known
// values.
TEST(MissionFile, WritesAndReadsBackTheSame) {
    Content c;
    auto mission = Data::ReadMission(TestMissionText(), "TestMission.json", c.content);
    const engine::Json once = Data::WriteMission(*mission);
    auto again = Data::ReadMission(engine::DumpJson(once), "written", c.content);
    EXPECT_EQ(Data::WriteMission(*again), once);
    // A clip goes back into the file as its name, not as audio data.
    EXPECT_EQ(once["missionTasks"][0]["m_extendedInitializedClips"][0], "TestIntroMore");
    // A task without a picture writes null for it.
    EXPECT_TRUE(once["missionTasks"][1]["m_image"].is_null());
    EXPECT_EQ(once["missionTasks"][4]["m_TargetPuzzle"]["connectorVoltages"][0], 3);
}

// Target for the event under test. It keeps the latest argument, and the starting 0 means that no
// call arrived.
class Recorder : public engine::Component {
public:
    void Record(int v) { last = v; }
    int last = 0;
};

TEST(MissionFile, CompletionEventIsPersistentCalls) {
    // Ties the two strings to the member function. The "type" and "operation" in the JSON below
    // must match them exactly.
    engine::Bindables::Register<Recorder>("Test.Recorder", "Record", &Recorder::Record);
    Content c;
    engine::Json doc = engine::ParseJson(TestMissionText());
    doc["OnCompleteEvent"] = engine::Json::parse(
        R"([{"target": "@Test.Recorder", "type": "Test.Recorder", "operation": "Record", "argument": 4}])");
    auto mission = Data::ReadMission(engine::DumpJson(doc), "TestMission.json", c.content);
    engine::World world;
    // Created after the mission was read, so "@Test.Recorder" cannot have been bound during
    // reading and has to be found when the event is invoked.
    auto& recorder = world.CreateObject("Recorder").AddComponent<Recorder>();
    mission->OnCompleteEvent.Invoke();
    EXPECT_EQ(recorder.last, 4);
    EXPECT_EQ(Data::WriteMission(*mission)["OnCompleteEvent"], doc["OnCompleteEvent"]);
}

TEST(MissionFile, BadInputIsRefusedWithThePlace) {
    Content c;
    const engine::Json good = engine::ParseJson(TestMissionText());
    // `pointer` is a JSON pointer while `message` uses the reader's own notation:
    // /missionTasks/2/kind is reported as $.missionTasks[2].kind.
    struct Case {
        const char* pointer;  // where to put the value
        const char* value;    // JSON text
        const char* message;
    };
    // Messages are matched as substrings, so "$.sceneIndexExt" pins only the place, while longer
    // entries pin the reason too. The two m_id cases show that ids are unique across the whole
    // mission: a subtask of task 1 may not reuse "reach.near" from elsewhere, and the error names
    // the later use.
    const Case cases[] = {
        {"/missionTasks/2/kind", R"("MovingTask")", "$.missionTasks[2].kind: unknown task kind \"MovingTask\""},
        {"/missionTasks/2/m_colour", "1", "$.missionTasks[2].m_colour: unknown member"},
        {"/hubbleStartVariables/solarPanels", "23", "$.hubbleStartVariables.solarPanels: value 23"},
        {"/missionTasks/3/targetComponent", "13", "$.missionTasks[3].targetComponent: value 13"},
        {"/missionTasks/3/targetNode", "38", "$.missionTasks[3].targetNode: value 38"},
        {"/missionTasks/0/m_subtasks/0/node1Id", "17", "$.missionTasks[0].m_subtasks[0].node1Id: value 17"},
        {"/playerStartState", "3", "$.playerStartState: value 3"},
        {"/missionTasks/1/m_subtasks/0/m_id", R"("reach.near")",
         "$.missionTasks[1].m_subtasks[0].m_id: duplicate m_id"},
        {"/missionTasks/4/m_id", R"("camera")", "$.missionTasks[4].m_id: duplicate m_id"},
        {"/missionTasks/1/m_subtasks/1/m_subtasks", R"([{"kind": "SimultaneousTask", "m_id": "deep"}])",
         "$.missionTasks[1].m_subtasks[1].m_subtasks: a subtask may not hold subtasks"},
        {"/missionTasks/0/m_subtasks", "[]", "$.missionTasks[0]: a SequentialTask needs at least one subtask"},
        {"/missionTasks/0/m_onCompleteClip", R"("Missing")",
         "$.missionTasks[0].m_onCompleteClip: the clip \"Missing\" is not in the clip list"},
        {"/missionTasks/0/m_image", R"("Nowhere")",
         "$.missionTasks[0].m_image: the picture \"Nowhere\" is not in the picture table"},
        {"/missionTasks/4/m_TargetPuzzle/voltage", "3", "$.missionTasks[4].m_TargetPuzzle.voltage: unknown member"},
        {"/missionTasks/1/m_subtasks/1/conditions/0/axis", "3", "conditions[0].axis: value 3"},
        {"/sceneIndexExt", "7.5", "$.sceneIndexExt"},
        {"/extra", "true", "$.extra: unknown member"},
    };
    for (const Case& k : cases) {
        // A fresh copy for each case keeps an earlier bad value from causing the next error.
        engine::Json doc = good;
        // Indexing by pointer adds a member that is not there yet, which is how "m_colour" and
        // "extra" get in. The value is parsed as JSON, so a string needs its own quotes inside the
        // raw literal.
        doc[engine::Json::json_pointer(k.pointer)] = engine::Json::parse(k.value);
        try {
            Data::ReadMission(engine::DumpJson(doc), "missions/Bad.json", c.content);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test as well.
            ADD_FAILURE() << k.pointer << " was accepted";
        } catch (const engine::JsonError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(k.message), std::string::npos) << k.pointer << ": " << what;
            EXPECT_NE(what.find("missions/Bad.json"), std::string::npos) << what;
        }
    }
    // Clips named with no clip list at all.
    try {
        // An empty MissionContent has no picture table either, and the place expected below is the
        // first task's picture.
        Data::ReadMission(TestMissionText(), "missions/Test.json", MissionContent{});
        ADD_FAILURE();
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("$.missionTasks[0].m_image"), std::string::npos) << e.what();
    }
}

// The first check needs the holder to be empty, so no earlier test in this program may leave a
// living mission in it.
TEST(MissionVarsHolder, HoldsTheOneLoadedMissionAndLoadsItsClips) {
    EXPECT_EQ(Data::MissionVarsHolder::Instance(), nullptr) << "none before any hand-over";
    Content c;
    // Audio data is dropped first, so a clip found loaded later was loaded by SetCurrentVars.
    c.clips.UnloadAudioData();
    auto mission = Data::MissionStore::Load("TestMission", c.content, c.store);
    EXPECT_EQ(Data::MissionStore::Load("TestMission", c.content, c.store), mission) << "one object";
    ASSERT_EQ(c.clips.Find("TestIntroMore")->loadState(), engine::AudioDataLoadState::Unloaded);
    Data::MissionVarsHolder::SetCurrentVars(mission);
    EXPECT_EQ(Data::MissionVarsHolder::Instance(), mission);
    EXPECT_EQ(Data::MissionVarsHolder::Instance()->sceneIndexExt, 7);
    EXPECT_EQ(c.clips.Find("TestIntroMore")->loadState(), engine::AudioDataLoadState::Loaded)
        << "a subtask-less extended clip";
    EXPECT_EQ(c.clips.Find("TestMissionDone")->loadState(), engine::AudioDataLoadState::Unloaded)
        << "the mission's own clip is not a task clip";
    mission->UnloadAudioClips();
    EXPECT_EQ(c.clips.Find("TestIntro")->loadState(), engine::AudioDataLoadState::Unloaded);

    engine::LogCapture log;
    // With no hook set, the request is logged and nothing is thrown.
    mission->LoadScene(3);
    EXPECT_TRUE(log.Contains("No scene loader to load scene 3"));
    int asked = -1;
    // The hook is static and this lambda refers to the local `asked`, so it has to be cleared
    // before the test returns.
    OrbitalMissionVariables::LoadSceneHook() = [&](int index) { asked = index; };
    mission->LoadScene(3);
    EXPECT_EQ(asked, 3);
    OrbitalMissionVariables::LoadSceneHook() = nullptr;

    // Drops the local reference and then what the store keeps. The null that follows shows that
    // the holder does not keep a mission alive by itself.
    mission.reset();
    Data::MissionStore::Clear();
    EXPECT_EQ(Data::MissionVarsHolder::Instance(), nullptr) << "a held mission that no longer exists is none";

    try {
        // A mission is loaded by plain name; one that climbs out with "../" raises DataError.
        Data::MissionStore::Load("../TestMission", c.content, c.store);
        ADD_FAILURE();
    } catch (const engine::DataError&) {
    }
}

TEST(TestMission, PreparesInTheFixtureAndEvaluatesAsItChanges) {
    Content c;
    auto mission = Data::ReadMission(TestMissionText(), "TestMission.json", c.content);
    MissionScene scene;
    // Two levels reach every task, because the reader refuses subtasks inside a subtask.
    for (const auto& task : mission->missionTasks) {
        task->OnSceneLoad();
        for (const auto& sub : task->m_subtasks) sub->OnSceneLoad();
    }
    Data::Task& reach = *mission->missionTasks[0];
    Data::Task& prepare = *mission->missionTasks[1];
    Data::Task& camera = *mission->missionTasks[2];
    Data::Task& rsu = *mission->missionTasks[3];
    Data::Task& wiring = *mission->missionTasks[4];
    ASSERT_NE(reach.GetOnInitializedClipInternal(), nullptr);
    EXPECT_NEAR(reach.GetOnInitializedClipInternal()->lengthSeconds(), 1.5, 1e-3);
    EXPECT_TRUE(scene.wfpc2->enabled()) << "the camera task brought its unit in";
    EXPECT_TRUE(scene.stowContainer->activeSelf());

    // The arm is still at the origin, so the distance is 0.8 here and 0.3 in the next step, where
    // the first subtask passes.
    scene.master->transform().SetPosition({0, 0.8f, 0});  // far from the arm and below y 1
    for (Data::Task* t : {&reach, &prepare, &camera, &rsu, &wiring}) EXPECT_FALSE(t->Evaluate()) << t->m_id;

    scene.master->transform().SetPosition({0, 0.3f, 0});  // close to the arm, but not raised
    EXPECT_FALSE(reach.Evaluate());
    EXPECT_TRUE(reach.m_subtasks[0]->Evaluate());
    // Raises both by 1.2, so the distance stays 0.3 while the telescope's y rises to 1.5, above
    // the 1 that the last subtask asks for.
    scene.arm->transform().SetPosition({0, 1.2f, 0});
    scene.master->transform().SetPosition({0, 1.5f, 0});
    EXPECT_TRUE(reach.Evaluate()) << "the last subtask decides";

    scene.lightSwitch->Toggle();
    // The light alone does not finish this task; the turn to 85 degrees about y is needed too.
    EXPECT_FALSE(prepare.Evaluate());
    scene.master->transform().SetLocalEulerAngles({0, 85, 0});
    EXPECT_TRUE(prepare.Evaluate());

    scene.wfpc2->SwitchComponentState(Data::MoveableComponentState::Docked);
    EXPECT_TRUE(camera.Evaluate());

    // The task watches the copy that the bay spawned during OnSceneLoad, not `scene.rsu`, which
    // stays on the telescope.
    Orbital::MoveableComponent* spawned = scene.bay->GetSpawnedComponent(Data::HubbleComponentID::RSU2_1);
    ASSERT_NE(spawned, nullptr);
    spawned->transform().SetPosition(scene.stowNode->position());
    // Despite its name this call does work: it picks the nearest node and stores it. Moving the
    // unit is not enough, since the task reads the stored node.
    spawned->GetCurrentDockingNode();
    EXPECT_TRUE(rsu.Evaluate()) << "docked on the stowage node";

    auto* puzzle = Data::HubbleComponentBindings::GetWiringPuzzleForComponentId(Data::HubbleComponentID::WFPC2);
    ASSERT_NE(puzzle, nullptr);
    // Select first, then connect: CreateConnection does nothing without a wire end in hand.
    puzzle->SelectWireConnector(puzzle->wires[0].get());
    puzzle->CreateConnection(*puzzle->ports[0]);
    EXPECT_TRUE(wiring.Evaluate());
}

}  // namespace
}  // namespace mission_test
