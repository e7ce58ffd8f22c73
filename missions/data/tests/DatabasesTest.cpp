// Lookups and content databases: scene transforms, the orbiter's variants, tools, subtitles,
// and the clip data of tasks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/DataError.h"
#include "missions/data/MissionData.h"
#include "missions/data/ShuttleComponentBindings.h"
#include "missions/data/Task.h"
#include "missions/data/tests/MissionScene.h"

namespace mission_test {
namespace {

using Data::SceneObjectID;

TEST(SceneTransformBindings, FirstRowWinsAndMissesAreLoggedByName) {
    MissionScene scene;
    Object& second = scene.world.CreateObject("SecondArm");
    // This id is already listed for the scene's arm, so the appended row is a duplicate and has to
    // lose to the earlier one.
    scene.transforms->sceneTransforms.push_back({SceneObjectID::CanadaArm, &second.transform()});
    EXPECT_EQ(Data::SceneTransformBindings::GetSceneTransform(SceneObjectID::CanadaArm), &scene.arm->transform());
    // The capture starts before the failing lookup, so that its error is recorded.
    engine::LogCapture log;
    EXPECT_EQ(Data::SceneTransformBindings::GetSceneTransform(SceneObjectID::H_Solar3VM2), nullptr);
    EXPECT_TRUE(log.Contains("No Transform listed with id : H_Solar3VM2"));
}

// The scene ends with the inner block, but the static handle outlives it. The lookup must find
// that handle empty and take the ordinary miss path, with a null result and a log entry.
TEST(SceneTransformBindings, TheTableOfADestroyedSceneIsGone) {
    { MissionScene scene; }
    engine::LogCapture log;
    EXPECT_EQ(Data::SceneTransformBindings::GetSceneTransform(SceneObjectID::H_Master), nullptr);
    EXPECT_TRUE(log.Contains("No Transform listed with id : H_Master"));
}

TEST(ShuttleComponentBindings, ShowsOnlyTheChosenDecalsAndAirlock) {
    engine::World world;
    auto& bindings = world.CreateObject("Orbiter").AddComponent<Data::ShuttleComponentBindings>();
    using SC = Data::ShuttleComponentID;
    const SC ids[] = {SC::ENTERPRISE, SC::COLUMBIA, SC::CHALLENGER, SC::DISCOVERY, SC::ATLANTIS, SC::ENDEAVOUR};
    // Two objects per row, so a row that switched only its first object would fail.
    for (SC id : ids) {
        Data::ShuttleComponentBindings::ShuttleComponent row{id, {}};
        row.m_gameObjects.emplace_back(&world.CreateObject(Data::EnumName(id) + "Decal"));
        row.m_gameObjects.emplace_back(&world.CreateObject(Data::EnumName(id) + "Name"));
        bindings.m_allShuttleComponents.push_back(row);
    }
    bindings.m_exteriorAirlock = &world.CreateObject("AirlockExt");
    bindings.m_InteriorAirlock = &world.CreateObject("AirlockInt");

    using D = Data::ShuttleExteriorDecals;
    using A = Data::PayloadBayAirlock;
    // The cases run in turn on the same bindings, so each must also hide what the one before
    // showed. Going from ATLANTIS with the interior airlock to ENTERPRISE with the exterior one
    // swaps the decals and both airlocks.
    const std::pair<D, A> cases[] = {
        {D::ATLANTIS, A::AIRLOCKINT}, {D::ENTERPRISE, A::AIRLOCKEXT}, {D::ENDEAVOUR, A::AIRLOCKINT}};
    for (const auto& [decals, airlock] : cases) {
        bindings.Initialize({decals, airlock});
        for (const auto& row : bindings.m_allShuttleComponents) {
            // The expected state uses the same comparison by number as SetShuttleComponents,
            // because the row ids and the decals are different enum types.
            const bool shown = static_cast<int>(row.m_Id) == static_cast<int>(decals);
            for (const auto& o : row.m_gameObjects) EXPECT_EQ(o->activeSelf(), shown) << o->name();
        }
        EXPECT_EQ(bindings.m_exteriorAirlock->activeSelf(), airlock == A::AIRLOCKEXT);
        EXPECT_EQ(bindings.m_InteriorAirlock->activeSelf(), airlock == A::AIRLOCKINT);
    }
}

TEST(ToolData, NamesMatchExactlyAndTheThreeToolsAreRequired) {
    const std::string text = R"({"allTools": [
        {"name": "Hands", "animTrigger": "Open", "targetType": 2},
        {"name": "SmallDrill", "handPositionOffset": {"x": 0.0, "y": 0.1, "z": 0.0}, "targetType": 0},
        {"name": "LargeDrill", "targetType": 1}]})";
    Data::ToolData tools = Data::ReadToolData(text, "tools/Tools.json");
    ASSERT_NE(tools.GetTool("SmallDrill"), nullptr);
    EXPECT_FLOAT_EQ(tools.GetTool("SmallDrill")->handPositionOffset.y, 0.1f);
    EXPECT_EQ(tools.GetTool("Hands")->targetType, Data::FastenerNodeType::Grip);
    EXPECT_EQ(tools.GetTool("smalldrill"), nullptr) << "letter case counts";
    EXPECT_EQ(tools.GetTool("Small Drill"), nullptr);

    struct Bad {
        std::string text;
        std::string message;
    };
    // A missing tool, an enum number out of range and an unknown member. The last two texts also
    // lack required tools, yet the member error is expected, so members have to be checked before
    // the tool list is.
    const Bad bad[] = {
        {R"({"allTools": [{"name": "Hands"}, {"name": "SmallDrill"}]})", "the tool \"LargeDrill\" is not listed"},
        {R"({"allTools": [{"name": "Hands", "targetType": 3}]})", "$.allTools[0].targetType"},
        {R"({"allTools": [{"name": "Hands", "prefab": "x"}]})", "$.allTools[0].prefab: unknown member"},
    };
    for (const Bad& b : bad) {
        try {
            Data::ReadToolData(b.text, "tools/Tools.json");
            // Reached only when nothing was thrown; the failure is recorded and the remaining
            // cases still run.
            ADD_FAILURE() << b.text;
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
            // The source name passed by the caller must appear in the error as well, so that a
            // reader can tell which content file is at fault.
            EXPECT_NE(std::string(e.what()).find("tools/Tools.json"), std::string::npos) << e.what();
        }
    }
}

