// Audio playback model: voices, one-shots, pause, listener pause, WAV clips,
// mixer parameters and the mix-down.
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// The prefix is part of the file name and therefore of the clip's name: tone.wav loads as
// shuttle_audio_tone.
std::filesystem::path TempFile(const std::string& name) {
    // A folder of this process's own, so that test programs running at once keep apart.
    const auto folder = std::filesystem::temp_directory_path() / ("shuttle_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder / ("shuttle_audio_" + name);
}

// A world with one source, one listener and a fixed frame length, shared by the playback, mixer
// and mix-down tests.
struct AudioScene {
    World world;
    // The member order matters: the system is made after the world it registers with and destroyed
    // before it, and the source needs the object declared above it.
    AudioSystem audio{world};
    Object& obj = world.CreateObject("Speaker");
    AudioSource& src = obj.AddComponent<AudioSource>();
    AudioScene() {
        // Tick mixes sources only while a listener is active, so the mix-down tests would record
        // silence without this one.
        world.CreateObject("Ears").AddComponent<AudioListener>();
        // A frame of exactly 1/100 s keeps the sums easy to read.
        world.SetFrameDelta(0.01f);
    }
    ~AudioScene() {
        // Pause and volume belong to the listener class and not to a scene, so a test that changed
        // them would otherwise affect the next one.
        AudioListener::SetPause(false);
        AudioListener::SetVolume(1.0f);
    }
    // Frames until the source stops playing (or the limit).
    int FramesUntilIdle(int limit = 10000) {
        // Counts the frame in which playback ends, so a 0.5 s clip gives 50. The result is -1 when
        // the limit is reached first.
        for (int i = 1; i <= limit; ++i) {
            world.RunFrame();
            if (!src.isPlaying()) return i;
        }
        return -1;
    }
};

// Plays length-only clips and counts frames until the source is idle, with and without a main clip
// under the one-shot.
TEST(AudioSource, OneShotsKeepTheSourcePlayingForTheirLengthTimesPitch) {
    struct Case {
        double mainSeconds;  // 0: no main clip
        double oneShotSeconds;
        float pitch;
        int expectedFrames;  // frames of 1/100 s until idle
    };
    // Frames are the longest voice's length divided by pitch, in steps of 0.01 s: 0.5 s at pitch 2
    // takes 25, and 0.6 s at pitch 0.5 takes 120.
    const Case cases[] = {
        {0.0, 0.5, 1.0f, 50}, {0.0, 0.5, 2.0f, 25},  {0.3, 0.5, 1.0f, 50},  // the longer voice decides
        {0.8, 0.5, 1.0f, 80}, {0.0, 0.6, 0.5f, 120},
    };
    for (const Case& c : cases) {
        AudioScene s;
        s.src.SetPitch(c.pitch);
        if (c.mainSeconds > 0) {
            s.src.SetClip(AudioClip::WithLength("main", c.mainSeconds));
            s.src.Play();
        }
        s.src.PlayOneShot(AudioClip::WithLength("shot", c.oneShotSeconds));
        EXPECT_TRUE(s.src.isPlaying());
        // The main clip and the one-shot are separate voices of one source.
        EXPECT_EQ(s.src.voiceCount(), c.mainSeconds > 0 ? 2 : 1);
        EXPECT_EQ(s.FramesUntilIdle(), c.expectedFrames)
            << "main " << c.mainSeconds << " one-shot " << c.oneShotSeconds << " pitch " << c.pitch;
    }
}

TEST(AudioSource, PlaybackUsesRealTimeNotScaledTime) {
    AudioScene s;
    s.src.SetClip(AudioClip::WithLength("call", 0.2));
    s.src.Play();
    // The scale is global, so it is put back below; the scene's destructor does not do it.
    Time::SetTimeScale(0.0f);  // the game is paused, sounds run on
    // 0.2 s in frames of 0.01 s, counted although scaled time stands still.
    EXPECT_EQ(s.FramesUntilIdle(), 20);
    Time::SetTimeScale(1.0f);
}

// One looping source is taken through each way of holding playback in turn, so every expected time
// builds on the steps before it.
TEST(AudioSource, PauseStopAndListenerPauseHoldPlayback) {
    AudioScene s;
    s.src.SetClip(AudioClip::WithLength("loop", 1.0));
    s.src.SetLoop(true);
    s.src.Play();
    s.world.RunFrames(30);
    EXPECT_NEAR(s.src.time(), 0.30f, 1e-5f);

    s.src.Pause();
    EXPECT_FALSE(s.src.isPlaying());
    s.world.RunFrames(10);
    // Ten frames have passed, yet the position is still the one at which Pause was called.
    EXPECT_NEAR(s.src.time(), 0.30f, 1e-5f);
    s.src.UnPause();
    EXPECT_TRUE(s.src.isPlaying());

    // The listener's pause holds playback but the source still counts as playing.
    AudioListener::SetPause(true);
    s.world.RunFrames(10);
    EXPECT_TRUE(s.src.isPlaying());
    // Tick skips the source's Advance while the listener is paused, so its position stays put.
    EXPECT_NEAR(s.src.time(), 0.30f, 1e-5f);
    // Playback has to run again for the wrap check that follows.
    AudioListener::SetPause(false);

    // A looping clip wraps.
    s.world.RunFrames(80);
    // 0.30 s plus 80 frames of 0.01 s is 1.10 s, which in a loop of 1.0 s is 0.10 s.
    EXPECT_NEAR(s.src.time(), 0.10f, 1e-4f);
    EXPECT_TRUE(s.src.isPlaying());

    s.src.Stop();
    EXPECT_FALSE(s.src.isPlaying());
    EXPECT_FLOAT_EQ(s.src.time(), 0.0f);

    // Changing the clip stops the main voice; one-shots go on.
    s.src.Play();
    s.src.PlayOneShot(AudioClip::WithLength("shot", 0.1));
    s.src.SetClip(AudioClip::WithLength("other", 1.0));
    // Of the two voices the main one is gone; the remaining one-shot is what keeps isPlaying true.
    EXPECT_EQ(s.src.voiceCount(), 1);
    EXPECT_TRUE(s.src.isPlaying());
}

// Setters pull values into range without complaint, whereas a null one-shot and playing while
// disabled are logged.
TEST(AudioSource, SettingsAreClampedAndDisabledSourcesDoNotPlay) {
    AudioScene s;
    s.src.SetVolume(1.7f);
    EXPECT_FLOAT_EQ(s.src.volume(), 1.0f);
    s.src.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s.src.volume(), 0.0f);
    s.src.SetSpatialBlend(2.0f);
    EXPECT_FLOAT_EQ(s.src.spatialBlend(), 1.0f);
    s.src.SetPitch(9.0f);
    EXPECT_FLOAT_EQ(s.src.pitch(), 3.0f);
    // Back to normal speed, or the 0.05 s expected at the end of the test would be off.
    s.src.SetPitch(1.0f);

    LogCapture log;
    s.src.PlayOneShot(nullptr);
    EXPECT_TRUE(log.Contains("PlayOneShot was called with a null AudioClip."));
    s.src.SetClip(AudioClip::WithLength("c", 1.0));
    s.src.SetEnabled(false);
    s.src.Play();
    EXPECT_TRUE(log.Contains("Can not play a disabled audio source"));
    EXPECT_FALSE(s.src.isPlaying());

    // Play when enabled (the default for a source with a clip); disabling stops it.
    s.src.SetEnabled(true);
    // No call to Play stands between enabling and this check; enabling alone started the clip.
    EXPECT_TRUE(s.src.isPlaying());
    s.obj.SetActive(false);
    EXPECT_FALSE(s.src.isPlaying());

    // A muted source runs on silently.
    s.obj.SetActive(true);
    s.src.SetMute(true);
    s.world.RunFrames(5);
    // Activating the object started the clip again from 0, and five frames of 0.01 s have moved it
    // on even though it is muted.
    EXPECT_NEAR(s.src.time(), 0.05f, 1e-5f);
}

