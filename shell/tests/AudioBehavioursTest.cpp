// Sound components on scene objects: the hydraulic start/loop/end machine, collision sounds, the
// scene-wide pause and the volume fades.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/AudioBehaviours.h"
#include "shell/AudioPool.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Time;
using engine::Vector3;
using engine::World;
using ZELT::Audio::HydraulicAudioBehaviour;
using State = HydraulicAudioBehaviour::MovementState;

// A clip defined by name and length alone: the name lets a test tell which clip is playing, the
// length how many frames it lasts.
std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::WithLength(name, seconds);
}

// Fixture with the moving part and the sound behaviour on separate objects, so the tests can show
// that the source is placed on the part.
struct HydraulicWorld {
    World world;
    engine::AudioSystem audio{world};
    engine::Object* part = nullptr;
    HydraulicAudioBehaviour* h = nullptr;

    explicit HydraulicWorld(HydraulicAudioBehaviour::DeltaType type, float threshold) {
        Time::MarkLevelLoaded();
        part = &world.CreateObject("Arm");
        engine::Object& o = world.CreateObject("ArmSound");
        // The object stays inactive until every field is set, so the behaviour first wakes with
        // its clips, threshold and target in place.
        o.SetActive(false);
        h = &o.AddComponent<HydraulicAudioBehaviour>();
        h->checkType = type;
        h->startThreshold = threshold;
        h->volume = 0.5f;
        h->m_audioStart = Clip("start", 0.2);
        h->m_audioLoop = Clip("loop", 1.0);
        h->m_audioEnd = Clip("end", 0.3);
        h->m_targetTransform = &part->transform();
        o.SetActive(true);
    }
    // Frames with the part moved by `step` in x (or turned by `yaw` degrees) before each.
    void Frames(int n, float step = 0.0f, float yaw = 0.0f) {
        for (int i = 0; i < n; ++i) {
            // The part moves before the frame runs, so the behaviour sees this step in the same
            // iteration.
            part->transform().SetPosition(part->transform().position() + Vector3{step, 0.0f, 0.0f});
            part->transform().Rotate(0.0f, yaw, 0.0f, engine::Space::World);
            world.RunFrame();
            // Latches once Start has been seen after a frame. The state passes on to Moving or
            // End, so looking only at the last frame could miss it.
            started = started || h->movementState == State::Start;
        }
    }
    bool started = false;
    // Name of the clip being heard, or an empty string when there is no source, no clip or nothing
    // playing; an empty result therefore means silence.
    std::string clip() const {
        const AudioSource* s = h->m_audioSource.get();
        return s && s->isPlaying() && s->clip() ? s->clip()->name() : "";
    }
};

TEST(HydraulicAudioBehaviour, StartLoopEndAndRestartDuringTheEndClip) {
    // The threshold is compared with a squared distance: one step of 0.05 m gives 0.0025, well
    // above 0.0001, so a single moving frame is enough.
    HydraulicWorld w(HydraulicAudioBehaviour::DeltaType::Position, 0.0001f);
    ASSERT_TRUE(w.h->m_audioSource);
    EXPECT_EQ(w.h->m_audioSource->object().name(), "Arm") << "the source sits on the moving part";
    EXPECT_EQ(w.h->m_audioSource->volume(), 0.5f);

    // Moving before the checks begin (0.5 s) starts nothing.
    w.Frames(40, 0.05f);
    // A frame lasts about 1/90 s: 40 frames make 0.44 s, still inside the delay, and the 8 that
    // follow bring it to 0.53 s.
    EXPECT_EQ(w.h->movementState, State::Idle);
    w.Frames(8, 0.05f);
    EXPECT_EQ(w.h->movementState, State::Start);
    EXPECT_EQ(w.clip(), "start");
    EXPECT_FALSE(w.h->m_audioSource->loop());

    w.Frames(30, 0.05f);  // the start clip (0.2 s) has ended
    EXPECT_EQ(w.h->movementState, State::Moving);
    EXPECT_EQ(w.clip(), "loop");
    EXPECT_TRUE(w.h->m_audioSource->loop());

    // Three frames without movement are enough to leave the loop. The end clip lasts 0.3 s, about
    // 27 frames, so it is still playing during the restart below.
    w.Frames(3);
    EXPECT_EQ(w.h->movementState, State::End);
    EXPECT_EQ(w.clip(), "end");
    w.Frames(3, 0.05f);  // moving again while the end clip plays
    EXPECT_EQ(w.h->movementState, State::Start);

    // At most six frames, about 0.07 s, have passed since the restart, less than the 0.2 s start
    // clip. Stopping this early leads to End without waiting for that clip.
    w.Frames(3);
    EXPECT_EQ(w.h->movementState, State::End);
    // 40 frames, about 0.44 s, outlast the end clip, after which the machine returns to Idle and
    // falls silent.
    w.Frames(40);
    EXPECT_EQ(w.h->movementState, State::Idle);
    EXPECT_EQ(w.clip(), "");
}

