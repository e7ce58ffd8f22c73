// The orbiter's audio sources: set-up at wake, the queue modes, the played-once
// lists per source, two-source members, Reset, groups and failures.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/tests/AudioTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace KORV::Audio::testing {
namespace {

using Entry = AudioReplayEntry;
using Q = EAudioPriority;
using Strings = std::vector<std::string>;

// SetValue picks the clip type from the enumeration's C++ type, so a radio clip and an effect with
// the same number give different entries. Mode and priority are stored as they were requested.
Entry Radio(ERadioClips c, Q q, int prio = 0) {
    Entry e;
    e.SetValue(c);
    e.Queue = q;
    e.Priority = prio;
    return e;
}

// A member that drives two sources records one entry per source, so tests expect the same Effect
// entry twice for a single call.
Entry Effect(EAudioClips c, Q q, int prio = 0) {
    Entry e;
    e.SetValue(c);
    e.Queue = q;
    e.Priority = prio;
    return e;
}

// AudioScene assigns the clips while activation is deferred, so wake already finds them and can
// hand the looping sources theirs.
TEST(AudioSources, WakeMakesTwentySourcesAndStartsTheThreeLoops) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    EXPECT_EQ(scene.orbiter.GetComponents<engine::AudioSource>().size(), 20u);

