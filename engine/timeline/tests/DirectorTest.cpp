// The timeline player: when clips play, how the time moves, both wrap modes, values at edges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/timeline/tests/TimelineFixture.h"

namespace {

using engine::PlayableDirector;
using engine::PlayState;
using timeline_test::TheJournal;

class Director : public ::testing::Test {
protected:
    void SetUp() override {
        timeline_test::RegisterKinds();
        TheJournal() = {};
        world.SetFrameDelta(0.1f);
    }
    // A player on "Player" with one recording clip "ev" at [1, 3) of a 10 s timeline.
    PlayableDirector& MakePlayer(bool playOnAwake, const std::string& extraClip = "") {
        const std::string text = R"({"duration": 10.0, "tracks": [{"kind": "test.recording", "clips": [
            {"start": 1.0, "duration": 2.0, "data": {"label": "ev"}})" +
                                 extraClip + "]}]}";
        auto asset = engine::TimelineAsset::Parse(text, "t.json");
        engine::Object& o = world.CreateObject("Player");
        o.SetActive(false);
        auto& d = o.AddComponent<PlayableDirector>();
        d.playOnAwake = playOnAwake;
        d.SetPlayableAsset(asset);
        o.SetActive(true);
        return d;
    }
    engine::World world;
};

TEST_F(Director, AClipPlaysOnceInPlaybackAndNeverUnderEvaluateAScrubOrAJump) {
    PlayableDirector& d = MakePlayer(true);
    EXPECT_EQ(d.state(), PlayState::Playing);
    EXPECT_TRUE(d.graphValid());
    world.RunFrames(50);  // 0 .. 4.9 s: the clip is entered at 1.0 and left at 3.0
    EXPECT_EQ(TheJournal().plays, 1);
    EXPECT_EQ(TheJournal().pauses, 1);
    EXPECT_EQ(TheJournal().playbackFrames, 20);
    EXPECT_EQ(TheJournal().evaluateFrames, 0);
    EXPECT_EQ(TheJournal().lines[2], "play ev f11 playback");  // frame 1 shows 0.0, frame 11 shows 1.0

    // Scrubbing back through the clip while paused: frames are processed, nothing plays.
    d.Pause();
    TheJournal() = {};
    for (double t = 4.0; t >= 0.0; t -= 0.25) {
        d.SetTime(t);
        d.Evaluate();
        world.RunFrame();
    }
    EXPECT_EQ(TheJournal().plays, 0);
    EXPECT_EQ(TheJournal().evaluateFrames, 8);  // 2.75 down to 1.0
    EXPECT_EQ(TheJournal().playbackFrames, 0);

    // Playing on, a jump over the clip does not play it.
    d.SetTime(0.5);
    d.Resume();
    world.RunFrames(2);
    d.SetTime(3.5);
    world.RunFrames(10);
    EXPECT_EQ(TheJournal().plays, 0);
    EXPECT_NEAR(d.time(), 3.5 + 9 * 0.1, 1e-6);

    // A jump into the clip plays it on the next playback frame, once, and Pause / Resume inside
    // it does not play it again.
    d.SetTime(2.0);
    world.RunFrame();
    EXPECT_EQ(TheJournal().plays, 1);
    d.Pause();
    world.RunFrames(3);
    d.Resume();
    world.RunFrames(3);
    EXPECT_EQ(TheJournal().plays, 1);
    EXPECT_EQ(TheJournal().pauses, 0);
}