TEST(HydraulicAudioBehaviour, SlowMovementAddsUpAndEitherYawDirectionCounts) {
    {
        // 0.002 m a frame: two frames make 1.6e-5 m², far below 0.01 m²; the reference stays,
        // so the distance grows until it passes 0.1 m, 50 frames after the reference was taken.
        HydraulicWorld w(HydraulicAudioBehaviour::DeltaType::Position, 0.01f);
        w.Frames(80, 0.002f);
        EXPECT_FALSE(w.started);
        w.Frames(10, 0.002f);
        EXPECT_TRUE(w.started);
    }
    struct Case {
        float yawPerFrame;
        int frames;
        bool started;
    };
    // Turning done before the checks begin does not count: the last row turns 6 degrees over its
    // 60 frames, yet stays below the threshold of 5.
    const Case cases[] = {
        {-1.0f, 60, true},  // towards a smaller yaw
        {1.0f, 60, true},   // towards a larger yaw counts too
        {0.1f, 60, false},  // a turn of 1 degree in all stays below the threshold
    };
    for (const Case& c : cases) {
        HydraulicWorld w(HydraulicAudioBehaviour::DeltaType::Rotation, 5.0f);
        // Starting at 90 keeps the yaw between 30 and 150 in either direction, away from the wrap
        // at 0 and 360.
        w.part->transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
        w.Frames(c.frames, 0.0f, c.yawPerFrame);
        EXPECT_EQ(w.started, c.started) << c.yawPerFrame;
    }
    HydraulicWorld s(HydraulicAudioBehaviour::DeltaType::Script, 0.5f);
    // In Script mode the part stays still and overrideVal is what gets compared. 48 frames pass
    // the initial delay, so the Idle result comes from the value, not from the wait; 1.0 then
    // exceeds the threshold of 0.5.
    s.Frames(48);
    EXPECT_EQ(s.h->movementState, State::Idle);
    s.h->overrideVal = 1.0f;
    s.Frames(2);
    EXPECT_EQ(s.h->movementState, State::Start);
}

// Fixture with a pool that copies its sources from a template. The template lives in the template
// scene and does not play on awake, so sounds counted here come from requests. Deferred activation
// lets the pool wake with sourceTemplate set.
struct PoolWorld {
    World world;
    engine::AudioSystem audio{world};
    ZELT::Audio::AudioPool* pool = nullptr;
    PoolWorld() {
        auto batch = world.DeferActivation();
        engine::Object& templ = world.CreateObject("Pooled", engine::kTemplateScene);
        templ.AddComponent<AudioSource>().SetPlayOnAwake(false);
        pool = &world.CreateObject("Pool").AddComponent<ZELT::Audio::AudioPool>();
        pool->sourceTemplate = &templ;
    }
    // Counts the pool's sounding sources, skipping empty entries.
    int playing() const {
        int n = 0;
        for (const auto& s : pool->sourcePool()) n += s && s->isPlaying() ? 1 : 0;
        return n;
    }
};

TEST(CollisionAudio, SilentInTheFirstFrameThenOncePerGap) {
    PoolWorld w;
    auto& hitter = w.world.CreateObject("Crate").AddComponent<ZELT::Audio::CollisionAudio>();
    // One second is longer than all the frames run below, so the first thud is still sounding when
    // the second starts and the two can be counted together.
    hitter.m_audioClip = Clip("thud", 1.0);
    engine::Collision hit;
    hit.contacts.push_back({{1.0f, 2.0f, 3.0f}, {0.0f, 1.0f, 0.0f}, 0.0f, {}, {}});

    hitter.OnCollisionEnter(hit);
    EXPECT_EQ(w.playing(), 0) << "the timer starts at 0, not below";
    w.world.RunFrame();
    hitter.OnCollisionEnter(hit);
    EXPECT_EQ(w.playing(), 1);
    ASSERT_FALSE(w.pool->sourcePool().empty());
    EXPECT_EQ(w.pool->sourcePool()[0]->transform().position(), (Vector3{1.0f, 2.0f, 3.0f}));
    hitter.OnCollisionEnter(hit);
    w.world.RunFrames(10);
    hitter.OnCollisionEnter(hit);
    EXPECT_EQ(w.playing(), 1) << "within the 0.25 s gap";
    // 25 frames since the first thud make about 0.28 s, past the gap. The refused hit was only 15
    // frames ago, about 0.17 s, so a refused hit does not restart the gap.
    w.world.RunFrames(15);
    hitter.OnCollisionEnter(hit);
    EXPECT_EQ(w.playing(), 2);
}