// Writes a short stereo file and reads it back, then drops and reloads its samples, and finally
// removes the file under a clip that has not loaded yet.
TEST(AudioClip, WavReadUnloadAndReload) {
    const auto file = TempFile("tone.wav");
    std::vector<float> stereo;
    // Samples are interleaved, left then right: 4410 frames make 8820 values and last 0.1 s at
    // 44100 Hz. Different levels would reveal swapped channels.
    for (int i = 0; i < 4410; ++i) {
        stereo.push_back(0.5f);
        stereo.push_back(-0.25f);
    }
    ASSERT_TRUE(WriteWav16(file, stereo, 2, 44100));
    std::string error;
    auto clip = AudioClip::LoadWav(file, true, &error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name(), "shuttle_audio_tone");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->samples(), 4410);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-6f);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    // 16-bit samples have steps of about 0.00003, so the values come back close but not always
    // exact.
    EXPECT_NEAR(clip->Sample(100, 0), 0.5f, 1e-4f);
    EXPECT_NEAR(clip->Sample(100, 1), -0.25f, 1e-4f);

    EXPECT_TRUE(clip->UnloadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    // Four values are two stereo frames.
    std::vector<float> buf(4);
    EXPECT_FALSE(clip->GetData(buf, 0));
    EXPECT_EQ(clip->samples(), 4410);  // the length stays known
    EXPECT_TRUE(clip->LoadAudioData());
    // Frame 4409 is the last, so only the first half of the buffer has data behind it. The call
    // still succeeds and fills the rest with zeros.
    EXPECT_TRUE(clip->GetData(buf, 4409));
    EXPECT_NEAR(buf[0], 0.5f, 1e-4f);
    EXPECT_EQ(buf[2], 0.0f);  // past the end

    auto lazy = AudioClip::LoadWav(file, false);
    ASSERT_TRUE(lazy);
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Unloaded);
    // The length is known although no samples are loaded.
    EXPECT_EQ(lazy->samples(), 4410);
    std::filesystem::remove(file);
    // This clip does not load in the background, so the failure is returned at once.
    EXPECT_FALSE(lazy->LoadAudioData());
    EXPECT_EQ(lazy->loadState(), AudioDataLoadState::Failed);

    // Clips in memory and length-only clips.
    auto mem = AudioClip::Create("mem", 10, 1, 1000);
    ASSERT_TRUE(mem);
    // Offset 8 puts 1.0 in frame 8 and 0.5 in frame 9, the last of the ten.
    EXPECT_TRUE(mem->SetData(std::vector<float>{1.0f, 0.5f}, 8));
    EXPECT_FLOAT_EQ(mem->Sample(9, 0), 0.5f);
    EXPECT_FALSE(mem->UnloadAudioData());  // nothing to reload it from
    auto silent = AudioClip::WithLength("gap", 2.5, 1, 8000);
    EXPECT_FALSE(silent->hasSampleData());
    // 2.5 s at 8000 Hz: a length-only clip reports samples it does not hold.
    EXPECT_EQ(silent->samples(), 20000);
    EXPECT_FLOAT_EQ(silent->length(), 2.5f);
}