    struct Row {
        const char* name;
        engine::AudioSource* source;
        bool loop;
        float volume;
        const char* clip;  // nullptr: none
        bool playing;
    };
    // One-shot sources hold no clip until something plays on them. The gear wind and rumble
    // sources have their loop clip from wake on but stay silent until their play member is called,
    // so "has a clip" and "is playing" are separate columns.
    const Row rows[] = {
        {"Radio", b.SourceRadio.get(), false, 1.0f, nullptr, false},
        {"AirframeWindInside", b.SourceAirframeWindInside.get(), true, 0.4f, "WindLoop", true},
        {"GearWindInside", b.SourceGearWindInside.get(), true, 1.0f, "Wind", false},
        {"AirframeWindOutside", b.SourceAirframeWindOutside.get(), true, 1.0f, "Wind", true},
        {"GearWindOutside", b.SourceGearWindOutside.get(), true, 1.0f, "Wind", false},
        {"FlightdeckInside", b.SourceFlightdeckInside.get(), true, 1.0f, "FlightdeckLoop", true},
        {"GearDeployInside", b.SourceGearDeployInside.get(), false, 1.0f, nullptr, false},
        {"ApuOutside", b.SourceApuOutside.get(), false, 1.0f, nullptr, false},
        {"TireSqueakNoseOutside", b.SourceTireSqueakNoseOutside.get(), false, 1.0f, nullptr, false},
        {"RumbleMainInside", b.SourceRumbleMainInside.get(), true, 1.0f, "RumbleMain", false},
        {"RumbleNoseInside", b.SourceRumbleNoseInside.get(), true, 1.0f, "RumbleNose", false},
        {"ChuteDeployInside", b.SourceChuteDeployInside.get(), false, 1.0f, nullptr, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The ASSERT ends the whole test on a missing source, because the lines below dereference
        // the pointer.
        ASSERT_NE(r.source, nullptr);
        EXPECT_EQ(r.source->loop(), r.loop);
        EXPECT_FLOAT_EQ(r.source->volume(), r.volume);
        if (r.clip) {
            ASSERT_TRUE(r.source->clip());
            EXPECT_EQ(r.source->clip()->name(), r.clip);
        } else {
            EXPECT_FALSE(r.source->clip());
        }
        EXPECT_EQ(r.source->isPlaying(), r.playing);
    }
    // The loops are not played through the replay: waking records nothing.
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
}

// A source assigned before wake is used instead of a new one, even when it sits on another object,
// but its settings are overwritten.
TEST(AudioSources, SourcesSetInTheSceneAreKeptAndSetUp) {
    engine::World world;
    engine::Object& o = world.CreateObject("Orbiter");
    engine::Object& speaker = world.CreateObject("Radio speaker");
    engine::AudioSource& mine = speaker.AddComponent<engine::AudioSource>();
    // Both values differ from what wake sets on the radio, so the checks below would notice a
    // source that was kept but not set up.
    mine.SetVolume(0.2f);
    mine.SetLoop(true);
    AudioSourcesBehaviour* b = nullptr;
    {
        // Activation waits until batch leaves this block. The radio and the clips have to be
        // assigned inside it; after the closing brace wake has run and would have made a radio
        // source of its own.
        auto batch = world.DeferActivation();
        b = &o.AddComponent<AudioSourcesBehaviour>();
        b->SourceRadio = &mine;
        GiveSilentClips(*b);
    }
    EXPECT_EQ(b->SourceRadio.get(), &mine);
    EXPECT_FALSE(mine.loop());
    EXPECT_FLOAT_EQ(mine.volume(), 1.0f);
    // One fewer than the twenty of a bare orbiter, since the radio now lives on the speaker
    // object.
    EXPECT_EQ(o.GetComponents<engine::AudioSource>().size(), 19u);
}

// Each mode on an idle radio and on a busy one (Okay playing, H1000 queued): what
// plays at once, what the queue plays afterwards, and whether GearDown is blocked.
TEST(AudioSources, QueueModeTable) {
    // playingAfter is read right after the request, startedLater holds what the queue starts
    // during the following seconds, and blocked tells whether a second GearDown request is
    // refused.
    struct Case {
        bool busy;
        Q mode;
        Strings playingAfter;
        Strings startedLater;
        bool blocked;
    };
    // A value outside the enumeration behaves like Idle in both halves of the table: it plays on
    // an idle radio and does nothing on a busy one.
    const Q unknown = static_cast<Q>(7);
    // On an idle radio the mode makes no difference. On a busy one Now replaces Okay but leaves
    // H1000 queued, Next goes before H1000, Queue goes after it, and Repeat sounds over Okay as a
    // second voice. Blocking follows from having played or queued the clip, except that Repeat on
    // a busy radio leaves it free.
    const Case cases[] = {
        {false, Q::Idle, {"GearDown"}, {}, true},
        {false, Q::Now, {"GearDown"}, {}, true},
        {false, Q::Next, {"GearDown"}, {}, true},
        {false, Q::Queue, {"GearDown"}, {}, true},
        {false, Q::Repeat, {"GearDown"}, {}, true},
        {false, unknown, {"GearDown"}, {}, true},
        {true, Q::Now, {"GearDown"}, {"H1000"}, true},
        {true, Q::Next, {"Okay"}, {"GearDown", "H1000"}, true},
        {true, Q::Queue, {"Okay"}, {"H1000", "GearDown"}, true},
        {true, Q::Repeat, {"Okay", "GearDown"}, {"H1000"}, false},
        {true, Q::Idle, {"Okay"}, {"H1000"}, false},
        {true, unknown, {"Okay"}, {"H1000"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.busy ? "busy, mode " : "idle, mode ") + std::to_string(static_cast<int>(c.mode)));
        AudioScene scene;
        AudioSourcesBehaviour& b = scene.b();
        if (c.busy) {
            b.PlayOkay(Q::Now, 0);
            b.PlayH1000(Q::Queue, 0);
            ASSERT_EQ(Playing(scene.radio()), Strings{"Okay"});
            // Drops the entries of Okay and H1000, so the comparison below sees GearDown alone.
            AudioReplayFrame::Collect();
        }
        b.PlayGearDown(c.mode, 7);
        // Every request that is not blocked is recorded, whatever it did.
        EXPECT_EQ(AudioReplayFrame::Collect().Entries, std::vector<Entry>{Radio(ERadioClips::GearDown, c.mode, 7)});
        EXPECT_EQ(Playing(scene.radio()), c.playingAfter);
        // Five seconds outlast the longest case, three clips of 1 s one after the other, so the
        // radio is idle for the second request. Run reports only clips started from the queue,
        // which is why a GearDown that played at once is absent here.
        EXPECT_EQ(scene.Run(5.0), c.startedLater);
        ASSERT_FALSE(scene.radio().isPlaying());

        // Now plays on any radio unless the clip is blocked, so silence and an empty record can
        // only come from the played-once list.
        b.PlayGearDown(Q::Now, 0);
        if (c.blocked) {
            EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
            EXPECT_FALSE(scene.radio().isPlaying());
        } else {
            EXPECT_EQ(AudioReplayFrame::Collect().Entries.size(), 1u);
            EXPECT_EQ(Playing(scene.radio()), Strings{"GearDown"});
        }
    }
}

// The queue before the first Run is OkTouch, GearDown, H1000, H3000: the two Queue calls were
// appended in order, then each Next was put in front.
TEST(AudioSources, NextGoesAheadOfQueuedCallsAndTheQueuePlaysOneAtATime) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    b.PlayOkay(Q::Now, 0);
    b.PlayH1000(Q::Queue, 0);
    b.PlayH3000(Q::Queue, 0);
    b.PlayGearDown(Q::Next, 0);
    b.PlayOkTouch(Q::Next, 0);  // the latest Next is at the head
    // Clips of 1 s: one starts each second, head first.
    EXPECT_EQ(scene.Run(0.9), Strings{});
    // The steps stop at 0.9, 1.9, 2.9 and 4.9 s, a tenth away from the clip changes at whole
    // seconds, so rounding in the summed time steps cannot move a start into the neighbouring
    // check.
    EXPECT_EQ(scene.Run(1.0), Strings{"OkTouch"});
    EXPECT_EQ(scene.Run(1.0), Strings{"GearDown"});
    EXPECT_EQ(scene.Run(2.0), (Strings{"H1000", "H3000"}));
    EXPECT_EQ(scene.Run(2.0), Strings{});
}