TEST(PlayRandomSoundOnEnable, OverTheOwnSourceElseThroughThePool) {
    PoolWorld w;
    ZELT::Data::RandomSound chime;
    chime.clips = {Clip("chime", 1.0)};
    engine::Object& withSource = w.world.CreateObject("Bell");
    // Inactive while it is being assembled, so the first enable already finds both the source and
    // the sound.
    withSource.SetActive(false);
    auto& own = withSource.AddComponent<AudioSource>();
    withSource.AddComponent<ZELT::Audio::PlayRandomSoundOnEnable>()._randomSound = &chime;
    withSource.SetActive(true);
    EXPECT_EQ(own.voiceCount(), 1);
    EXPECT_EQ(w.playing(), 0);
    withSource.SetActive(false);
    withSource.SetActive(true);
    EXPECT_EQ(own.voiceCount(), 1) << "each enable plays again (the disable stopped the first)";

    engine::Object& bare = w.world.CreateObject("Gong");
    bare.transform().SetPosition({0.0f, 1.0f, 0.0f});
    bare.SetActive(false);
    bare.AddComponent<ZELT::Audio::PlayRandomSoundOnEnable>()._randomSound = &chime;
    bare.SetActive(true);
    ASSERT_EQ(w.pool->sourcePool().size(), 1u);
    EXPECT_EQ(w.pool->sourcePool()[0]->voiceCount(), 1);
    EXPECT_EQ(w.pool->sourcePool()[0]->transform().position(), (Vector3{0.0f, 1.0f, 0.0f}));
}

TEST(AudioSourcePauseControl, PausePauseResumeRestoresEverySoundItKnows) {
    World world;
    engine::AudioSystem audio{world};
    // The sounds loop, so they cannot run out during the test; only a pause stops them.
    auto make = [&](const std::string& name) -> AudioSource& {
        auto& s = world.CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(Clip(name, 10.0));
        s.SetLoop(true);
        s.Play();
        return s;
    };
    AudioSource& a = make("a");
    AudioSource& b = make("b");
    auto& control = world.CreateObject("Pause").AddComponent<AudioSourcePauseControl>();
    // This frame lets the control start and gather the sources that exist; the one made afterwards
    // stays unknown to it.
    world.RunFrame();
    AudioSource& late = make("late");

    control.PausePlayingAudioSources();
    EXPECT_TRUE(a.isPaused());
    EXPECT_TRUE(b.isPaused());
    EXPECT_TRUE(late.isPlaying()) << "made after the control started";
    b.UnPause();  // someone else resumed one of them
    // At this point a is still paused and b is playing again. The second pause must keep a in the
    // list and hold b only once, hence two entries, and one resume then restarts both.
    control.PausePlayingAudioSources();
    ASSERT_EQ(control.audioSourcesData.size(), 2u);
    control.ResumeAudioSources();
    EXPECT_TRUE(a.isPlaying()) << "kept from the first pause";
    EXPECT_TRUE(b.isPlaying());
}

TEST(AudioFades, FadeInOutAndFadeAway) {
    World world;
    engine::AudioSystem audio{world};
    auto& s = world.CreateObject("Music").AddComponent<AudioSource>();
    s.SetClip(Clip("music", 30.0));
    s.Play();
    auto& control = s.object().AddComponent<AudioSourcePauseControl>();

    struct Case {
        float maxVolume, fadeTime;
        int frames;
        float expected;
    };
    // The rate is 1 / fadeTime whatever the maximum: after 45 frames the first row is at 0.5, not
    // at half of 0.8. The second reaches 0.8 after about 72 of its 100 frames, the third reaches 1
    // after about 45 of 60.
    const Case cases[] = {
        {0.8f, 1.0f, 45, 0.5f},   // halfway through a second, rising at 1 per second
        {0.8f, 1.0f, 100, 0.8f},  // done and held at the top
        {2.0f, 0.5f, 60, 1.0f},   // above 1: clamped, so the fade ends
        {0.6f, 0.0f, 0, 0.6f},    // no time: at once
    };
    for (const Case& c : cases) {
        // Pausing first makes the isPlaying check meaningful: the fade-in has to resume the source
        // itself. It also has to start from silence, whatever volume the previous row left.
        s.Pause();
        control.FadeInAudio(&s, c.maxVolume, c.fadeTime);
        // The last row runs no frames, so its volume has to be set inside the FadeInAudio call.
        world.RunFrames(c.frames);
        EXPECT_NEAR(s.volume(), c.expected, 0.02f) << c.maxVolume << " over " << c.fadeTime;
        EXPECT_TRUE(s.isPlaying());
    }
    s.SetVolume(1.0f);
    control.FadeOutAudio(&s, 1.0f);
    world.RunFrames(45);
    EXPECT_NEAR(s.volume(), 0.5f, 0.02f);
    // 95 frames in all, about 1.06 s, exceed the one-second fade, so the volume must land on
    // exactly 0 and the source be paused.
    world.RunFrames(50);
    EXPECT_EQ(s.volume(), 0.0f);
    EXPECT_TRUE(s.isPaused());

    // The fade-out left the source paused at volume 0; both are undone so that the next fade
    // starts from a playing sound at full volume.
    s.UnPause();
    s.SetVolume(1.0f);
    auto& fade = s.object().AddComponent<ZELT::Audio::AudioFadeBehaviour>();
    ASSERT_EQ(fade.audioSource.get(), &s) << "the own source when none is set";
    fade.FadeAudioOutOverTime(1.0f);
    world.RunFrames(45);
    EXPECT_NEAR(s.volume(), 0.5f, 0.02f);
    world.RunFrames(50);
    EXPECT_EQ(s.volume(), 0.0f);
    EXPECT_TRUE(s.isPlaying()) << "a fade-away does not stop the sound";
}

}  // namespace