TEST_F(Director, PauseAndTimeScaleZeroHoldTheTimeAndEveryReaderSeesOneTimeAFrame) {
    struct Reader : engine::Component {
        PlayableDirector* d = nullptr;
        std::vector<double> seen;
        void Update() override { seen.push_back(d->time()); }
        void LateUpdate() override { seen.push_back(d->time()); }
    };
    PlayableDirector& d = MakePlayer(false);
    EXPECT_EQ(d.state(), PlayState::Paused);
    EXPECT_FALSE(d.graphValid());
    auto& r = world.CreateObject("Reader").AddComponent<Reader>();
    r.d = &d;
    d.Play();
    world.RunFrames(3);
    const std::vector<double> expected = {0.0, 0.0, 0.1, 0.1, 0.2, 0.2};
    ASSERT_EQ(r.seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(r.seen[i], expected[i], 1e-6) << i;
    d.Pause();
    world.RunFrames(5);
    EXPECT_NEAR(d.time(), 0.2, 1e-6);
    EXPECT_EQ(d.state(), PlayState::Paused);
    EXPECT_TRUE(d.graphValid());
    d.Resume();
    world.RunFrame();
    EXPECT_NEAR(d.time(), 0.2, 1e-6);  // the resumed frame shows the held time
    world.RunFrame();
    EXPECT_NEAR(d.time(), 0.3, 1e-6);
    engine::Time::SetTimeScale(0.0f);
    world.RunFrames(20);
    EXPECT_NEAR(d.time(), 0.3, 1e-6);
    EXPECT_EQ(d.state(), PlayState::Playing);
    engine::Time::SetTimeScale(2.0f);
    world.RunFrame();
    EXPECT_NEAR(d.time(), 0.5, 1e-6);
    engine::Time::SetTimeScale(1.0f);
    // Disabling the player holds its time too.
    d.SetEnabled(false);
    world.RunFrames(5);
    EXPECT_NEAR(d.time(), 0.5, 1e-6);
}

TEST_F(Director, WrapModesAtTheEnd) {
    struct Case {
        engine::DirectorWrapMode mode;
        PlayState state;
        double time;
        bool graph;
        bool flagActive;
    };
    const Case cases[] = {
        {engine::DirectorWrapMode::None, PlayState::Paused, 0.0, false, true},
        {engine::DirectorWrapMode::Hold, PlayState::Playing, 2.0, true, true},
    };
    for (const Case& c : cases) {
        engine::World w;
        w.SetFrameDelta(0.25f);
        TheJournal() = {};
        timeline_test::RegisterKinds();
        engine::Object& flag = w.CreateObject("Flag");
        auto asset = engine::TimelineAsset::Parse(R"({"duration": 2.0, "tracks": [
            {"kind": "activation", "object": "Flag", "clips": [{"start": 1.0, "duration": 1.0}]},
            {"kind": "test.recording", "clips": [{"start": 1.5, "duration": 0.5, "data": {"label": "last"}}]}]})");
        auto& d = w.CreateObject("Player").AddComponent<PlayableDirector>();
        d.extrapolationMode = c.mode;
        d.SetPlayableAsset(asset);
        d.Play();
        w.RunFrames(12);  // 0, 0.25, ... reaches 2.0 at frame 9
        EXPECT_EQ(d.state(), c.state);
        EXPECT_DOUBLE_EQ(d.time(), c.time);
        EXPECT_EQ(d.graphValid(), c.graph);
        EXPECT_EQ(flag.activeSelf(), c.flagActive);  // None leaves the last frame shown
        EXPECT_EQ(TheJournal().plays, 1);
        // None stopped the player: the clip's behaviour was told to pause. Hold keeps it playing.
        EXPECT_EQ(TheJournal().pauses, c.mode == engine::DirectorWrapMode::None ? 1 : 0);
        if (c.mode == engine::DirectorWrapMode::None) {
            d.Play();  // plays again from the start
            w.RunFrames(8);
            EXPECT_EQ(TheJournal().plays, 2);
        }
    }
}

TEST_F(Director, TrackValuesAtClipEdges) {
    engine::Object& flag = world.CreateObject("Flag");
    engine::Object& rig = world.CreateObject("Rig");
    engine::Object& cam = world.CreateObject("Camera", &rig.transform());
    cam.transform().SetLocalPosition({7.0f, 7.0f, 7.0f});
    auto asset = engine::TimelineAsset::Parse(R"({"duration": 8.0, "tracks": [
        {"kind": "activation", "object": "Flag", "clips": [{"start": 1.0, "duration": 1.0},
                                                          {"start": 6.0, "duration": 2.0}]},
        {"kind": "transform", "object": "Rig/Camera", "clips": [
            {"start": 2.0, "duration": 2.0, "data": {"position": {"y": {"keys": [
                {"time": 0.0, "value": 0.0, "inTangent": 1.0, "outTangent": 1.0},
                {"time": 2.0, "value": 2.0, "inTangent": 1.0, "outTangent": 1.0}]}},
                "scale": {"x": {"keys": [{"time": 0.0, "value": 3.0}]}}}},
            {"start": 5.0, "duration": 1.0, "data": {"euler": {"z": {"keys": [
                {"time": 0.0, "value": 10.0, "inTangent": 20.0, "outTangent": 20.0},
                {"time": 1.0, "value": 30.0, "inTangent": 20.0, "outTangent": 20.0}]}}}}]}]})");
    auto& d = world.CreateObject("Player").AddComponent<PlayableDirector>();
    d.playOnAwake = false;
    d.SetPlayableAsset(asset);
    struct Case {
        double time;
        bool flag;
        float y;
        float sx;
        float rz;
    };
    // Before the first transform clip nothing is written (7, scale 1); the start of a clip is
    // inside it, its end is not; between clips the last one's end holds; the timeline's end is
    // inside a clip that reaches it.
    const Case cases[] = {
        {0.0, false, 7.0f, 1.0f, 0.0f},  {0.999, false, 7.0f, 1.0f, 0.0f}, {1.0, true, 7.0f, 1.0f, 0.0f},
        {1.999, true, 7.0f, 1.0f, 0.0f}, {2.0, false, 0.0f, 3.0f, 0.0f},   {3.0, false, 1.0f, 3.0f, 0.0f},
        {4.0, false, 2.0f, 3.0f, 0.0f},  {4.5, false, 2.0f, 3.0f, 0.0f},   {5.0, false, 2.0f, 3.0f, 10.0f},
        {5.5, false, 2.0f, 3.0f, 20.0f}, {6.0, true, 2.0f, 3.0f, 30.0f},   {8.0, true, 2.0f, 3.0f, 30.0f},
        {3.0, false, 1.0f, 3.0f, 30.0f},  // back into the first clip: only what it drives changes
    };
    for (const Case& c : cases) {
        d.SetTime(c.time);
        d.Evaluate();
        const auto& t = cam.transform();
        EXPECT_EQ(flag.activeSelf(), c.flag) << c.time;
        EXPECT_NEAR(t.localPosition().y, c.y, 1e-4) << c.time;
        EXPECT_FLOAT_EQ(t.localPosition().x, 7.0f) << c.time;
        EXPECT_NEAR(t.localScale().x, c.sx, 1e-5) << c.time;
        EXPECT_NEAR(t.localEulerAngles().z, c.rz, 1e-3) << c.time;
    }
    // Times outside the timeline are clamped; a time that is not finite is refused.
    engine::LogCapture log;
    d.SetTime(-3.0);
    EXPECT_EQ(d.time(), 0.0);
    d.SetTime(99.0);
    EXPECT_EQ(d.time(), 8.0);
    d.SetTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(d.time(), 8.0);
    EXPECT_EQ(log.Count("not finite"), 1);
}