TEST(AudioSources, TheQueueIsServicedByTheFrameLoop) {
    AudioScene scene(0.5);
    // This test never calls scene.Run, which would advance the sources and call Update by hand.
    // Playback and the queue move only through RunFrames.
    engine::AudioSystem system(scene.world);
    scene.world.SetFrameDelta(0.01f);
    scene.b().PlayOkay(Q::Now, 0);
    scene.b().PlayH1000(Q::Queue, 0);
    scene.world.RunFrames(60);  // 0.6 s: Okay ended at 0.5 s, H1000 has started
    EXPECT_EQ(Playing(scene.radio()), Strings{"H1000"});
    // Now at 1.2 s: H1000 began at about 0.5 s, lasts 0.5 s, and nothing is queued behind it.
    scene.world.RunFrames(60);
    EXPECT_FALSE(scene.radio().isPlaying());
}

// A clip blocks only the source it played on: the same clip on another source plays.
TEST(AudioSources, PlayedOnceListsArePerSource) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    // The same clip object goes into both arrays. A played-once list shared between sources would
    // refuse the second call.
    auto shared = engine::AudioClip::WithLength("Chute", 1.0);
    // Replaced after wake and still heard below, so one-shot clips are taken from the arrays when
    // a play is requested.
    b.ClipsChuteDeployInside[0] = shared;
    b.ClipsChuteDeployOutside[0] = shared;
    b.PlayChuteDeployInside(Q::Now, 0);
    b.PlayChuteDeployOutside(Q::Now, 0);
    EXPECT_EQ(Playing(*b.SourceChuteDeployInside), Strings{"Chute"});
    EXPECT_EQ(Playing(*b.SourceChuteDeployOutside), Strings{"Chute"});
    EXPECT_EQ(AudioReplayFrame::Collect().Entries,
              (std::vector<Entry>{Effect(EAudioClips::ChuteDeployInside, Q::Now),
                                  Effect(EAudioClips::ChuteDeployOutside, Q::Now)}));
    // Lets both sources fall silent, so that isPlaying below can only be true if the repeated
    // request was accepted.
    scene.Run(2.0);
    b.PlayChuteDeployInside(Q::Now, 0);
    b.PlayChuteDeployOutside(Q::Now, 0);
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
    EXPECT_FALSE(b.SourceChuteDeployInside->isPlaying());
}

TEST(AudioSources, TwoSourceMembersJudgeEachSourceOnItsOwn) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    // First time: one entry per source.
    b.PlayGearDeploy(Q::Now, 0);
    EXPECT_EQ(Playing(*b.SourceGearDeployInside), Strings{"GearDeploy"});
    EXPECT_EQ(Playing(*b.SourceGearDeployOutside), Strings{"GearDeploy"});
    EXPECT_EQ(AudioReplayFrame::Collect().Entries,
              (std::vector<Entry>{Effect(EAudioClips::GearDeploy, Q::Now), Effect(EAudioClips::GearDeploy, Q::Now)}));
    // Both sources still play here, but the request is refused because of the played lists: a busy
    // source alone would still have left an entry, as the Idle case below shows.
    b.PlayGearDeploy(Q::Now, 0);
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());

    // After Reset: blocked on neither. The outside source is kept busy, so an Idle
    // request plays inside (and blocks it there) but leaves the outside one free.
    scene.Run(2.0);
    // Without Reset, GearDeploy would still be blocked on both sources from the first part.
    b.Reset();
    b.PlayGearDeployOutside(Q::Now, 0);
    // Drops the entry of the call that only serves to occupy the outside source.
    AudioReplayFrame::Collect();
    b.PlayGearDeploy(Q::Idle, 0);
    EXPECT_EQ(Playing(*b.SourceGearDeployInside), Strings{"GearDeploy"});
    EXPECT_EQ(Playing(*b.SourceGearDeployOutside), Strings{"GearDeployOutside"});
    // Two entries although only the inside source played: a request that finds its source busy is
    // recorded all the same.
    EXPECT_EQ(AudioReplayFrame::Collect().Entries.size(), 2u);
    scene.Run(2.0);
    // The outside source has played GearDeployOutside but not GearDeploy, and an ignored Idle
    // request adds nothing to its played list, so GearDeploy is still free there.
    b.PlayGearDeploy(Q::Idle, 0);  // inside blocked, outside plays
    EXPECT_FALSE(b.SourceGearDeployInside->isPlaying());
    EXPECT_EQ(Playing(*b.SourceGearDeployOutside), Strings{"GearDeploy"});
    EXPECT_EQ(AudioReplayFrame::Collect().Entries, std::vector<Entry>{Effect(EAudioClips::GearDeploy, Q::Idle)});

    // Tyre squeaks: Repeat on idle sources plays and blocks both.
    b.PlaySqueakNose(Q::Repeat, 0);
    EXPECT_TRUE(b.SourceTireSqueakNoseInside->isPlaying());
    EXPECT_TRUE(b.SourceTireSqueakNoseOutside->isPlaying());
    EXPECT_EQ(AudioReplayFrame::Collect().Entries.size(), 2u);
    scene.Run(2.0);
    // The sources are silent again, so the refusal comes from the list: Repeat does not override a
    // block.
    b.PlaySqueakNose(Q::Repeat, 0);
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
}