// Every refusal has to give a null clip together with an error text that names the reason.
TEST(AudioClip, BadWavFilesAreRefused) {
    std::string error;
    EXPECT_EQ(AudioClip::LoadWav(TempFile("missing.wav"), true, &error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);

    const auto file = TempFile("bad.wav");
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The explicit sizes matter: the literals contain zero bytes, and a string built without a
    // size would stop at the first one.
    std::string adpcm = std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20) +
                        std::string("\x02\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 16) +
                        std::string("data\0\0\0\0", 8);
    const Case cases[] = {
        {"hello, not audio", "not a WAV file"},
        {std::string("RIFF\4\0\0\0WAVE", 12), "WAV file without data"},
        {adpcm, "unsupported WAV encoding 2"},
    };
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the bytes are on file before
        // LoadWav opens it. Opening it also empties the file of the previous case.
        std::ofstream(file, std::ios::binary) << c.bytes;
        EXPECT_EQ(AudioClip::LoadWav(file, true, &error), nullptr) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::filesystem::remove(file);
    LogCapture log;
    // Settings that cannot describe a clip, here no channels and a negative length, give null and
    // no clip object.
    EXPECT_EQ(AudioClip::Create("x", 10, 0, 44100), nullptr);
    EXPECT_EQ(AudioClip::WithLength("y", -1.0), nullptr);
}

// The scene supplies the ticks: its system advances live mixers in each frame, which moves a
// snapshot transition forward.
TEST(AudioMixer, ExposedParametersAndSnapshotTransitions) {
    AudioScene s;
    auto mixer = std::make_shared<AudioMixer>("master");
    mixer->ExposeParameter("Music", 0.0f);
    auto& normal = mixer->AddSnapshot("Normal");
    normal.values()["Music"] = 0.0f;
    auto& mute = mixer->AddSnapshot("Mute");
    mute.values()["Music"] = -80.0f;
    // The first snapshot added is the current one without being asked for.
    EXPECT_EQ(mixer->currentSnapshot(), &normal);
    EXPECT_EQ(mixer->FindSnapshot("Mute"), &mute);
    EXPECT_EQ(mixer->FindSnapshot("Loud"), nullptr);

    float v = 1.0f;
    EXPECT_FALSE(mixer->SetFloat("Nope", 1.0f));
    EXPECT_FALSE(mixer->GetFloat("Nope", v));
    mute.TransitionTo(1.0f);
    s.world.RunFrames(50);  // half the transition, in real time
    ASSERT_TRUE(mixer->GetFloat("Music", v));
    // Half of the way from 0 to -80. The blend runs on the decibel values themselves, not on
    // loudness factors.
    EXPECT_NEAR(v, -40.0f, 0.01f);
    EXPECT_TRUE(mixer->inTransition());
    // 110 frames in all, 1.1 s for a transition of 1 s, so the value must stop at its target and
    // not run past it.
    s.world.RunFrames(60);
    mixer->GetFloat("Music", v);
    EXPECT_FLOAT_EQ(v, -80.0f);

    // A value set by script overrides the snapshot until cleared.
    EXPECT_TRUE(mixer->SetFloat("Music", -6.0f));
    // A transition of zero length takes effect at once: no frame runs before the value is read.
    normal.TransitionTo(0.0f);
    mixer->GetFloat("Music", v);
    EXPECT_FLOAT_EQ(v, -6.0f);
    EXPECT_TRUE(mixer->ClearFloat("Music"));
    mixer->GetFloat("Music", v);
    EXPECT_FLOAT_EQ(v, 0.0f);
}

// Records a constant level for longer than its clip lasts, then loads the written file to check
// length, channels and levels.
TEST(AudioSystem, MixDownLengthAndLevels) {
    const auto file = TempFile("mix.wav");
    {
        AudioScene s;
        auto dc = AudioClip::Create("dc", 48000, 1, 48000);  // one second of 0.5
        std::vector<float> half(48000, 0.5f);
        dc->SetData(half, 0);
        s.src.SetClip(dc);
        s.src.SetVolume(0.5f);
        // Playing before BeginMixDown loses nothing, since no frame runs in between and the clip
        // is still at its start.
        s.src.Play();
        // A second, muted source adds nothing.
        auto& muted = s.world.CreateObject("Muted").AddComponent<AudioSource>();
        muted.SetMute(true);
        muted.SetClip(dc);
        muted.Play();
        ASSERT_TRUE(s.audio.BeginMixDown(file, 48000, 2));
        // A second start is refused and must leave the running mix-down as it was.
        EXPECT_FALSE(s.audio.BeginMixDown(file, 48000, 2));
        s.world.RunFrames(150);  // 1.5 s: the clip ends after the first second
        // 150 ticks of 480 frames. It has to be read before EndMixDown, which empties the buffer.
        EXPECT_EQ(s.audio.mixedFrames(), 72000);
        std::string error;
        ASSERT_TRUE(s.audio.EndMixDown(&error)) << error;
    }
    std::string error;
    auto mix = AudioClip::LoadWav(file, true, &error);
    ASSERT_TRUE(mix) << error;
    EXPECT_EQ(mix->channels(), 2);
    EXPECT_EQ(mix->frequency(), 48000);
    EXPECT_EQ(mix->samples(), 72000);  // 150 frames of 1/100 s
    // 0.5 in the clip times the source volume of 0.5. The mono clip reaches both channels at this
    // level, and sound from the muted source would raise it.
    EXPECT_NEAR(mix->Sample(1000, 0), 0.25f, 1e-3f);
    EXPECT_NEAR(mix->Sample(1000, 1), 0.25f, 1e-3f);
    // Still inside the clip's 48000 frames, where the level must hold.
    EXPECT_NEAR(mix->Sample(47000, 0), 0.25f, 1e-3f);
    EXPECT_NEAR(mix->Sample(49000, 0), 0.0f, 1e-4f);  // after the clip
    std::filesystem::remove(file);
}

// Many short ticks at another rate: rounding errors must not add up, and leaving the scene must
// write the file without a call to EndMixDown.
TEST(AudioSystem, MixDownAtAnOddRateKeepsTheRealLength) {
    const auto file = TempFile("odd.wav");
    {
        AudioScene s;
        s.world.SetFrameDelta(1.0f / 90.0f);
        ASSERT_TRUE(s.audio.BeginMixDown(file, 44100, 1));
        // Each tick is worth close to 490 frames, so 900 of them make about 441000.
        s.world.RunFrames(900);  // ten seconds
        // Frame deltas are floats; the carried fraction keeps the total within one frame.
        EXPECT_NEAR(static_cast<double>(s.audio.mixedFrames()), 441000.0, 1.0);
    }  // written at destruction
    auto mix = AudioClip::LoadWav(file);
    ASSERT_TRUE(mix);
    EXPECT_NEAR(mix->length(), 10.0f, 1e-4f);
    // The listener is there, but the scene's source was given no clip, so the blocks stay zero.
    EXPECT_FLOAT_EQ(mix->Sample(100, 0), 0.0f);  // no listener sound: silence
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace engine
