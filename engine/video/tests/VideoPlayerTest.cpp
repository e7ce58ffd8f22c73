// The video player on files made by the test: frames in order into the texture, the sound track
// into the audio source, the end, looping, and the errors of files it cannot use.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/DataFolders.h"
#include "engine/render/Camera.h"
#include "engine/render/GLBackend.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/World.h"
#include "engine/video/VideoPlayer.h"
#include "engine/video/tests/VideoFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::VideoPlayer;

// Googletest builds a new fixture for each test, so errors and ends start out empty and zero. The
// audio system is declared after the world it refers to and is therefore destroyed before it.
struct VideoWorld : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("shuttle-video-" + std::to_string(::getpid()));
    fs::path streaming;
    engine::World world;
    engine::AudioSystem audio{world};
    VideoPlayer* player = nullptr;
    engine::AudioSource* sound = nullptr;
    std::vector<std::string> errors;
    int ends = 0;

    void SetUp() override {
        // The root has to be set first, because the streaming path is asked for right after it and
        // the folder is then created there.
        engine::DataFolders::SetAssetsRoot(root);
        streaming = engine::DataFolders::StreamingAssetsPath();
        fs::create_directories(streaming);
        engine::Object& screen = world.CreateObject("Screen");
        player = &screen.AddComponent<VideoPlayer>();
        sound = &screen.AddComponent<engine::AudioSource>();
        player->errorReceived.Add(engine::Delegate<VideoPlayer*, std::string>(
            [this](VideoPlayer*, std::string e) { errors.push_back(std::move(e)); }));
        player->loopPointReached.Add(engine::Delegate<VideoPlayer*>([this](VideoPlayer*) { ++ends; }));
    }
    // The assets root is set through a static call and outlives the fixture, so it is reset here
    // along with deleting the files.
    void TearDown() override {
        fs::remove_all(root);
        engine::DataFolders::SetAssetsRoot({});
    }
    // Sets the player up for a file in the streaming folder. Call it before Prepare or Play, since
    // a new URL drops what was prepared.
    void Point(const std::string& file, bool loop) {
        player->SetSource(engine::VideoSource::Url);
        player->SetUrl(streaming.generic_string() + "/" + file);
        player->SetLooping(loop);
        player->SetAudioOutputMode(engine::VideoAudioOutputMode::AudioSource);
        player->SetControlledAudioTrackCount(1);
        player->EnableAudioTrack(0, true);
        player->SetTargetAudioSource(0, sound);
    }
};

TEST_F(VideoWorld, ShowsEveryFrameInOrderThenEnds) {
    videotest::MakeVideo(streaming / "clip.mkv", 10, 10, true);
    Point("clip.mkv", false);
    player->Prepare();
    EXPECT_FALSE(player->isPrepared()) << "decoded on the worker, taken in at the next update";
    world.RunFrame();
    ASSERT_TRUE(player->isPrepared()) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(player->frameCount(), 10u);
    player->Play();
    // No world frame runs between Play and these checks, so for a prepared video the texture and
    // the sound must be there as soon as Play returns.
    ASSERT_NE(player->targetTexture, nullptr);
    EXPECT_EQ(player->targetTexture->width(), 16);
    ASSERT_TRUE(sound->isPlaying());
    // 10 frames at 10 fps make the fixture write 8000 samples at 8000 Hz, which is one second.
    EXPECT_NEAR(sound->clip()->length(), 1.0f, 0.01f);

    std::vector<int64_t> shown;
    std::vector<int> grey;
    // The limit of 120 keeps a player that never stops from hanging the test; the check after the
    // loop then fails.
    for (int i = 0; i < 120 && player->isPlaying(); ++i) {
        // One picture stays up for several world frames, so an entry is added only when the index
        // changes. The grey is read at the same moment and so belongs to that index.
        if (shown.empty() || shown.back() != player->frame()) {
            shown.push_back(player->frame());
            grey.push_back(player->targetTexture->GetPixel32(3, 2).r);
        }
        world.RunFrame();
    }
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ends, 1);
    ASSERT_EQ(shown.size(), 10u);
    // Frame 0 has luma 30, so (30 - 16) * 255 / 219 is about 16.3; frame 9 has 192 and gives about
    // 204.9. Neighbouring frames lie about 21 apart, so a tolerance of 3 cannot accept the wrong
    // picture.
    for (size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i], static_cast<int64_t>(i));
        // Limited-range grey to full range.
        const double expected = (videotest::FrameLuma(static_cast<int>(i)) - 16) * 255.0 / 219.0;
        EXPECT_NEAR(grey[i], expected, 3.0) << "frame " << i;
    }
    EXPECT_TRUE(errors.empty());
}

