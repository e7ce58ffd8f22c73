// Timed self-destruction, the keyboard pause, the log switch and the volume assembly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/AssembleTex3D.h"
#include "shell/DestroyGameObjectAfterTime.h"
#include "shell/GamePause.h"
#include "shell/Logger.h"

namespace {

using engine::Time;
using engine::World;

// Thirty frames stand for about a third of a second, so one frame is roughly 1/90 s. The first and
// last 30 frames add up to about 0.67 s of scaled time, past the 0.5 s delay, while the 90 frames
// between them run at scale zero and add nothing.
TEST(DestroyGameObjectAfterTime, DestroysItsObjectAfterScaledTime) {
    World world;
    engine::Object& doomed = world.CreateObject("Doomed");
    doomed.AddComponent<ZELT::Utility::DestroyGameObjectAfterTime>().time = 0.5f;
    engine::Handle<engine::Object> handle = &doomed;
    world.RunFrames(30);
    EXPECT_TRUE(handle) << "not yet after a third of a second";
    Time::SetTimeScale(0.0f);
    world.RunFrames(90);
    EXPECT_TRUE(handle) << "scaled time stands still";
    Time::SetTimeScale(1.0f);
    world.RunFrames(30);
    EXPECT_FALSE(handle);

    // Removed before its time: nothing is destroyed.
    engine::Object& spared = world.CreateObject("Spared");
    auto& timer = spared.AddComponent<ZELT::Utility::DestroyGameObjectAfterTime>();
    world.RunFrames(10);
    // Only the component goes, so the object must outlive the countdown it carried.
    world.Destroy(timer);
    world.RunFrames(300);
    EXPECT_FALSE(spared.IsDestroying());
}

TEST(GamePause, PKeyTogglesTimeScaleAndAudioPause) {
    World world;
    auto& pause = world.CreateObject("Pause").AddComponent<GamePause>();
    bool keyDown = false;
    // std::exchange returns the flag and clears it in one step, so a press is seen by a single
    // poll. A flag left set would toggle the pause again on the next frame.
    pause.pauseKeyDown = [&] { return std::exchange(keyDown, false); };
    engine::LogCapture log;

    keyDown = true;
    world.RunFrame();
    EXPECT_TRUE(pause.pause);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(engine::AudioListener::pause());
    EXPECT_TRUE(log.Contains("Paused State = 0 : True"));

    world.RunFrames(3);
    EXPECT_TRUE(pause.pause) << "one press, one toggle";
    keyDown = true;
    world.RunFrame();
    EXPECT_FALSE(pause.pause);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(log.Contains("Paused State = 1 : False"));
}

// Half a second of real time is about 45 frames, so 40 are too few and 50 are enough. A wait in
// scaled time could not end after the pause, when the scale is zero. Unlike the key, these calls
// leave the pause flag, the audio and the log alone.
TEST(GamePause, DelayedCallsSetOnlyTheTimeScaleAfterRealTime) {
    World world;
    auto& pause = world.CreateObject("Pause").AddComponent<GamePause>();
    engine::LogCapture log;
    pause.DelayPause(0.5f);
    world.RunFrames(40);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    world.RunFrames(10);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    pause.DelayResume(0.5f);
    world.RunFrames(50);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "real time goes on while paused";
    EXPECT_FALSE(pause.pause);
    EXPECT_FALSE(engine::AudioListener::pause());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Logger, SilencesTheLogWhenAsked) {
    World world;
    engine::Object& o = world.CreateObject("Logging");
    // Keeping the object inactive holds back the component's wake-up until the flag is set. On an
    // active object it would wake inside AddComponent and see the default instead.
    o.SetActive(false);
    o.AddComponent<Logger>().disableDebugLogs = true;
    o.SetActive(true);
    EXPECT_FALSE(engine::Log::Enabled());
    // A Logger with its default flag turns the log back on, so the last one to wake decides.
    world.CreateObject("Logging again").AddComponent<Logger>();
    EXPECT_TRUE(engine::Log::Enabled());
}

// With one colour throughout, bilinear sampling returns that colour at any position, so a voxel
// tells which slice it came from.
std::shared_ptr<engine::Texture2D> Solid(const std::string& name, engine::Color32 c, int size = 2) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    t->SetName(name);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel32(x, y, c);
    return t;
}

