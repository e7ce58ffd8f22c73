// Replay files: the JSON form, gzip at each level, what is refused, and the file writer.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "landing/data/SerializableReplay.h"

namespace {

namespace fs = std::filesystem;
using KORV::Replay;

// Builds a record whose values differ from the defaults nearly everywhere, so that a member lost
// on the way to the file or back shows up. The same frame count always gives the same record.
SerializableReplay SampleRecord(int frames) {
    SerializableReplay r;
    r.approachData.SceneryName = "WhiteSandsSpaceHarbor Night";
    r.approachData.RunwayIndex = 1;
    r.approachData.HacSide = KORV::ApproachPreset::HAC_SIDE::RIGHT;
    r.approachData.FlightdeckPanelLayout = KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN;
    r.approachData.HacTurnAngle = 287.5f;
    r.approachData.VisualizeApproachCorridor = true;
    r.approachData.Wind = {200.0f, 12.25f, 8.0f, 0.6f};
    r.approachData.AutoPilotConfig.DeployChute = KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::LATE_DEPLOY;
    r.approachData.AutoPilotConfig.Speedbrake = false;
    r.replayMetadata = {81.3f, 70.1f, 84.0f, 1e9f};
    for (int i = 0; i < frames; ++i) {
        Replay::ReplayFrame f;
        // The offset keeps even the first frame away from zero: frame 0 is at 0.0333 and frame 2
        // at about 0.2333. Most of the other values move with t, so neighbouring frames differ.
        const float t = 0.1f * static_cast<float>(i) + 0.0333f;
        f.time = t;
        f.wind = {std::sin(t), -3.5f, 120.0f + t};
        f.hudConfig.pitch = -12.5f + t;
        f.hudConfig.roll = 3.25f * t;
        f.pfdConfig.Heading = 170.0f + t;
        f.vehicleConfig.LeftElevonDeflection = -4.0f + t;
        f.vehicleConfig.VehiclePosition = {1000.0f * t, 3000.0f - t, -2.5f};
        f.vehicleConfig.VehicleRotation = engine::Quaternion::Euler({-10.0f, 170.0f + t, 2.0f});
        f.vehicleConfig.VehicleVelocity = {1.5f, -60.0f, 140.0f};
        f.vehicleConfig.Airspeed = 150.0f - t;
        f.vehicleConfig.VehicleAngularVelocity = {0.01f * t, 0.0f, -0.02f};
        // Odd frames carry one action and even frames none, so both an empty and a filled list are
        // written. The wheel index is 1 for frame 1, 0 for frame 3 and 2 for frame 5.
        if (i % 2 == 1) {
            KORV::UniversalWheelLandingGear::ParticleAction a;
            a.type = KORV::UniversalWheelLandingGear::ParticleAction::Type::DRAG;
            a.wheelDataIndex = i % 3;
            a.value = {0.5f, 1.0f, -2.0f, 0.0f};
            f.particleActions.push_back(a);
        }
        f.wingtipData.leftAoa = 7.0f + t;
        f.wingtipData.rightAirflow = {0.0f, -1.0f, 100.0f};
        r.replayData.push_back(f);
    }
    return r;
}

// Equal records have equal JSON forms (every member reaches the file).
void ExpectSameRecord(const SerializableReplay& a, const SerializableReplay& b) {
    EXPECT_EQ(engine::ToJson(a.approachData), engine::ToJson(b.approachData));
    EXPECT_EQ(a.replayMetadata, b.replayMetadata);
    // The sizes must match before the loop indexes both lists. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_EQ(a.replayData.size(), b.replayData.size());
    for (std::size_t i = 0; i < a.replayData.size(); ++i) {
        EXPECT_EQ(engine::ToJson(a.replayData[i]), engine::ToJson(b.replayData[i])) << "frame " << i;
        // Compared directly as well, so that for the vehicle's pose the result does not rest on
        // the JSON form alone.
        EXPECT_EQ(a.replayData[i].vehicleConfig, b.replayData[i].vehicleConfig) << "frame " << i;
    }
}

// Gives the message of the refusal, or an empty string if the text was accepted. An empty result
// then fails the caller's search for the expected place. Exceptions outside the DataError family
// are not caught and fail the test themselves.
std::string ErrorOf(std::string_view text) {
    try {
        SerializableReplay::DeserializeFromJson(text);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    return "";
}

TEST(SerializableReplay, JsonFormHasTheMembersInDeclarationOrderAndReadsBack) {
    const SerializableReplay record = SampleRecord(3);
    const std::string text = record.SerializeToJson();
    // rfind with start position 0 can match only at the very beginning, so this is a test for a
    // prefix. The order of the members is part of what is checked, and enumerations appear as
    // numbers.
    EXPECT_EQ(text.rfind(R"({"approachData":{"SceneryName":"WhiteSandsSpaceHarbor Night","RunwayIndex":1,)"
                         R"("HacSide":1,"FlightdeckPanelLayout":1,"HacTurnAngle":287.5,)"
                         R"("VisualizeApproachCorridor":true,"Wind":{"Direction":200.0,"Speed":12.25,)",
                         0),
              0u)
        << text.substr(0, 200);
    const engine::Json j = engine::ParseJson(text);
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    // This order is not alphabetical, as replayData would then come before replayMetadata. It
    // holds only while the parsed document keeps its keys in the order of the text.
    EXPECT_EQ(keys, (std::vector<std::string>{"approachData", "replayMetadata", "replayData"}));
    EXPECT_EQ(j["approachData"]["AutoPilotConfig"]["DeployChute"], 2);
    // A rotation is written with its four components, not as three angles.
    EXPECT_EQ(j["replayData"][0]["vehicleConfig"]["VehicleRotation"].size(), 4u);
    EXPECT_EQ(text.find('\n'), std::string::npos) << "compact text";

    ExpectSameRecord(SerializableReplay::DeserializeFromJson(text), record);
}

TEST(SerializableReplay, EveryCompressionLevelReadsBackTheSameRecord) {
    const SerializableReplay record = SampleRecord(40);
    const std::string text = record.SerializeToJson();
    std::vector<std::size_t> sizes;
    for (const CompressionLevel level : {CompressionLevel::NoCompression, CompressionLevel::Fastest,
                                         CompressionLevel::Optimal, CompressionLevel::SmallestSize}) {
        SCOPED_TRACE(ZlibLevel(level));
        const std::vector<std::uint8_t> bytes = record.SerializeToGZippedJson(level);
        // A gzip stream has a header of at least 10 bytes and a trailer of 8, so nothing valid is
        // shorter than 18.
        ASSERT_GE(bytes.size(), 18u);
        // The two bytes that identify a gzip stream.
        EXPECT_EQ(bytes[0], 0x1f);
        EXPECT_EQ(bytes[1], 0x8b);
        // The inflated text must be the same at each level; the level may change only the size.
        EXPECT_EQ(engine::GzipDecompressToString(bytes), text);
        ExpectSameRecord(SerializableReplay::DeserializeFromGZippedJson(bytes), record);
        sizes.push_back(bytes.size());
    }
    // The sizes are in the order of the loop, so index 0 is NoCompression, 1 is Fastest and 2 is
    // Optimal. Stored data is larger than the text because the gzip framing is added to it.
    EXPECT_GT(sizes[0], text.size()) << "level 0 stores";
    // Loose bounds, so that another zlib build does not break the test: with 4000 bytes at
    // Fastest, Optimal has to stay below 5000. It must also be under a quarter of the stored size.
    EXPECT_LT(sizes[2], sizes[1] + sizes[1] / 4);
    EXPECT_LT(sizes[2], sizes[0] / 4);
    EXPECT_EQ(ZlibLevel(CompressionLevel::Optimal), 6);
    EXPECT_EQ(ZlibLevel(CompressionLevel::Fastest), 1);
    EXPECT_EQ(ZlibLevel(CompressionLevel::NoCompression), 0);
    EXPECT_EQ(ZlibLevel(CompressionLevel::SmallestSize), 9);
}

TEST(SerializableReplay, NoFramesIsAnEmptyArray) {
    const SerializableReplay record = SampleRecord(0);
    const std::string text = record.SerializeToJson();
    // An empty list is written out as an empty array, neither left out nor null.
    EXPECT_NE(text.find(R"("replayData":[])"), std::string::npos);
    const auto back =
        SerializableReplay::DeserializeFromGZippedJson(record.SerializeToGZippedJson(CompressionLevel::Optimal));
    EXPECT_TRUE(back.replayData.empty());
    ExpectSameRecord(back, record);
}

TEST(SerializableReplay, MissingMembersKeepTheirEmptyValues) {
    const SerializableReplay empty;
    // An empty object is a valid replay: the result equals a default record with no frames.
    ExpectSameRecord(SerializableReplay::DeserializeFromJson("{}"), empty);

    // A file without approach data, wind members left out, frames with only some members.
    const auto r = SerializableReplay::DeserializeFromJson(
        R"({"approachData":{"SceneryName":"KennedySpaceCenter Day","Wind":{"Speed":3.5},)"
        R"("AutoPilotConfig":{"ArmChute":false}},"replayMetadata":{"TouchdownTime":12.5},)"
        R"("replayData":[{"time":1.0},{"time":2.0,"vehicleConfig":{"Airspeed":99.0}}]})");
    EXPECT_EQ(r.approachData.SceneryName, "KennedySpaceCenter Day");
    EXPECT_EQ(r.approachData.Wind.Speed, 3.5f);
    // Members are filled in one by one at each depth. The text gives this wind a speed only, and
    // its direction stays at the default.
    EXPECT_EQ(r.approachData.Wind.Direction, 0.0f);
    EXPECT_FALSE(r.approachData.AutoPilotConfig.ArmChute);
    EXPECT_TRUE(r.approachData.AutoPilotConfig.ArmGear);
    EXPECT_EQ(r.replayMetadata.TouchdownTime, 12.5f);
    // The default here is 1e9 and not zero, so a reader that cleared missing members would fail.
    EXPECT_EQ(r.replayMetadata.GearDeploymentTime, 1e9f);
    ASSERT_EQ(r.replayData.size(), 2u);
    EXPECT_EQ(r.replayData[1].time, 2.0f);
    EXPECT_EQ(r.replayData[1].vehicleConfig.Airspeed, 99.0f);
    // A pose without a rotation gets the default quaternion, even though another member of the
    // same vehicleConfig was given.
    EXPECT_EQ(r.replayData[1].vehicleConfig.VehicleRotation, engine::Quaternion());

    const SerializableReplay shaped =
        SerializableReplay::DeserializeFromJson(R"({"replayMetadata":{"TouchdownTime":1.0},"replayData":[]})");
    EXPECT_EQ(shaped.approachData.SceneryName, "");
}

TEST(SerializableReplay, BadTextIsRefusedNamingThePlace) {
    struct Case {
        const char* name;
        std::string text;
        // Usually the path of the offending member, with the frame's index where there is one, so
        // that a bad file can be traced to one value.
        std::string expected;  // in the message
    };
    // A null stands for a number that JSON cannot hold, and it is refused for the frame time,
    // position, rotation and both velocities. The value 1e300 fits a double but is beyond the
    // float range of about 3.4e38.
    const std::vector<Case> cases = {
        {"not JSON", "{\"approachData\":", "replay"},
        {"not an object", "[1,2]", "an object"},
        {"frames not an array", R"({"replayData":{}})", "replayData"},
        {"wrong type", R"({"approachData":{"Wind":{"Gust":"strong"}}})", "approachData.Wind.Gust"},
        {"enumeration out of range", R"({"approachData":{"HacSide":2}})", "approachData.HacSide"},
        {"int with a fraction", R"({"approachData":{"RunwayIndex":1.5}})", "approachData.RunwayIndex"},
        {"NaN position", R"({"replayData":[{"time":0.5},{"vehicleConfig":{"VehiclePosition":{"x":null}}}]})",
         "replayData[1].vehicleConfig.VehiclePosition"},
        {"NaN rotation", R"({"replayData":[{"vehicleConfig":{"VehicleRotation":{"w":null}}}]})",
         "replayData[0].vehicleConfig.VehicleRotation"},
        {"NaN time", R"({"replayData":[{"time":null}]})", "replayData[0].time"},
        {"NaN velocity", R"({"replayData":[{"vehicleConfig":{"VehicleVelocity":{"z":null}}}]})", "VehicleVelocity"},
        {"NaN angular velocity", R"({"replayData":[{"vehicleConfig":{"VehicleAngularVelocity":{"y":null}}}]})",
         "VehicleAngularVelocity"},
        {"number too large", R"({"replayData":[{"time":1e300}]})", "replayData[0].time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = ErrorOf(c.text);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }

    // A NaN pose written by the writer (as null) is refused by the reader.
    SerializableReplay record = SampleRecord(2);
    record.replayData[1].vehicleConfig.VehicleRotation.x = std::numeric_limits<float>::quiet_NaN();
    // Writing does not throw on a NaN. The refusal comes on reading, so a record with a bad pose
    // can be saved but not loaded again.
    EXPECT_THROW(
        SerializableReplay::DeserializeFromGZippedJson(record.SerializeToGZippedJson(CompressionLevel::Fastest)),
        engine::JsonError);
    // Built afresh so that the NaN above is gone and the infinity is the only thing left to
    // refuse. It sits in a velocity this time and goes through plain JSON without gzip.
    record = SampleRecord(2);
    record.replayData[0].vehicleConfig.VehicleVelocity.y = std::numeric_limits<float>::infinity();
    EXPECT_THROW(SerializableReplay::DeserializeFromJson(record.SerializeToJson()), engine::JsonError);
}

TEST(SerializableReplay, BadBytesAreRefused) {
    const std::vector<std::uint8_t> good = SampleRecord(5).SerializeToGZippedJson(CompressionLevel::Optimal);
    const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'g', 'z', 'i', 'p'};
    // The first half keeps a valid gzip header, so the error has to come from the stream ending
    // early and not from the first bytes.
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    const std::vector<std::uint8_t> empty;
    // Inflates past the cap: 64 MiB of blanks after the record's text.
    std::string huge = SampleRecord(1).SerializeToJson();
    // Blanks after the closing brace are valid JSON, so only the size can be the reason for a
    // refusal. The total is over the cap by the length of the record's text.
    huge.append(SerializableReplay::MaxInflatedSize, ' ');
    // A long run of blanks shrinks to very little, so a limit on the compressed bytes would not
    // catch this input. The inflated size is what has to be limited.
    const std::vector<std::uint8_t> oversized = engine::GzipCompress(huge, 1);
    // Plain JSON is not a gzip stream.
    const std::string plain = SampleRecord(1).SerializeToJson();
    const std::vector<std::uint8_t> text(plain.begin(), plain.end());

    for (const auto* bytes : {&garbage, &truncated, &empty, &oversized, &text}) {
        EXPECT_THROW(SerializableReplay::DeserializeFromGZippedJson(*bytes), engine::DataError);
    }
    // Just under the cap is fine.
    huge.resize(SerializableReplay::MaxInflatedSize);
    // The resize cut blanks off the end and left exactly MaxInflatedSize characters with the
    // record intact in front. A text as long as the cap is therefore still accepted.
    EXPECT_EQ(SerializableReplay::DeserializeFromGZippedJson(engine::GzipCompress(huge, 1)).replayData.size(), 1u);
}

TEST(SerializableReplay, WriteReplayFileTakesOnlyANameInsideItsFolder) {
    // The process id keeps test runs at the same time apart. The extra Replays level means that
    // "../escape.gz" would land in a folder that belongs to this test, where it can be looked for
    // and cleaned up.
    const fs::path folder =
        fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "-replay-file-test") / "Replays";
    fs::remove_all(folder.parent_path());
    const SerializableReplay record = SampleRecord(4);

    // Neither Replays nor its parent exists at this point, so the writer has to create the folders
    // itself.
    const fs::path written = WriteReplayFile(folder, "Landing 1.gz", record);
    EXPECT_EQ(written, folder / "Landing 1.gz");
    ExpectSameRecord(SerializableReplay::DeserializeFromGZippedJson(engine::ReadFileBytes(written)), record);

    const auto before = engine::ReadFileBytes(written);
    // An empty name, the two names that mean a folder, and names with a separator are all refused.
    // An absolute name matters because joining it to a path with the / operator would discard the
    // folder. The backslash is refused too, although it is an ordinary character in a Linux file
    // name.
    for (const char* name : {"", ".", "..", "../escape.gz", "sub/inner.gz", "/tmp/absolute.gz", "back\\slash"}) {
        SCOPED_TRACE(name);
        // The record has one frame where the file has four, so a write that got through to the
        // existing file would change its bytes.
        EXPECT_THROW(WriteReplayFile(folder, name, SampleRecord(1)), engine::DataError);
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // The listing must hold exactly one name, which rules out both a stray replay and a temporary
    // file from the write.
    EXPECT_EQ(names, std::vector<std::string>{"Landing 1.gz"}) << "nothing else written, no temporary left";
    EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.gz"));
    EXPECT_EQ(engine::ReadFileBytes(written), before);

    // Replacing a file at another level.
    WriteReplayFile(folder, "Landing 1.gz", SampleRecord(2), CompressionLevel::NoCompression);
    // Two frames instead of four show that the old content was replaced. The reader is not told
    // the level, as a gzip stream can be inflated without knowing it.
    EXPECT_EQ(SerializableReplay::DeserializeFromGZippedJson(engine::ReadFileBytes(written)).replayData.size(), 2u);
    fs::remove_all(folder.parent_path());
}

}  // namespace
