#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/LandingRunner.h"
#include "engine/data/Files.h"
#include "engine/data/Gzip.h"
#include "engine/data/Json.h"
#include "landing/data/SerializableReplay.h"

TEST(LandingReplay, PlaybackReproducesTheFlightAndIsWritten) {
    // A folder of this run's own: test programs of other builds may run at the same time.
    std::string pattern = (std::filesystem::temp_directory_path() / "landing-replay-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path out = pattern;
    app::LandingOptions options;
    options.approach = app::ApproachKind::StraightIn;
    options.writeReplay = true;
    options.outputDir = out.string();
    options.quiet = true;
    const app::LandingResult result = app::FlyLanding(options, {});
    ASSERT_TRUE(result.finished);
    ASSERT_GT(result.replayFrames.size(), 100u);
    EXPECT_TRUE(result.replayReproduced);
    EXPECT_TRUE(result.replayError.empty()) << result.replayError;
    EXPECT_EQ(result.replayMetadata.TouchdownTime, result.touchdownTime);
    // One frame every 6 steps at 180 steps a second.
    EXPECT_NEAR(result.replayFrames[1].time - result.replayFrames[0].time, 6.0f / 180.0f, 1e-4f);
    // The wheels' touchdown effects are recorded into the frames after the touchdown only.
    std::size_t withEffects = 0;
    for (const KORV::Replay::ReplayFrame& f : result.replayFrames) {
        if (f.particleActions.empty()) continue;
        ++withEffects;
        EXPECT_GE(f.time, result.touchdownTime - 0.1f);
    }
    EXPECT_GT(withEffects, 10u);

    const engine::Json j =
        engine::ParseJson(engine::GzipDecompressToString(engine::ReadFileBytes(out / "replay.json.gz")));
    const auto frames = engine::FromJson<std::vector<KORV::Replay::ReplayFrame>>(j.at("replayData"));
    ASSERT_EQ(frames.size(), result.replayFrames.size());
    EXPECT_EQ(engine::ToJson(frames), engine::ToJson(result.replayFrames));
    EXPECT_EQ(engine::FromJson<KORV::Replay::ReplayMetadata>(j.at("replayMetadata")), result.replayMetadata);
    // The same file through the landing's replay reader: the approach flown comes with it.
    const SerializableReplay replay =
        SerializableReplay::DeserializeFromGZippedJson(engine::ReadFileBytes(out / "replay.json.gz"));
    EXPECT_EQ(replay.approachData.SceneryName, "KennedySpaceCenter Day");
    EXPECT_EQ(replay.approachData.HacTurnAngle, 0.0f);  // straight in
    EXPECT_TRUE(replay.approachData.AutoPilotConfig.FullAutoland);
    EXPECT_EQ(replay.replayMetadata, result.replayMetadata);
    EXPECT_EQ(engine::ToJson(replay.replayData), engine::ToJson(result.replayFrames));
    std::filesystem::remove_all(out);
}