TEST(AssembleTex3D, LayersTakeSlicesSortedByNameWithTheSumAdvancedFirst) {
    World world;
    auto& assemble = world.CreateObject("Volume").AddComponent<ZELT::Utility::AssembleTex3D>();
    assemble.volumeWidth = 2;
    assemble.volumeHeight = 2;
    assemble.volumeDepth = 4;
    // Names out of order; red tells the slice apart.
    assemble.slices = {Solid("slice_2", {200, 0, 0, 255}), Solid("slice_0", {0, 0, 0, 255}),
                       Solid("slice_1", {100, 0, 0, 128})};
    assemble.AssembleTexture();
    ASSERT_NE(assemble._volumeBuffer, nullptr);
    const auto& v = *assemble._volumeBuffer;
    EXPECT_EQ(v.voxels.size(), 16u);
    EXPECT_EQ(assemble.slices[0]->name(), "slice_0") << "sorted in place";
    // n = 3, D = 4: the sum runs 0.5, 1, 1.5, 2 -> slices 0, 1, 1, 2.
    const int expectedRed[] = {0, 100, 100, 200};
    // The step is (3 - 1) / 4 = 0.5, and the sum is cut down to a whole index. Reading before
    // advancing would give 0, 0.5, 1, 1.5, hence slices 0, 0, 1, 1, and slice_2 would never
    // appear. Each layer fills 2 × 2 = 4 consecutive voxels.
    for (int z = 0; z < 4; ++z) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(v.voxels[z * 4 + i].r, expectedRed[z]) << "layer " << z;
    }
    EXPECT_EQ(v.voxels[4].a, 128);

    assemble.increaseVisiblity = true;
    assemble.AssembleTexture();
    EXPECT_EQ(assemble._volumeBuffer->voxels[4].a, 50) << "alpha × red: 128/255 × 100/255";
    // Red is 0 in slice_0, so its alpha of 255 drops to 0.
    EXPECT_EQ(assemble._volumeBuffer->voxels[0].a, 0);
}

TEST(AssembleTex3D, SamplesBilinearlyAndRefusesBadInput) {
    auto t = std::make_shared<engine::Texture2D>(2, 1);
    t->SetPixel32(0, 0, {0, 0, 0, 255});
    t->SetPixel32(1, 0, {255, 0, 0, 255});
    t->SetWrapMode(engine::TextureWrapMode::Clamp);
    using ZELT::Utility::AssembleTex3D;
    // The two pixel centres lie at u = 0.25 and 0.75, and u × 2 - 0.5 is the position in pixels.
    // For u = 0 that is -0.5, halfway between pixels -1 and 0: clamping reads pixel 0 twice and
    // gives 0, repeating reads red pixel 1 as well and gives 0.5.
    EXPECT_NEAR(AssembleTex3D::SampleBilinear(*t, 0.25f, 0.5f).r, 0.0f, 1e-6f) << "a pixel centre";
    EXPECT_NEAR(AssembleTex3D::SampleBilinear(*t, 0.5f, 0.5f).r, 0.5f, 1e-6f) << "between the centres";
    EXPECT_NEAR(AssembleTex3D::SampleBilinear(*t, 0.0f, 0.5f).r, 0.0f, 1e-6f) << "clamped at the edge";
    t->SetWrapMode(engine::TextureWrapMode::Repeat);
    EXPECT_NEAR(AssembleTex3D::SampleBilinear(*t, 0.0f, 0.5f).r, 0.5f, 1e-6f) << "wraps to the far pixel";

    World world;
    auto& assemble = world.CreateObject("Volume").AddComponent<AssembleTex3D>();
    engine::LogCapture log;
    assemble.AssembleTexture();
    EXPECT_TRUE(log.Contains("AssembleTex3D: no slices to assemble"));
    assemble.slices = {nullptr};
    assemble.AssembleTexture();
    EXPECT_TRUE(log.Contains("AssembleTex3D: a slice is missing"));
    assemble.slices = {t};
    assemble.volumeDepth = 0;
    assemble.AssembleTexture();
    EXPECT_TRUE(log.Contains("AssembleTex3D: the volume size must be at least 1 in each direction"));
    // A refused call logs and sets no buffer, so the pointer is still null after all three.
    EXPECT_EQ(assemble._volumeBuffer, nullptr);
}

}  // namespace
