// Reading timelines: what loads and what is refused, naming the place.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/timeline/tests/TimelineFixture.h"

namespace {

// Gives the JsonError message, or an empty string when the text loads, so a case that wrongly
// loads fails its comparison. Other exception types pass through to the test.
std::string ErrorOf(const std::string& text) {
    try {
        engine::TimelineAsset::Parse(text, "launch.json");
    } catch (const engine::JsonError& e) {
        return e.what();
    }
    return "";
}

TEST(TimelineAsset, ReadsTracksClipsAndKindData) {
    // The third track below uses the kind registered here, so this must precede Parse.
    timeline_test::RegisterKinds();
    const auto a = engine::TimelineAsset::Parse(R"({"duration": 30.0, "tracks": [
        {"kind": "activation", "object": "A/B", "muted": true, "clips": [{"start": 0.5, "duration": 2.0, "displayName": "on"}]},
        {"kind": "transform", "object": "Cam", "clips": [{"start": 1.0, "duration": 1.0,
            "data": {"position": {"x": {"keys": [{"time": 0.0, "value": 4.0}]}}}}]},
        {"kind": "test.recording", "clips": []}]})");
    EXPECT_DOUBLE_EQ(a->duration(), 30.0);
    // An assertion that stops the test, because the lines below index the tracks.
    ASSERT_EQ(a->trackCount(), 3);
    const auto& t0 = *a->GetTracks()[0];
    EXPECT_EQ(t0.kind(), "activation");
    EXPECT_EQ(t0.boundObject(), "A/B");
    EXPECT_TRUE(t0.muted());
    // The end is derived from start plus duration: 0.5 + 2.0 = 2.5.
    EXPECT_DOUBLE_EQ(t0.GetClips()[0].end(), 2.5);
    EXPECT_EQ(t0.GetClips()[0].displayName, "on");
    // The cast shows that the track's kind decided which clip class was built from the data.
    const auto* clip = dynamic_cast<const engine::TransformClip*>(a->GetTracks()[1]->GetClips()[0].asset.get());
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->curves.position[0]);
    // Only x has keys in the data, so the curve at index 0 is set and the one for y stays empty.
    EXPECT_FALSE(clip->curves.position[1]);
    EXPECT_EQ(clip->curves.position[0]->Evaluate(0.0f), 4.0f);
    EXPECT_TRUE(dynamic_cast<timeline_test::RecordingTrack*>(a->GetTracks()[2].get()));
    EXPECT_TRUE(engine::IsTrackKind("transform"));
    // A kind name can be taken once; registering another class under it reports false.
    EXPECT_FALSE(engine::RegisterTrackKind<engine::ActivationTrack>("transform"));
}

TEST(TimelineAsset, BadInputIsALoadErrorNamingFileAndPlace) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Messages are compared in full, so both the path and the wording are fixed by this table.
    // Indices count from zero, as in clips[1] for the second clip. A null number is reported as
    // not finite. In the 1e308 case start and duration are each finite, but their sum of 2e308
    // exceeds the largest double, so the error names the clip and not one member.
    const Case cases[] = {
        {R"({"tracks": [{"kind": "actvation"}]})",
         "launch.json: at $.tracks[0].kind: unknown track kind \"actvation\""},
        {R"({"tracks": [{"object": "A"}]})", "launch.json: at $.tracks[0]: the track names no kind"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"start": -1.0, "duration": 1.0}]}]})",
         "launch.json: at $.tracks[0].clips[0].start: negative start"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"start": 0.0}, {"start": 1.0, "duration": -0.5}]}]})",
         "launch.json: at $.tracks[0].clips[1].duration: negative duration"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"start": null}]}]})",
         "launch.json: at $.tracks[0].clips[0].start: start must be finite"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"start": 1e308, "duration": 1e308}]}]})",
         "launch.json: at $.tracks[0].clips[0]: the clip's end is out of range"},
        {R"({"duration": -2.0})", "launch.json: at $.duration: negative duration"},
        {R"({"duration": 2.0, "track": []})", "launch.json: at $.track: unknown member"},
        {R"({"tracks": [{"kind": "activation", "mute": true}]})", "launch.json: at $.tracks[0].mute: unknown member"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"start": 0.0, "length": 1.0}]}]})",
         "launch.json: at $.tracks[0].clips[0].length: unknown member"},
        {R"({"tracks": [{"kind": "activation", "clips": [{"data": {"x": 1}}]}]})",
         "launch.json: at $.tracks[0].clips[0].data: a clip of a activation track carries no data"},
        {R"({"tracks": [{"kind": "transform", "clips": [{"data": {"rotation": {}}}]}]})",
         "launch.json: at $.tracks[0].clips[0].data.rotation: unknown member"},
        {R"({"tracks": [{"kind": "transform", "clips": [{"data": {"position": {"w": {}}}}]}]})",
         "launch.json: at $.tracks[0].clips[0].data.position.w: unknown member"},
        {R"({"tracks": [{"kind": "transform", "clips": [{"data": {"scale": {"x": {"keys": [{"time": 0.0, "val": 1.0}]}}}}]}]})",
         "launch.json: at $.tracks[0].clips[0].data.scale.x.keys[0].val: unknown member"},
        {R"({"tracks": [{"kind": "activation", "object": 3}]})",
         "launch.json: at $.tracks[0].object: expected a string, found an integer"},
        {R"({"tracks": {}})", "launch.json: at $.tracks: expected an array, found object"},
        {R"([])", "launch.json: at $: expected an object, found array"},
    };
    // The cases share this line, so the input text is printed to tell which one failed.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.text), c.error) << c.text;
    // For malformed JSON only the start of the message is checked, leaving the detail after it
    // free to change.
    EXPECT_NE(ErrorOf("{\"tracks\": [").find("launch.json: invalid JSON"), std::string::npos);
}