TEST(AudioSources, ResetEmptiesPlayedListsAndQueuesOnly) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    b.PlayOkay(Q::Now, 0);
    b.PlayH1000(Q::Queue, 0);
    b.PlayChuteDeployInside(Q::Now, 0);
    // Listed in the order of the requests. H1000 is included although it was only queued and never
    // sounds, since recording happens at the request.
    const std::vector<Entry> pending = {Radio(ERadioClips::Okay, Q::Now), Radio(ERadioClips::H1000, Q::Queue),
                                        Effect(EAudioClips::ChuteDeployInside, Q::Now)};
    b.Reset();
    // Playing sources go on; the pending entries stay for the recorder.
    EXPECT_EQ(Playing(scene.radio()), Strings{"Okay"});
    EXPECT_TRUE(b.SourceChuteDeployInside->isPlaying());
    EXPECT_TRUE(b.SourceAirframeWindInside->isPlaying());
    EXPECT_EQ(AudioReplayFrame::Collect().Entries, pending);
    // The queued call was dropped.
    EXPECT_EQ(scene.Run(3.0), Strings{});
    // Every clip can sound again.
    for (auto play : {&AudioSourcesBehaviour::PlayOkay, &AudioSourcesBehaviour::PlayH1000}) {
        (b.*play)(Q::Now, 0);
        scene.Run(2.0);
    }
    b.PlayChuteDeployInside(Q::Now, 0);
    // Blocked requests leave no entry, so three entries prove that both the radio's and the chute
    // source's lists were emptied, including the mark left by the queued H1000.
    EXPECT_EQ(AudioReplayFrame::Collect().Entries,
              (std::vector<Entry>{Radio(ERadioClips::Okay, Q::Now), Radio(ERadioClips::H1000, Q::Now),
                                  Effect(EAudioClips::ChuteDeployInside, Q::Now)}));
}

TEST(AudioSources, LoopMembersStartTheirSourcesAndRecordNothing) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    // One call starts two sources, the gear wind inside and outside. The airframe winds already
    // run from wake.
    b.PlayWindLoop(Q::Idle, 0);
    b.PlayRumbleMain(Q::Now, 0);
    b.Play(EAudioClips::RumbleNose, Q::Now, 0);
    EXPECT_TRUE(b.SourceGearWindInside->isPlaying());
    EXPECT_TRUE(b.SourceGearWindOutside->isPlaying());
    EXPECT_EQ(Playing(*b.SourceRumbleMainInside), Strings{"RumbleMain"});
    EXPECT_EQ(Playing(*b.SourceRumbleNoseInside), Strings{"RumbleNose"});
    // A second start leaves the running loop where it is.
    scene.Run(0.5);
    b.PlayRumbleMain(Q::Now, 0);
    // 0.5 s is the time since the first start. A restart by the second call would have set it back
    // to zero.
    EXPECT_NEAR(b.SourceRumbleMainInside->time(), 0.5f, 1e-4f);
    // A loop that was stopped starts again: loop members keep no played-once list.
    b.SourceFlightdeckInside->Stop();
    b.PlayFlightdeckLoop(Q::Now, 0);
    EXPECT_TRUE(b.SourceFlightdeckInside->isPlaying());
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
}

