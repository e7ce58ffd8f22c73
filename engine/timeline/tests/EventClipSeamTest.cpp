// A timeline whose clips raise calls written as data: playback raises them, scrubbing never.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/events/PersistentEvent.h"
#include "engine/timeline/PlayableDirector.h"

namespace {

// Call target that writes each call it receives to a list, so one comparison checks which calls
// ran, in what order and with what argument.
struct Flash : engine::Component {
    std::vector<std::string> seen;
    void FlashSRBSep() { seen.push_back("flash"); }
    void Unlock(int trophy) { seen.push_back("trophy " + std::to_string(trophy)); }
};

class CallsBehaviour : public engine::PlayableBehaviour {
public:
    engine::PersistentEvent<> event;
    void OnBehaviourPlay(engine::Playable, const engine::FrameData& info) override {
        // Entering a clip through Evaluate also lands here, so without this test scrubbing would
        // raise the calls.
        if (info.evaluationType == engine::EvaluationType::Playback) event.Invoke();
    }
};

class CallsClip : public engine::PlayableAsset {
public:
    engine::PersistentEvent<> event;
    engine::Playable CreatePlayable(engine::PlayableGraph& graph, engine::Object& owner) const override {
        engine::Playable p = engine::ScriptPlayable<CallsBehaviour>::Create(graph);
        auto* b = p.GetBehaviour<CallsBehaviour>();
        // The behaviour gets its own copy of the event, and the raiser is set on that copy. The
        // clip is const here and keeps its event as it was read.
        b->event = event;
        b->event.SetRaiser(&owner);
        return p;
    }
};

class CallsTrack : public engine::TrackAsset {
public:
    std::shared_ptr<engine::PlayableAsset> ReadClipData(const engine::Json* data,
                                                        const engine::JsonPath& path) const override {
        auto clip = std::make_shared<CallsClip>();
        // A clip without data is valid and simply has no calls to raise.
        if (data == nullptr) return clip;
        // Runs before the read so that a misspelt member is an error and not a silently empty
        // clip.
        engine::CheckJsonMembers(*data, path, {"calls"});
        engine::ReadJsonMember(*data, "calls", clip->event, path);
        return clip;
    }
};

class EventClips : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration has to come before Parse, which looks up track kinds and calls by name and
        // refuses unknown ones.
        engine::RegisterTrackKind<CallsTrack>("test.calls");
        engine::Bindables::Register<Flash>("Test.LaunchController", "FlashSRBSep", &Flash::FlashSRBSep);
        // Data uses the registered operation name, which need not match the C++ method: this one
        // runs Unlock.
        engine::Bindables::Register<Flash>("Test.LaunchController", "TriggerLaunchAchievement", &Flash::Unlock);
        world.SetFrameDelta(0.25f);
    }
    engine::World world;
};

TEST_F(EventClips, PlaybackRaisesTheCallsOnceAndScrubbingNever) {
    auto& flash = world.CreateObject("Controller").AddComponent<Flash>();
    const auto asset = engine::TimelineAsset::Parse(R"({"duration": 6.0, "tracks": [{"kind": "test.calls", "clips": [
        {"start": 1.0, "duration": 2.0, "data": {"calls": [
            {"target": "Controller", "type": "Test.LaunchController", "operation": "FlashSRBSep"},
            {"target": "Missing", "type": "Test.LaunchController", "operation": "FlashSRBSep"},
            {"target": "Controller", "type": "Test.LaunchController", "operation": "TriggerLaunchAchievement",
             "argument": 3}]}}]}]})",
                                                    "launch.json");
    auto& d = world.CreateObject("Timeline").AddComponent<engine::PlayableDirector>();
    d.playOnAwake = false;
    d.SetPlayableAsset(asset);
    // The tour's way: paused, the time set and evaluated frame by frame across the clip.
    d.Play();
    d.Pause();
    // The clip spans 1.0 to 3.0, so these 17 steps cross both of its edges. Steps of 0.25 are
    // exact in binary, so t hits 1.0, 3.0 and 4.0 exactly.
    for (double t = 0.0; t <= 4.0; t += 0.25) {
        d.SetTime(t);
        d.Evaluate();
        world.RunFrame();
    }
    EXPECT_TRUE(flash.seen.empty());
    // Playback from the start raises the clip's calls once, in order, past the missing target.
    d.SetTime(0.0);
    d.Resume();
    // Twenty frames of 0.25 s cover about 5 s: past the clip's end at 3.0 but short of the 6.0
    // duration.
    world.RunFrames(20);
    EXPECT_EQ(flash.seen, (std::vector<std::string>{"flash", "trophy 3"}));
}

TEST_F(EventClips, AnUnregisteredCallFailsTheWholeTimeline) {
    try {
        // FlashSRBSep is registered without a parameter. The argument 1 makes the lookup ask for
        // an int version, which does not exist.
        engine::TimelineAsset::Parse(R"({"tracks": [{"kind": "test.calls", "clips": [{"data": {"calls": [
            {"target": "Controller", "type": "Test.LaunchController", "operation": "FlashSRBSep", "argument": 1}]}}]}]})",
                                     "launch.json");
        ADD_FAILURE() << "the timeline loaded";
    } catch (const engine::JsonError& e) {
        EXPECT_STREQ(e.what(),
                     "launch.json: at $.tracks[0].clips[0].data.calls[0]: Test.LaunchController has no bindable "
                     "FlashSRBSep(int)");
    }
}

}  // namespace