struct Cutscene {
    std::string name;
    engine::TimelineAsset timeline;
};
// A timeline is read, never written: the field list is declared without the writing hooks.
inline auto ShuttleJsonFields(engine::JsonTag<Cutscene>) {
    // This list makes Cutscene readable by ReadJson; the timeline member is read by the asset's
    // own rules.
    return engine::JsonFields(engine::Field("name", &Cutscene::name), engine::Field("timeline", &Cutscene::timeline));
}

TEST(TimelineAsset, AsAMemberOfARecordItIsReadStrictly) {
    // The unknown member "extra" is tolerated in the outer record, while the timeline inside stays
    // strict. With no duration given, the timeline takes its length from the clip: start 0 by
    // default plus 4.0.
    const auto c = engine::ReadJson<Cutscene>(
        R"({"name": "launch", "extra": 1, "timeline": {"tracks": [{"kind": "activation", "clips": [{"duration": 4.0}]}]}})");
    EXPECT_DOUBLE_EQ(c.timeline.duration(), 4.0);
    try {
        // The error path must run from the outer document, so it starts with $.timeline before the
        // track index.
        engine::ReadJson<Cutscene>(R"({"timeline": {"tracks": [{"kind": "activation", "clip": []}]}})", "c.json");
        ADD_FAILURE() << "an unknown member was accepted";
    } catch (const engine::JsonError& e) {
        EXPECT_STREQ(e.what(), "c.json: at $.timeline.tracks[0].clip: unknown member");
    }
}

TEST(TimelineAsset, LoadsFilesUnderASizeCap) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-timeline-asset-test");
    std::filesystem::create_directories(folder);
    const auto good = folder / "good.json";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load opens it.
    std::ofstream(good) << R"({"duration": 3.0})";
    EXPECT_DOUBLE_EQ(engine::TimelineAsset::Load(good)->duration(), 3.0);
    const auto big = folder / "big.json";
    {
        std::ofstream out(big);
        out << "{\"duration\": 1.0}";
        // Trailing spaces are legal JSON, so only the size can be the reason for refusal. The
        // padding alone equals the cap, and the 17 characters before it push the file over. The
        // enclosing block closes the stream before the file is loaded.
        out << std::string(engine::TimelineAsset::kMaxFileSize, ' ');
    }
    try {
        engine::TimelineAsset::Load(big);
        ADD_FAILURE() << "a file over the cap was read";
    } catch (const engine::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("big.json"), std::string::npos) << e.what();
    }
    // A file that can't be found raises the same error type as one that is too large.
    EXPECT_THROW(engine::TimelineAsset::Load(folder / "missing.json"), engine::DataError);
    std::filesystem::remove_all(folder);
}

}  // namespace