TEST_F(Director, CustomKindsGetTheHooksAndAMissingBoundObjectMutesItsTrackOnce) {
    auto asset = engine::TimelineAsset::Parse(R"({"tracks": [
        {"kind": "test.recording", "clips": [{"start": 0.0, "duration": 1.0, "data": {"label": "a"}},
                                             {"start": 1.0, "duration": 1.0}]},
        {"kind": "activation", "object": "Nowhere", "clips": [{"start": 0.0, "duration": 1.0}]},
        {"kind": "activation", "object": "Flag", "muted": true, "clips": [{"start": 0.0, "duration": 1.0}]}]})");
    EXPECT_DOUBLE_EQ(asset->duration(), 2.0);  // the last clip's end
    engine::Object& flag = world.CreateObject("Flag");
    engine::LogCapture log;
    auto& d = world.CreateObject("Owner").AddComponent<PlayableDirector>();
    d.SetPlayableAsset(asset);
    d.Evaluate();
    const auto* track = dynamic_cast<const timeline_test::RecordingTrack*>(asset->GetTracks()[0].get());
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->lastInputCount, 2);
    EXPECT_EQ(track->GetClips()[0].displayName, "a");
    EXPECT_EQ(TheJournal().lines[0], "mixer made for Owner");
    EXPECT_EQ(TheJournal().lines[1], "clip made for Owner");
    EXPECT_TRUE(d.GetClipPlayable(0, 0).IsValid());
    EXPECT_TRUE(d.GetClipPlayable(0, 1).IsNull());  // an empty playable is allowed
    EXPECT_EQ(d.GetTrackMixer(0).GetInputCount(), 2);
    EXPECT_TRUE(d.GetTrackMixer(1).IsNull());
    EXPECT_TRUE(flag.activeSelf());  // the muted track leaves it alone
    d.Stop();
    d.Play();  // built again: no second warning
    world.RunFrames(3);
    EXPECT_EQ(log.Count("is muted: no object \"Nowhere\""), 1);
    EXPECT_EQ(track->mixers, 2);
}

TEST_F(Director, ABehaviourThatStopsItsPlayerEndsTheFrameSafely) {
    PlayableDirector& d =
        MakePlayer(true, R"(, {"start": 1.0, "duration": 2.0, "data": {"label": "stop", "stopOwner": true}})");
    world.RunFrames(15);
    EXPECT_EQ(d.state(), PlayState::Paused);
    EXPECT_FALSE(d.graphValid());
    EXPECT_EQ(d.time(), 0.0);
    EXPECT_EQ(TheJournal().plays, 2);   // both clips at 1.0 began to play
    EXPECT_EQ(TheJournal().pauses, 2);  // and were paused by the stop
    // A changed asset stops the player; a destroyed one is left behind cleanly.
    d.Play();
    world.RunFrames(2);
    d.SetPlayableAsset(nullptr);
    EXPECT_FALSE(d.graphValid());
    engine::LogCapture log;
    d.Play();
    EXPECT_EQ(log.Count("no timeline to play"), 1);
    engine::Destroy(d.object());
    world.RunFrames(2);
}

}  // namespace
