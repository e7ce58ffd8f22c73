// Shared sound services: the pool of sources, random sounds, joining clips, the ambience and music
// channels with their cross-fades, and the channel switch on enable.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/AmbientAudioManager.h"
#include "shell/AudioPool.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/RandomSound.h"
#include "shell/SetAmbientAudioOnEnable.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogCapture;
using engine::Vector3;
using engine::World;
using ZELT::Audio::AmbientAudioManager;
using ZELT::Audio::AudioPool;
using ZELT::Data::RandomSound;

// World and audio system with one enabled pool, and optionally a player rig whose camera stands at
// (1, 2, 3). The static AudioPool calls reach this pool because enabling it registers it as the
// instance.
struct PoolWorld {
    World world;
    engine::AudioSystem audio{world};
    engine::Object* head = nullptr;
    AudioPool* pool = nullptr;

    explicit PoolWorld(bool withCamera = true) {
        // Holds activation back until the constructor ends, by which time m_camera and
        // sourceTemplate are set. Without it the components would be enabled while these pointers
        // are still unset.
        auto batch = world.DeferActivation();
        if (withCamera) {
            engine::Object& rig = world.CreateObject("Rig");
            head = &world.CreateObject("Head", &rig.transform());
            head->transform().SetPosition({1.0f, 2.0f, 3.0f});
            auto& holder = rig.AddComponent<ZELT::PlayerReferenceHolder>();
            holder.m_camera = &head->transform();
        }
        engine::Object& templ = world.CreateObject("Pooled", engine::kTemplateScene);
        templ.AddComponent<AudioSource>().SetPlayOnAwake(false);
        pool = &world.CreateObject("Pool").AddComponent<AudioPool>();
        pool->sourceTemplate = &templ;
    }
};

// Has a length for playback to run down but no readable samples, so it suits tests of timing and
// placement; CombineClips would leave such a clip out.
std::shared_ptr<AudioClip> Blip(double seconds = 0.5) { return AudioClip::WithLength("blip", seconds); }

