// The video scene's components on a file made by the test: EndEvent once at the end, never when
// looping, an error naming a file that cannot be prepared, and the pause pair.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/runtime/World.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/tests/VideoFixture.h"
#include "input/VideoControls.h"

namespace {

namespace fs = std::filesystem;

struct VideoScene : ::testing::Test {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    fs::path root = fs::temp_directory_path() / ("shuttle-videoscene-" + std::to_string(::getpid()));
    engine::World world;
    engine::AudioSystem audio{world};
    engine::VideoPlayer* player = nullptr;
    int ends = 0;

    void SetUp() override {
        // The streaming assets path is derived from this root, so it must be set before the folder
        // and the clip are made.
        engine::DataFolders::SetAssetsRoot(root);
        fs::create_directories(engine::DataFolders::StreamingAssetsPath());
        videotest::MakeVideo(engine::DataFolders::StreamingAssetsPath() / "intro.mkv", 10, 10, true);
        engine::Object& screen = world.CreateObject("Screen");
        player = &screen.AddComponent<engine::VideoPlayer>();
        screen.AddComponent<engine::AudioSource>();
    }
    void TearDown() override {
        // The files go first, then the root is set back to empty, because it is static and would
        // otherwise still point at the deleted folder in later tests.
        fs::remove_all(root);
        engine::DataFolders::SetAssetsRoot({});
    }
    // The fields are filled in before the next frame runs, and the control then starts the clip by
    // itself. Every control made here adds to the same `ends` counter.
    VideoPlayControl& Control(const std::string& file) {
        engine::Object& o = world.CreateObject("Video");
        auto& c = o.AddComponent<VideoPlayControl>();
        c.videoPlayer = player;
        c.videoFileName = file;
        c.EndEvent.AddListener(engine::Delegate<>([this] { ++ends; }));
        return c;
    }
};

TEST_F(VideoScene, EndEventOnceAtTheEndAndTheSoundTrackOnTheSource) {
    Control("intro.mkv");
    world.RunFrames(3);
    EXPECT_TRUE(player->isPlaying());
    auto* sound = player->object().GetComponent<engine::AudioSource>();
    EXPECT_TRUE(sound->isPlaying()) << "the sound track plays over the player's source";
    // That makes 83 frames without an end; the next 20 reach 103 and must contain it. The 100
    // after that show it is not raised again.
    world.RunFrames(80);
    EXPECT_EQ(ends, 0);
    world.RunFrames(20);
    EXPECT_EQ(ends, 1);
    world.RunFrames(100);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoScene, LoopingNeverEndsAndAMissingFileLogsWithoutEnding) {
    auto& c = Control("intro.mkv");
    // Lets the control start its own clip first, so the looping call below replaces one already
    // under way.
    world.RunFrame();
    c.PlayStreamingClip("intro.mkv", true);
    // More than three times the clip's length, which the test above puts at 103 frames at most, so
    // a looping clip passes its end several times.
    world.RunFrames(400);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(ends, 0);

    engine::LogCapture log;
    c.PlayStreamingClip("absent.mkv", false);
    world.RunFrames(30);
    EXPECT_TRUE(log.Contains("absent.mkv"));
    EXPECT_EQ(ends, 0) << "neither the failed clip nor the replaced ones end";
    EXPECT_FALSE(player->isPrepared());
}

TEST_F(VideoScene, FileSetsAndPauseResume) {
    auto& sets = world.CreateObject("Sets").AddComponent<VideoFileSets>();
    sets.videoPlayer = player;
    sets.videoFileName = "intro.mkv";
    world.RunFrame();
    EXPECT_EQ(player->url(), engine::DataFolders::StreamingAssetsPath().generic_string() + "/intro.mkv");
    EXPECT_FALSE(player->isPlaying()) << "it only points the player";

    auto& pause = world.CreateObject("Pause").AddComponent<VideoPlayerControl>();
    engine::LogCapture log;
    // No player has been assigned yet: both calls must log and return instead of dereferencing
    // null, hence the count of two.
    pause.PauseVideo();
    pause.ResumeVideo();
    EXPECT_EQ(log.Count("Video player is null"), 2);
    pause.videoPlayer = player;
    // Started by hand, since the file setter only sets the address and pausing needs a clip that
    // plays.
    player->Play();
    world.RunFrames(3);
    pause.PauseVideo();
    EXPECT_TRUE(player->isPaused());
    pause.ResumeVideo();
    EXPECT_TRUE(player->isPlaying());
}

}  // namespace