// Five frames at 10 fps last half a second, so three ends mean at least 1.5 seconds of video time.
// The file has no sound although Point sets an audio target, so playing must work without a track.
TEST_F(VideoWorld, LoopingGoesRoundAndPauseHolds) {
    videotest::MakeVideo(streaming / "loop.mkv", 5, 10, false);
    Point("loop.mkv", true);
    player->Play();  // prepares first
    world.RunFrames(2);
    ASSERT_TRUE(player->isPlaying());
    world.RunFrames(180);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_GE(ends, 3);
    player->Pause();
    // Read after Pause, so the 30 frames that follow must leave exactly this index in place.
    const int64_t at = player->frame();
    world.RunFrames(30);
    EXPECT_TRUE(player->isPaused());
    EXPECT_EQ(player->frame(), at);
    player->Play();
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(VideoWorld, FilesItCannotUseRaiseErrorsNamingThem) {
    {
        // The enclosing block closes the stream, which flushes the text to disk before the player
        // opens the file.
        std::ofstream junk(streaming / "junk.mkv");
        junk << "not a video at all";
    }
    struct Case {
        std::string url;
        std::string named;
    };
    // The cases are a file that does not exist, one that is no video, a path that begins with the
    // streaming folder but climbs out of it, and an absolute path elsewhere.
    const std::vector<Case> cases = {
        {streaming.generic_string() + "/missing.mkv", "missing.mkv"},
        {streaming.generic_string() + "/junk.mkv", "junk.mkv"},
        {streaming.generic_string() + "/../escape.mkv", "escape.mkv"},
        {"/etc/passwd", "/etc/passwd"},
    };
    for (const Case& c : cases) {
        // The same player serves all the cases, so clearing the list makes the count of one apply
        // to this URL alone.
        errors.clear();
        player->SetSource(engine::VideoSource::Url);
        player->SetUrl(c.url);
        player->Prepare();
        world.RunFrame();
        EXPECT_FALSE(player->isPrepared()) << c.url;
        ASSERT_EQ(errors.size(), 1u) << c.url;
        EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    }
}

TEST_F(VideoWorld, TheRendererShowsTheCurrentFrame) {
    std::string why;
    auto gl = engine::GLBackend::Create(&why);
    if (!gl) GTEST_SKIP() << why;
    // The render system takes ownership in the next line; this raw pointer stays usable for
    // reading the image back while render lives.
    engine::GLBackend* backend = gl.get();
    engine::RenderSystem render(world, std::move(gl));
    render.SetScreenSize(32, 32);
    engine::Object& cam = world.CreateObject("Cam");
    auto& camera = cam.AddComponent<engine::Camera>();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(1.0f);
    camera.SetClearFlags(engine::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor(engine::Color::black());

    videotest::MakeVideo(streaming / "screen.mkv", 10, 10, false);
    Point("screen.mkv", false);
    player->Play();
    world.RunFrames(36);  // 0.4 s in: frame 3
    ASSERT_TRUE(player->isPlaying());
    ASSERT_EQ(player->frame(), 3);

    auto quad = std::make_shared<engine::Mesh>("screen");
    quad->SetVertices(std::vector<engine::Vector3>{{-1, -1, 5}, {-1, 1, 5}, {1, -1, 5}, {1, 1, 5}});
    // Both triangles share the edge from 1 to 2 and have the same winding, so culling treats them
    // alike.
    ASSERT_TRUE(quad->SetTriangles(std::vector<int32_t>{0, 1, 2, 2, 1, 3}));
    ASSERT_TRUE(quad->SetUVs(0, std::vector<engine::Vector2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
    auto mat = std::make_shared<engine::Material>("Unlit/Texture");
    // The player makes its texture at the first prepared frame, so the material can only be given
    // it after playback has begun.
    mat->SetMainTexture(player->targetTexture);
    engine::Object& screenQuad = world.CreateObject("Quad");
    screenQuad.AddComponent<engine::MeshFilter>().SetSharedMesh(quad);
    screenQuad.AddComponent<engine::MeshRenderer>().SetSharedMaterial(mat);
    world.RunFrame();

    const engine::Texture2D& img = backend->lastScreenImage();
    // The world frame just run may have moved the video on, so the index is read again. Frame 3
    // would give (84 - 16) * 255 / 219, about 79, well away from the black background.
    const double expected = (videotest::FrameLuma(static_cast<int>(player->frame())) - 16) * 255.0 / 219.0;
    EXPECT_NEAR(img.GetPixel32(16, 16).r, expected, 4.0);
    EXPECT_NEAR(img.GetPixel32(16, 16).g, expected, 4.0);
}

}  // namespace