TEST(SubtitleDatabase, RowsFromTheCsvSource) {
    Data::SubtitleDatabase db;
    // Five lines that give four rows: a CRLF ending, a blank line to skip, a comma inside quotes,
    // two rows at the same time 2, a quote that follows a space, and an empty text.
    db.textCSV = "0.5,Ignition sequence start\r\n\n2,\"Liftoff, we have liftoff\"\n2, \"said \"\"go\"\"\"\n10.25,\n";
    db.ParseRows("launch/Subtitles.csv");
    ASSERT_EQ(db.m_allSubtitles.size(), 4u);
    EXPECT_FLOAT_EQ(db.m_allSubtitles[0].time, 0.5f);
    EXPECT_EQ(db.m_allSubtitles[0].text, "Ignition sequence start");
    EXPECT_EQ(db.m_allSubtitles[1].text, "Liftoff, we have liftoff");
    EXPECT_EQ(db.m_allSubtitles[2].text, " \"said \"\"go\"\"\"") << "only a text that starts quoted is unquoted";
    EXPECT_EQ(db.m_allSubtitles[3].text, "");

    struct Bad {
        const char* csv;
        const char* message;
    };
    // Row numbers in the messages start at one. A time may repeat, as the two rows at 2 above
    // show, but going from 5 back to 4 is an error.
    const Bad bad[] = {
        {"1,one\nlater,two\n", "row 2: the time \"later\" is not a number"},
        {"1,one\n,two\n", "row 2: the time \"\" is not a number"},
        {"5,one\n4,two\n", "row 2: the time is earlier than the row before"},
        {"no comma here\n", "row 1: no comma after the time"},
        {"1,\"open quote\n", "row 1: the quoted text is not closed"},
        {"-1,early\n", "row 1: the time is negative"},
    };
    for (const Bad& b : bad) {
        // Each case starts from a copy holding the four good rows. Several sources fail only at
        // their second row, so a parser that stored rows as it went would show up in the count
        // below.
        Data::SubtitleDatabase keep = db;
        keep.textCSV = b.csv;
        try {
            keep.ParseRows("launch/Subtitles.csv");
            ADD_FAILURE() << b.csv;
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(b.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(keep.m_allSubtitles.size(), 4u) << "nothing changed by a bad source";
    }
}

// The smallest concrete task. The clip methods belong to the abstract base and JoinClips is
// protected, so the tests reach it through OnSceneLoad, with no mission scene needed.
class PlainTask final : public Data::Task {
public:
    std::string_view Kind() const override { return "PlainTask"; }
    void OnSceneLoad() override { JoinClips(); }
    void OnInitialize() override {}
    void OnComplete() override {}
    bool Evaluate() override { return false; }
    void WriteOwn(engine::Json&) const override {}
};

// Reads the clip's name, so the clip must not be null.
Data::ClipRef Ref(const std::shared_ptr<engine::AudioClip>& clip) { return {clip->name(), clip}; }

TEST(TaskClips, LoadAndUnloadSkipClipsInOtherStates) {
    auto unloaded = engine::AudioClip::Silent("Unloaded", 0.5);
    // Unloaded by hand so that LoadAudioClips has something to change; the ASSERT ends the test if
    // this starting state cannot be reached.
    ASSERT_TRUE(unloaded->UnloadAudioData());
    auto loaded = engine::AudioClip::Silent("Loaded", 0.5);
    auto loading = engine::AudioClip::Silent("Loading", 0.5);
    // Background loading has to be switched on before the reload. The clip then stays in the
    // Loading state until FinishBackgroundLoads, which gives the test a steady in-between state.
    loading->SetLoadInBackground(true);
    loading->UnloadAudioData();
    loading->LoadAudioData();
    ASSERT_EQ(loading->loadState(), engine::AudioDataLoadState::Loading);

    PlainTask task;
    task.m_onInitializedClip = Ref(unloaded);
    task.m_onCompleteClip = Ref(loading);
    task.m_extendedOnCompleteClips = {Ref(loaded)};
    task.LoadAudioClips();
    EXPECT_EQ(unloaded->loadState(), engine::AudioDataLoadState::Loaded);
    EXPECT_EQ(loading->loadState(), engine::AudioDataLoadState::Loading);

    task.UnloadAudioClips();
    EXPECT_EQ(unloaded->loadState(), engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(loaded->loadState(), engine::AudioDataLoadState::Unloaded);
    EXPECT_EQ(loading->loadState(), engine::AudioDataLoadState::Loading) << "a clip still loading is left alone";
    // Finishes the pending load. Ending in Loaded shows that the earlier unload call neither
    // cancelled it nor took effect later.
    engine::AudioClip::FinishBackgroundLoads();
    EXPECT_EQ(loading->loadState(), engine::AudioDataLoadState::Loaded);
}

// Takes one task through the outcomes of joining: null without a first clip, the same clip object
// when nothing is appended, and a combined clip of 1.0 + 0.5 = 1.5 seconds otherwise.
TEST(TaskClips, SceneLoadJoinsEachNarration) {
    auto intro = engine::AudioClip::Silent("Intro", 1.0);
    auto more = engine::AudioClip::Silent("More", 0.5);
    PlainTask task;
    task.OnSceneLoad();
    EXPECT_EQ(task.GetOnInitializedClipInternal(), nullptr) << "no first clip: none";
    task.m_onInitializedClip = Ref(intro);
    task.m_onCompleteClip = Ref(more);
    task.m_extendedInitializedClips = {Ref(more)};
    task.OnSceneLoad();
    ASSERT_NE(task.GetOnInitializedClipInternal(), nullptr);
    EXPECT_NEAR(task.GetOnInitializedClipInternal()->lengthSeconds(), 1.5, 1e-3);
    EXPECT_EQ(task.GetOnCompleteClipInternal(), more) << "no extended clips: the clip itself";
    // Holding this pointer keeps the earlier joined clip alive, so the new clip cannot reuse its
    // address and the inequality below proves that a new one was made.
    const auto first = task.GetOnInitializedClipInternal();
    task.UnloadAudioClips();  // as when the old scene ended, before a reload without hand-over
    task.OnSceneLoad();
    EXPECT_NE(task.GetOnInitializedClipInternal(), first) << "joined again at every scene load";
    ASSERT_NE(task.GetOnInitializedClipInternal(), nullptr) << "from reloaded samples";
    EXPECT_NEAR(task.GetOnInitializedClipInternal()->lengthSeconds(), 1.5, 1e-3) << "from reloaded samples";
}

}  // namespace
}  // namespace mission_test