TEST(AudioSources, PlayByValueCallsTheMemberAndIgnoresValuesOutside) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    // The radio is idle, so even Queue plays at once; this is why YouGotIt is already heard below
    // without advancing time.
    b.Play(ERadioClips::YouGotIt, Q::Queue, 3);
    // Drives two sources, hence the two equal entries below.
    b.Play(EAudioClips::SqueakMainRight, Q::Repeat, 1);
    // 79 and -1 name no radio clip and 13 names no effect. Such calls return without sound, entry
    // or exception.
    b.Play(static_cast<ERadioClips>(79), Q::Now, 0);
    b.Play(static_cast<ERadioClips>(-1), Q::Now, 0);
    b.Play(static_cast<EAudioClips>(13), Q::Now, 0);
    EXPECT_EQ(AudioReplayFrame::Collect().Entries,
              (std::vector<Entry>{Radio(ERadioClips::YouGotIt, Q::Queue, 3),
                                  Effect(EAudioClips::SqueakMainRight, Q::Repeat, 1),
                                  Effect(EAudioClips::SqueakMainRight, Q::Repeat, 1)}));
    EXPECT_EQ(Playing(scene.radio()), Strings{"YouGotIt"});
    EXPECT_THROW(b.PlayWind(Q::Now, 0), std::logic_error);
    // Wind is a valid value whose member throws, and the error reaches the caller.
    // AudioReplayFrame::Play differs: it logs a warning and goes on with the next entry.
    EXPECT_THROW(b.Play(EAudioClips::Wind, Q::Now, 0), std::logic_error);
}

TEST(AudioSources, GroupsMuteTheirSourcesAndSwitchTheirListeners) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    auto& inside = scene.world.CreateObject("Cockpit ears").AddComponent<engine::AudioListener>();
    auto& outside = scene.world.CreateObject("Chase ears").AddComponent<engine::AudioListener>();
    b.ListenerInside = &inside;
    b.ListenerOutside = &outside;

    // The groups can be switched by member or by name; one of each is used here.
    b.DisableInside();
    b.Disable("Outside");
    std::vector<engine::AudioSource*> audible;
    for (engine::AudioSource* s : scene.orbiter.GetComponents<engine::AudioSource>())
        if (!s->mute()) audible.push_back(s);
    // The radio belongs to neither group, so it stays audible with both disabled.
    EXPECT_EQ(audible, std::vector<engine::AudioSource*>{b.SourceRadio.get()});
    EXPECT_FALSE(inside.enabled());
    EXPECT_FALSE(outside.enabled());
    // Muted sources keep playing.
    EXPECT_TRUE(b.SourceAirframeWindInside->isPlaying());

    // Enabling one group must leave the other muted with its listener off.
    b.Enable("Inside");
    int unmuted = 0;
    for (engine::AudioSource* s : scene.orbiter.GetComponents<engine::AudioSource>()) unmuted += s->mute() ? 0 : 1;
    EXPECT_EQ(unmuted, 11);  // radio and the ten inside sources
    EXPECT_TRUE(b.SourceApuOutside->mute());
    EXPECT_TRUE(inside.enabled());
    b.EnableOutside();
    EXPECT_TRUE(outside.enabled());
    EXPECT_FALSE(b.SourceApuOutside->mute());

    try {
        // Group names are case-sensitive, and an unknown one throws instead of being ignored.
        b.Enable("inside");
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Invalid Audio Tag selected");
    }
    EXPECT_THROW(b.Disable(""), std::invalid_argument);
}

// An array without an element: its member is skipped (warned once), the others work.
TEST(AudioSources, EmptyClipArrayIsSkippedWithOneWarning) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    // Cleared after wake, so the members meet the empty array at the moment of the request.
    b.ClipsH1000.clear();
    b.ClipsGearDeploy.clear();
    engine::LogCapture log;
    b.PlayH1000(Q::Now, 0);
    // The second request finds the array empty again but must not log again.
    b.PlayH1000(Q::Now, 0);
    // GearDeploy has two sources, yet its empty array gives one warning in total, not one per
    // source.
    b.PlayGearDeploy(Q::Now, 0);
    EXPECT_FALSE(scene.radio().isPlaying());
    EXPECT_FALSE(b.SourceGearDeployInside->isPlaying());
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
    EXPECT_EQ(log.Count("ClipsH1000 has no clip"), 1);
    EXPECT_EQ(log.Count("ClipsGearDeploy has no clip"), 1);
    b.PlayH3000(Q::Now, 0);
    EXPECT_EQ(Playing(scene.radio()), Strings{"H3000"});
}

}  // namespace
}  // namespace KORV::Audio::testing