TEST(AudioPool, GrowsToTwentyThenDropsAndReuses) {
    PoolWorld w;
    const Vector3 at{5.0f, 0.0f, 0.0f};
    for (int i = 0; i < 20; ++i) AudioPool::PlayAtPosition(Blip(1.0), at, 0.5f, 1.2f, 1.0f);
    ASSERT_EQ(w.pool->sourcePool().size(), 20u);
    for (const auto& s : w.pool->sourcePool()) {
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->transform().parent(), &w.pool->transform());
        EXPECT_EQ(s->transform().position(), at);
        EXPECT_EQ(s->spatialBlend(), 1.0f);
        EXPECT_FLOAT_EQ(s->volume(), 0.5f);
        EXPECT_FLOAT_EQ(s->pitch(), 1.2f);
    }
    // Full: the 21st request is dropped.
    AudioPool::PlayAtPosition(Blip(), at, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(w.pool->sourcePool().size(), 20u);
    EXPECT_EQ(w.pool->GetSource(), nullptr);

    // Once the sounds end the first source is reused and the pool stays at 20.
    w.world.RunFrames(90 * 2);
    // The world runs 90 frames a second, so 180 frames are 2 s, well past the 1 s clips. Free
    // sources are looked for from the front: this request starts source 0 and leaves source 1
    // silent.
    AudioPool::PlayAtPosition(Blip(), {0.0f, 0.0f, 9.0f}, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(w.pool->sourcePool().size(), 20u);
    EXPECT_TRUE(w.pool->sourcePool()[0]->isPlaying());
    EXPECT_FALSE(w.pool->sourcePool()[1]->isPlaying());
}

// The source goes to camera + 3 * normalised(point - camera), so the point's distance does not
// count. From the camera at (1, 2, 3), the point (2, 2, 3) is 1 m away, yet the source lands 3 m
// out at (4, 2, 3). A point at the camera has no direction and must give the camera position, not
// a NaN.
TEST(AudioPool, PositionalPlaysSitThreeMetresTowardThePoint) {
    struct Case {
        const char* name;
        Vector3 point;
        Vector3 expected;
    };
    const Case cases[] = {
        {"ahead", {1.0f, 2.0f, 13.0f}, {1.0f, 2.0f, 6.0f}},
        {"near, still 3 m", {2.0f, 2.0f, 3.0f}, {4.0f, 2.0f, 3.0f}},
        {"at the camera: zero direction", {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
    };
    PoolWorld w;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AudioPool::PlayAudioPositional(Blip(), c.point, 0.7f, 0.9f, 0.5f);
        // No frame runs between the cases, so the earlier sources are still busy, each play
        // appends a new one, and back() is the source just used.
        AudioSource* s = w.pool->sourcePool().back().get();
        const Vector3 p = s->transform().position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f);
        EXPECT_FLOAT_EQ(s->spatialBlend(), 0.5f);
        EXPECT_FLOAT_EQ(s->volume(), 0.7f);
        EXPECT_TRUE(s->isPlaying());
    }
    // The short form keeps volume and pitch from the source's last use.
    w.world.RunFrames(90);
    AudioPool::PlayAudioPositional(Blip(), {1.0f, 2.0f, 13.0f}, 1.0f);
    // The 90 frames outlast the 0.5 s clips, so source 0 is free and gets the new play. Its 0.7
    // and 0.9 were set by the first table case; a caller of the short form inherits what the
    // previous sound left on the source.
    EXPECT_FLOAT_EQ(w.pool->sourcePool()[0]->volume(), 0.7f);
    EXPECT_FLOAT_EQ(w.pool->sourcePool()[0]->pitch(), 0.9f);
}

TEST(AudioPool, PlaysNothingWithoutCameraPoolClipsOrActiveSource) {
    {
        PoolWorld w(false);
        RandomSound sound;
        sound.clips = {Blip()};
        // The pool must still be empty after both camera-relative calls, so they give up before a
        // source is made. The later play at a fixed point is the one that brings the size to 1.
        AudioPool::PlayAudioPositional(Blip(), {0.0f, 0.0f, 5.0f}, 1.0f);
        AudioPool::PlayAudioRandomSphere(&sound, 2.0f);
        EXPECT_TRUE(w.pool->sourcePool().empty()) << "camera-relative plays need the player camera";
        AudioPool::PlayAtPosition(Blip(), {0.0f, 0.0f, 5.0f}, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(w.pool->sourcePool().size(), 1u) << "a play at a point needs no camera";
    }
    {
        PoolWorld w;
        RandomSound empty;
        AudioPool::PlayAtPosition(&empty, {0.0f, 0.0f, 1.0f});
        AudioPool::PlayAudioRandomSphere(&empty, 1.0f);
        for (const auto& s : w.pool->sourcePool()) EXPECT_FALSE(s->isPlaying()) << "a sound without clips";
        // A pooled source on an inactive object is skipped silently.
        AudioPool::PlayAtPosition(Blip(), {}, 1.0f, 1.0f, 1.0f);
        ASSERT_FALSE(w.pool->sourcePool().empty());
        w.world.RunFrames(90);
        w.pool->sourcePool()[0]->object().SetActive(false);
        AudioPool::PlayAtPosition(Blip(), {}, 1.0f, 1.0f, 1.0f);
        EXPECT_FALSE(w.pool->sourcePool()[0]->isPlaying());
        // A disabled pool leaves no static instance: nothing plays.
        w.pool->SetEnabled(false);
        EXPECT_EQ(AudioPool::Instance(), nullptr);
        const size_t before = w.pool->sourcePool().size();
        AudioPool::PlayAtPosition(Blip(), {}, 1.0f, 1.0f, 1.0f);
        EXPECT_EQ(w.pool->sourcePool().size(), before);
    }
}

// The static follows the pool enabled last, and a pool being disabled may clear it only while it
// points to that pool. If it were cleared regardless, disabling the first pool would silence the
// second, which is still in use.
TEST(AudioPool, OnlyTheRegisteredPoolClearsTheStatic) {
    PoolWorld w;
    engine::Object& second = w.world.CreateObject("Second Pool");
    auto& next = second.AddComponent<AudioPool>();
    EXPECT_EQ(AudioPool::Instance(), &next) << "the pool enabled last";
    w.pool->SetEnabled(false);
    EXPECT_EQ(AudioPool::Instance(), &next);
    next.SetEnabled(false);
    EXPECT_EQ(AudioPool::Instance(), nullptr);
}

TEST(AudioPool, RandomSphereAndRandomSound) {
    PoolWorld w;
    engine::Random::InitState(7);
    RandomSound sound;
    sound.clips = {Blip(), AudioClip::WithLength("blop", 0.5)};
    sound.volumeRange = {0.2f, 0.4f};
    sound.pitchRange = {0.8f, 1.1f};
    sound.spatialBlend = 0.3f;
    for (int i = 0; i < 5; ++i) {
        AudioPool::PlayAudioRandomSphere(&sound, 2.0f);
        AudioSource* s = w.pool->sourcePool().back().get();
        EXPECT_LE(Vector3::Distance(s->transform().position(), w.head->transform().position()), 2.0f + 1e-5f);
        EXPECT_GE(s->volume(), 0.2f);
        EXPECT_LE(s->volume(), 0.4f);
        EXPECT_GE(s->pitch(), 0.8f);
        EXPECT_LE(s->pitch(), 1.1f);
        EXPECT_FLOAT_EQ(s->spatialBlend(), 0.3f);
        EXPECT_FALSE(s->loop());
        EXPECT_EQ(s->clip(), nullptr) << "a one-shot over the source";
        EXPECT_TRUE(s->isPlaying());
    }
    // The plain-clip forms play nothing.
    const size_t before = w.pool->sourcePool().size();
    AudioPool::PlayAudioRandomSphere(Blip(), 2.0f);
    w.pool->PlayAudioRandom3DSphere(Blip(), 2.0f);
    EXPECT_EQ(w.pool->sourcePool().size(), before);
    // Same start value, same draws.
    engine::Random::InitState(3);
    // Each draw moves the shared generator on, so both passes must ask in the same order, clip and
    // then volume, for the values to match.
    const auto a = sound.GetRandomClip();
    const float v = sound.GetVolume();
    engine::Random::InitState(3);
    EXPECT_EQ(sound.GetRandomClip(), a);
    EXPECT_EQ(sound.GetVolume(), v);
    EXPECT_EQ(RandomSound{}.GetRandomClip(), nullptr);
}

// A clip whose every sample tells its clip and place: clip k's sample i is k * 10000 + i.
std::shared_ptr<AudioClip> Numbered(const std::string& name, int frames, int channels, int frequency, int k) {
    auto clip = AudioClip::Create(name, frames, channels, frequency);
    // Holds frames * channels values with the channels interleaved, so 1000 stereo frames give i
    // from 0 to 1999. That stays below 10000, so the ranges of two clips cannot overlap, and
    // floats hold whole numbers of this size exactly, which allows EXPECT_EQ.
    std::vector<float> data(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(k * 10000 + static_cast<int>(i));
    clip->SetData(data, 0);
    return clip;
}

// CombineClips takes the format from the first readable clip, then appends the further readable
// clips with the same channel count. Null entries are passed over without a log line, while an
// unreadable or mismatching clip costs one line each time it occurs.
TEST(AudioPool, CombineClips) {
    const auto mono1000 = Numbered("a", 1000, 1, 44100, 1);
    const auto mono500 = Numbered("b", 500, 1, 44100, 2);
    const auto stereoA = Numbered("sa", 1000, 2, 48000, 3);
    const auto stereoB = Numbered("sb", 1000, 2, 48000, 4);
    const auto unreadable = AudioClip::WithLength("silent", 1.0);
    struct Case {
        const char* name;
        std::shared_ptr<AudioClip> first;
        std::vector<std::shared_ptr<AudioClip>> rest;
        int frames;  // -1: none comes back
        int channels;
        int frequency;
        std::vector<std::string> invalid;  // clips named in "Invalid Settings on " lines
    };
    // Lengths are frames per channel: two stereo clips of 1000 frames make 2000, not 4000. With an
    // unreadable first clip the format and length come from the next one, hence 500 frames; in the
    // last row stereoA is missing, which leaves 1000 + 500 = 1500.
    const Case cases[] = {
        {"two mono", mono1000, {mono500}, 1500, 1, 44100, {}},
        {"two stereo", stereoA, {stereoB}, 2000, 2, 48000, {}},
        {"missing entries skipped", mono1000, {nullptr, mono500, nullptr}, 1500, 1, 44100, {}},
        {"unreadable further clip left out", mono1000, {unreadable, mono500}, 1500, 1, 44100, {"silent"}},
        {"unreadable first clip", unreadable, {mono500}, 500, 1, 44100, {"silent"}},
        {"nothing readable", unreadable, {unreadable}, -1, 0, 0, {"silent", "silent"}},
        {"channel mismatch left out", mono1000, {stereoA, mono500}, 1500, 1, 44100, {"sa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        const auto joined = AudioPool::CombineClips(c.first, &c.rest);
        int invalid = 0;
        for (const auto& e : log.Entries()) invalid += e.text.rfind("Invalid Settings on ", 0) == 0 ? 1 : 0;
        // The count is needed beside the name checks: the row with two unreadable clips lists the
        // same name twice, and Contains would be satisfied by one line.
        EXPECT_EQ(invalid, static_cast<int>(c.invalid.size()));
        for (const auto& n : c.invalid) EXPECT_TRUE(log.Contains("Invalid Settings on " + n)) << n;
        if (c.frames < 0) {
            EXPECT_EQ(joined, nullptr);
            continue;
        }
        ASSERT_NE(joined, nullptr);
        EXPECT_EQ(joined->name(), "Combine");
        EXPECT_EQ(joined->samples(), c.frames);
        EXPECT_EQ(joined->channels(), c.channels);
        EXPECT_EQ(joined->frequency(), c.frequency);
    }
    // The samples follow one another unchanged.
    const std::vector<std::shared_ptr<AudioClip>> rest{mono500};
    const auto joined = AudioPool::CombineClips(mono1000, &rest);
    // Clip 1 holds 10000 to 10999 and clip 2 holds 20000 to 20499. The probes are the two ends of
    // each part, so a gap, an overlap or a shift by one at the seam would show.
    EXPECT_EQ(joined->Sample(0, 0), 10000.0f);
    EXPECT_EQ(joined->Sample(999, 0), 10999.0f);
    EXPECT_EQ(joined->Sample(1000, 0), 20000.0f);
    EXPECT_EQ(joined->Sample(1499, 0), 20499.0f);
    const std::vector<std::shared_ptr<AudioClip>> stereoRest{stereoB};
    const auto stereo = AudioPool::CombineClips(stereoA, &stereoRest);
    EXPECT_EQ(stereo->Sample(1000, 1), 40001.0f);
    // No further clips: the first clip itself; no first clip: none.
    const std::vector<std::shared_ptr<AudioClip>> none;
    // Comparing shared pointers checks identity: the caller gets the very clip it passed in, not a
    // copy named "Combine", so writing to the result would change the input too.
    EXPECT_EQ(AudioPool::CombineClips(mono1000, &none), mono1000);
    EXPECT_EQ(AudioPool::CombineClips(mono1000, nullptr), mono1000);
    EXPECT_EQ(AudioPool::CombineClips(nullptr, &rest), nullptr);
}

struct AmbientWorld {
    World world;
    engine::AudioSystem audio{world};
};

TEST(AmbientAudioManager, InstanceMakesThePersistentManagerButNotWhileEnding) {
    AmbientWorld w;
    LogCapture log;
    AmbientAudioManager* m = AmbientAudioManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name(), "[AmbientAudioManager]");
    EXPECT_TRUE(m->object().IsPersistent());
    EXPECT_EQ(AmbientAudioManager::Instance(), m);
    EXPECT_EQ(w.world.CountObjectsOfType<AmbientAudioManager>(), 1);
    // PauseAll before either channel exists makes nothing.
    m->PauseAll(true);
    EXPECT_FALSE(m->hasAmbientSource());
    EXPECT_FALSE(m->hasMusicSource());

    // While the world ends, a pause handler reaching the manager gets none and makes nothing.
    w.world.DestroyImmediate(m->object());
    // Existing looks the manager up without making one. The manager has to be gone before the
    // shutdown, as Instance could otherwise hand back the old one and its refusal to make a new
    // one would not be tested.
    EXPECT_EQ(AmbientAudioManager::Existing(), nullptr);
    static int reached = 0;
    static AmbientAudioManager* seen = nullptr;
    struct LateReacher : engine::Component {
        void OnDestroy() override {
            ++reached;
            seen = AmbientAudioManager::Instance();
        }
    };
    w.world.CreateObject("PauseHandler").AddComponent<LateReacher>();
    // A placeholder address that is not dereferenced. As seen starts out null, a null after the
    // shutdown would prove nothing unless it held something else before.
    seen = reinterpret_cast<AmbientAudioManager*>(&reached);
    w.world.Shutdown();
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(AmbientAudioManager::Existing(), nullptr);
    EXPECT_EQ(w.world.CountObjectsOfType<AmbientAudioManager>(), 0);
}

TEST(AmbientAudioManager, CrossFadesAndPause) {
    AmbientWorld w;
    const auto first = AudioClip::WithLength("wind", 30.0);
    const auto second = AudioClip::WithLength("hum", 30.0);
    AmbientAudioManager::PlayNewAmbient(first, 0.0f);
    AmbientAudioManager* m = AmbientAudioManager::Existing();
    ASSERT_NE(m, nullptr);
    // A channel has two sources that swap parts at each request: the one playingFirstSource points
    // out fades up to 0.6 while the other fades down and stops. The ambient requests below land in
    // source 1, source 2 and source 1 again.
    auto& channel = m->AmbientSource();
    EXPECT_EQ(channel.m_source1->object().name(), "AmbientSource_1");
    EXPECT_EQ(channel.m_source2->object().name(), "AmbientSource_2");
    EXPECT_TRUE(channel.m_source1->loop());
    // A fade of 0 s completes at once: the first request fades in source 1.
    EXPECT_TRUE(channel.playingFirstSource);
    EXPECT_EQ(channel.m_source1->clip(), first);
    EXPECT_FLOAT_EQ(channel.m_source1->volume(), 0.6f);
    EXPECT_TRUE(channel.m_source1->isPlaying());
    EXPECT_FLOAT_EQ(channel.m_source2->volume(), 0.0f);
    EXPECT_FALSE(channel.m_source2->isPlaying());

    // A 1 s fade: source 2 rises to 0.6 while source 1 falls and stops.
    AmbientAudioManager::PlayNewAmbient(second, 1.0f);
    w.world.RunFrames(45);
    // 45 of 90 frames are half the fade, so both volumes pass 0.6 * 0.5 = 0.3. One frame moves
    // them by about 0.007, which the tolerance leaves room for.
    EXPECT_NEAR(channel.m_source2->volume(), 0.3f, 0.02f);
    EXPECT_NEAR(channel.m_source1->volume(), 0.3f, 0.02f);
    // A new request mid-fade: source 2 becomes the old one and fades out from 0.6.
    AmbientAudioManager::PlayNewAmbient(first, 1.0f);
    // No frame has run since the request, so these are the start values it sets itself. Both
    // sources stood near 0.3; source 2 jumps to the full 0.6 and source 1 to 0 before the new fade
    // moves them.
    EXPECT_FLOAT_EQ(channel.m_source2->volume(), 0.6f);
    EXPECT_FLOAT_EQ(channel.m_source1->volume(), 0.0f);
    EXPECT_TRUE(channel.playingFirstSource);
    w.world.RunFrames(95);
    EXPECT_FLOAT_EQ(channel.m_source1->volume(), 0.6f);
    EXPECT_FLOAT_EQ(channel.m_source2->volume(), 0.0f);
    EXPECT_FALSE(channel.m_source2->isPlaying());
    EXPECT_FALSE(m->hasMusicSource()) << "the music channel is made on its first request";

    AmbientAudioManager::PlayNewMusic(second, 0.0f);
    m->PauseAll(true);
    EXPECT_EQ(channel.m_source1->pitch(), 0.0f);
    EXPECT_EQ(m->MusicSource().m_source2->pitch(), 0.0f);
    // Resuming writes a pitch of 1 and does not bring back an earlier value: the 2 set here is
    // lost, so a custom pitch on these sources does not survive PauseAll(false).
    m->MusicSource().m_source1->SetPitch(2.0f);
    m->PauseAll(false);
    EXPECT_EQ(channel.m_source2->pitch(), 1.0f);
    EXPECT_EQ(m->MusicSource().m_source1->pitch(), 1.0f);
}

TEST(AmbientAudioManager, ChannelSwitchOnEnable) {
    AmbientWorld w;
    const auto wind = AudioClip::WithLength("wind", 30.0);
    const auto theme = AudioClip::WithLength("theme", 30.0);
    engine::Object& o = w.world.CreateObject("Switch");
    // Inactive before the component is added, so that its enabling waits until newAudio is filled.
    // On an active object it would run with an empty list.
    o.SetActive(false);
    auto& sw = o.AddComponent<ZELT::Audio::SetAmbientAudioOnEnable>();
    sw.newAudio = {{ZELT::Audio::AudioTrackChannel::Music, theme, 0.0f},
                   {ZELT::Audio::AudioTrackChannel::Ambience, wind, 2.0f}};
    o.SetActive(true);
    AmbientAudioManager* m = AmbientAudioManager::Existing();
    ASSERT_NE(m, nullptr);
    // Each channel keeps its own pair of sources, so both entries are first requests and land in
    // source 1. No frame has run yet: the 0 s fade is already at 0.6, while the 2 s fade still
    // stands at 0.
    EXPECT_EQ(m->MusicSource().m_source1->clip(), theme);
    EXPECT_FLOAT_EQ(m->MusicSource().m_source1->volume(), 0.6f);
    EXPECT_EQ(m->AmbientSource().m_source1->clip(), wind);
    EXPECT_FLOAT_EQ(m->AmbientSource().m_source1->volume(), 0.0f) << "fading in over 2 s";
    w.world.RunFrames(90 * 2 + 2);
    EXPECT_FLOAT_EQ(m->AmbientSource().m_source1->volume(), 0.6f);
}

}  // namespace
