// Voice lines: the shared queue's sequencing, speakers, single lines and timed conversations.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "shell/DialogueManager.h"
#include "shell/DialogueQueue.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::World;
using ZELT::Audio::DialogueManager;
using ZELT::Audio::DialogueQueue;
using ZELT::Audio::TimedDialogue;

// The audio system is built on world, so world has to be declared first and outlive it.
struct AudioWorld {
    World world;
    engine::AudioSystem audio{world};

    // Runs frames until `seconds` of game time have passed, calling `each` after every frame.
    template <class F>
    void RunFor(float seconds, F each) {
        // The end is fixed once and whole frames are run up to it. The small margin in the loop
        // keeps a rounding error from adding a frame. Game time has to advance: at a time scale of
        // 0 the loop would not end.
        const double end = engine::Time::timeAsDouble() + seconds;
        while (engine::Time::timeAsDouble() < end - 1e-6) {
            world.RunFrame();
            each();
        }
    }
    void RunFor(float seconds) {
        RunFor(seconds, [] {});
    }
};

std::shared_ptr<AudioClip> Clip(const std::string& name, double seconds) {
    return AudioClip::WithLength(name, seconds);
}

// Each clip the queue's source started, with the game time it was first seen playing.
struct Start {
    std::string clip;
    double time;
};

// Samples the queue's source after every frame, so a start is seen up to one frame late. A line
// already playing when the watch begins is listed too. The queue must exist before the call, which
// means that at least one line has been enqueued.
std::vector<Start> WatchQueue(AudioWorld& w, float seconds) {
    std::vector<Start> starts;
    bool wasPlaying = false;
    w.RunFor(seconds, [&] {
        AudioSource* source = DialogueQueue::Instance()->audioSource();
        const bool playing = source->isPlaying();
        // A start is a change from silence to sound, or a different clip than the last one listed.
        // The second test catches a line that follows another without a silent frame between them.
        if (playing && (!wasPlaying || starts.empty() || starts.back().clip != source->clip()->name())) {
            starts.push_back({source->clip()->name(), engine::Time::timeAsDouble()});
        }
        wasPlaying = playing;
    });
    return starts;
}

TEST(DialogueQueue, TheFirstLineCreatesThePersistentQueue) {
    AudioWorld w;
    engine::Object& placed = w.world.CreateObject("Placed");
    auto& placedQueue = placed.AddComponent<DialogueQueue>();
    EXPECT_NE(placed.GetComponent<AudioSource>(), nullptr) << "a queue brings its own source";
    EXPECT_EQ(DialogueQueue::Instance(), nullptr) << "a placed queue never becomes the Instance";

    // The first call to EnqueueDialogue creates the shared queue, even though a placed one already
    // exists in the world.
    DialogueQueue::EnqueueDialogue(Clip("a", 1.0), 1.0f, 1.0f);
    DialogueQueue* queue = DialogueQueue::Instance();
    ASSERT_NE(queue, nullptr);
    EXPECT_NE(queue, &placedQueue);
    EXPECT_EQ(queue->object().name(), "[Dialogue Queue]");
    EXPECT_TRUE(queue->object().IsPersistent());
    EXPECT_NE(queue->audioSource(), nullptr);
    // The queue brings its own source, so creating it must not add a second one beside it.
    EXPECT_EQ(queue->object().GetComponents<AudioSource>().size(), 1u);
}

TEST(DialogueQueue, ANewLineDropsTheWaitingOnesButNotThePlayingOne) {
    AudioWorld w;
    // The arguments after the clip are pitch and volume. Each call drops what is still waiting,
    // and no frame runs between the calls, so only third is left.
    for (const char* name : {"first", "second", "third"}) DialogueQueue::EnqueueDialogue(Clip(name, 1.0), 1.0f, 0.5f);
    EXPECT_EQ(DialogueQueue::queuedDialogue().size(), 1u);
    std::vector<Start> starts = WatchQueue(w, 2.0f);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].clip, "third");
    EXPECT_NEAR(starts[0].time, 0.1, 0.02) << "the first check comes 0.1 s after the queue is enabled";
    EXPECT_FLOAT_EQ(DialogueQueue::Instance()->audioSource()->volume(), 0.5f);

    // While one plays, two more come: the playing line goes on, then only the newest plays.
    DialogueQueue::EnqueueDialogue(Clip("playing", 1.0), 1.0f, 1.0f);
    // The queue looks for work every 0.5 s, so after 0.6 s the line must have started, and being 1
    // s long it is still playing when the next two arrive.
    w.RunFor(0.6f);
    ASSERT_EQ(DialogueQueue::Instance()->audioSource()->clip()->name(), "playing");
    DialogueQueue::EnqueueDialogue(Clip("dropped", 1.0), 1.0f, 1.0f);
    DialogueQueue::EnqueueDialogue(Clip("newest", 1.0), 1.0f, 1.0f);
    starts = WatchQueue(w, 3.0f);
    // The watch begins in the middle of the first line and lists it as its first start, so two
    // entries mean that exactly one more line followed.
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].clip, "playing");
    EXPECT_EQ(starts[1].clip, "newest");
}

TEST(DialogueQueue, WithoutSkippingLinesPlayInOrderAtTheNextCheckAfterTheLastEnds) {
    AudioWorld w;
    DialogueQueue::EnqueueDialogue(Clip("a", 0.7), 1.0f, 1.0f);
    // Skipping is on by default, and the flag belongs to an instance that exists only after the
    // first line. It is cleared here, before b arrives, or each later line would drop the one
    // waiting.
    DialogueQueue::Instance()->skipRemaining = false;
    DialogueQueue::EnqueueDialogue(Clip("b", 0.7), 1.0f, 1.0f);
    DialogueQueue::EnqueueDialogue(Clip("c", 0.2), 2.0f, 1.0f);
    const std::vector<Start> starts = WatchQueue(w, 3.0f);
    ASSERT_EQ(starts.size(), 3u);
    // Checks at 0.1, 0.6, 1.1, 1.6, 2.1 ...: a plays 0.1–0.8, b 1.1–1.8, c from 2.1.
    const char* names[] = {"a", "b", "c"};
    // A line that ends between two checks leaves a gap: a ends at 0.8 and b waits until 1.1, then
    // b ends at 1.8 and c waits until 2.1.
    const double times[] = {0.1, 1.1, 2.1};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(starts[i].clip, names[i]);
        EXPECT_NEAR(starts[i].time, times[i], 0.02) << names[i];
    }
    EXPECT_FLOAT_EQ(DialogueQueue::Instance()->audioSource()->pitch(), 2.0f);
    EXPECT_TRUE(DialogueQueue::queuedDialogue().empty());
}

TEST(DialogueQueue, ADisabledQueueStopsChecking) {
    AudioWorld w;
    DialogueQueue::EnqueueDialogue(Clip("held", 0.5), 1.0f, 1.0f);
    // The queue is disabled before its first check at 0.1 s. The full second that follows would
    // have covered the checks at 0.1 and 0.6.
    DialogueQueue::Instance()->SetEnabled(false);
    w.RunFor(1.0f);
    EXPECT_FALSE(DialogueQueue::Instance()->audioSource()->isPlaying());
    DialogueQueue::Instance()->SetEnabled(true);
    // Enabling starts the checks afresh with the short wait of 0.1 s, so 0.2 s is enough. The line
    // itself stayed in the queue meanwhile.
    w.RunFor(0.2f);
    EXPECT_TRUE(DialogueQueue::Instance()->audioSource()->isPlaying());
}

// A manager with three speakers and a few lines.
struct DialogueScene : AudioWorld {
    DialogueManager* manager = nullptr;
    AudioSource* commander = nullptr;
    AudioSource* commanderSecond = nullptr;
    AudioSource* pilot = nullptr;
    AudioSource* ground = nullptr;
    // A clip set on the commander's source beforehand, to show that spoken lines play beside it
    // and do not replace it.
    std::shared_ptr<AudioClip> ownClip = Clip("own", 5.0);

    DialogueScene() {
        engine::Object& voices = world.CreateObject("Voices");
        commander = &world.CreateObject("Commander", &voices.transform()).AddComponent<AudioSource>();
        commander->SetClip(ownClip);
        commanderSecond = &world.CreateObject("CommanderB", &voices.transform()).AddComponent<AudioSource>();
        pilot = &world.CreateObject("Pilot", &voices.transform()).AddComponent<AudioSource>();
        ground = &world.CreateObject("Ground", &voices.transform()).AddComponent<AudioSource>();
        manager = &world.CreateObject("Dialogue").AddComponent<DialogueManager>();
        // Commander has two sources, of which only the first may speak. The lower-case commander
        // leads to the pilot's source, so a lookup that ignored case would return the wrong one.
        // Nobody is a known speaker with no source.
        manager->speakers = {{"Commander", {commander, commanderSecond}},
                             {"commander", {pilot}},
                             {"Pilot", {pilot}},
                             {"Ground", {ground}},
                             {"Nobody", {}}};
        // Each id maps to the text, the clip and the speaker's name. The entry lost names a
        // speaker that is not in the list, and silent names one that has no source.
        manager->AllDialogue() = {
            {"cdr_1", {"Roll program.", Clip("cdr_1", 2.0), "Commander"}},
            {"cdr_2", {"Roger.", Clip("cdr_2", 2.0), "Commander"}},
            {"plt_1", {"Gear down.", Clip("plt_1", 1.0), "Pilot"}},
            {"gnd_1", {"Go at throttle up.", Clip("gnd_1", 1.0), "Ground"}},
            {"lost", {"Anyone?", Clip("lost", 1.0), "Missing"}},
            {"silent", {"...", Clip("silent", 1.0), "Nobody"}},
        };
    }
    // One-shot clips now playing on a source.
    static std::vector<std::string> OneShots(const AudioSource* s) {
        // A source can hold its own clip's voice beside the one-shots, so the voices are filtered.
        // Their order is kept, and the tests rely on it to see which line came first.
        std::vector<std::string> out;
        for (const auto& v : s->voices()) {
            if (v.oneShot) out.push_back(v.clip->name());
        }
        return out;
    }
};

TEST(DialogueManager, PlaysALineOverItsSpeakersFirstSource) {
    DialogueScene s;
    EXPECT_EQ(DialogueManager::Instance(), s.manager);
    EXPECT_EQ(s.manager->GetSpeakerByName("Commander"), s.commander);
    EXPECT_EQ(s.manager->GetSpeakerByName("commander"), s.pilot) << "names match exactly";
    EXPECT_EQ(s.manager->GetSpeakerByName("Nobody"), nullptr) << "a speaker without sources";
    EXPECT_EQ(s.manager->GetSpeakerByName("Missing"), nullptr);

    // Both lines are requested within the same frame. Neither waits for the other: direct lines
    // bypass the queue and sound together.
    s.manager->PlayDialogue("cdr_1");
    s.manager->PlayDialogue("cdr_2");
    EXPECT_EQ(DialogueScene::OneShots(s.commander), (std::vector<std::string>{"cdr_1", "cdr_2"})) << "lines overlap";
    EXPECT_EQ(s.commander->clip(), s.ownClip) << "the source's own clip is untouched";
    EXPECT_TRUE(DialogueScene::OneShots(s.commanderSecond).empty());
}

TEST(DialogueManager, SkipsLinesWithoutAPlayableSpeakerAndWarnsOfUnknownIds) {
    DialogueScene s;
    engine::LogCapture log;
    s.manager->PlayDialogue("lost");
    s.manager->PlayDialogue("silent");
    // A source can be unable to play in two ways, both tried here: the component itself is
    // disabled, or the object that carries it is inactive.
    s.pilot->SetEnabled(false);
    s.manager->PlayDialogue("plt_1");
    s.ground->object().SetActive(false);
    s.manager->PlayDialogue("gnd_1");
    // This is checked before the unknown id is played, so the single warning counted below can
    // come only from that call.
    EXPECT_TRUE(log.Entries().empty()) << "speaker problems are skipped silently";
    for (AudioSource* source : {s.commander, s.commanderSecond, s.pilot, s.ground}) {
        EXPECT_TRUE(DialogueScene::OneShots(source).empty());
    }

    s.manager->PlayDialogue("no_such_line");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].text, "No dialogue listed with id : no_such_line");
}

TEST(DialogueManager, ConversationLinesStartAtTheirOffsetsFromTheCall) {
    DialogueScene s;
    s.world.RunFrame();
    TimedDialogue conversation;
    // The lines are deliberately not sorted by time: gnd_1 at 0.5 is listed before cdr_2 at 0.3
    // but must be heard after it.
    conversation.dialogueSequence = {{"cdr_1", 0.0f}, {"plt_1", 0.0f}, {"gnd_1", 0.5f}, {"cdr_2", 0.3f}};
    s.manager->PlayConversationDelayed(conversation, 0.2f);

    struct Heard {
        std::string clip;
        long long frame;
        double time;
    };
    std::vector<Heard> heard;
    // No frame runs between the call and this reading, so it is the exact time from which the
    // offsets count.
    const double called = engine::Time::timeAsDouble();
    s.RunFor(1.5f, [&] {
        for (AudioSource* source : {s.commander, s.pilot, s.ground}) {
            for (const auto& v : source->voices()) {
                if (!v.oneShot) continue;
                bool seen = false;
                for (const Heard& h : heard) seen = seen || h.clip == v.clip->name();
                // A one-shot stays among the voices for as long as it sounds, so each clip is
                // noted only the first time it is seen.
                if (!seen) heard.push_back({v.clip->name(), engine::Time::frameCount(), engine::Time::timeAsDouble()});
            }
        }
    });
    ASSERT_EQ(heard.size(), 4u);
    // cdr_1 and plt_1 start together, and their order in the list comes from the loop, which
    // visits the commander before the pilot. The frame numbers are what prove they started at
    // once.
    EXPECT_EQ(heard[0].clip, "cdr_1");
    EXPECT_EQ(heard[1].clip, "plt_1");
    EXPECT_EQ(heard[0].frame, heard[1].frame) << "lines at the same time start in the same frame";
    EXPECT_NEAR(heard[0].time - called, 0.2, 0.03);
    EXPECT_EQ(heard[2].clip, "cdr_2");
    // The delay and the offset add up: 0.2 + 0.3 = 0.5 here and 0.2 + 0.5 = 0.7 for gnd_1.
    EXPECT_NEAR(heard[2].time - called, 0.5, 0.03) << "each time counts from the call, not the previous line";
    EXPECT_EQ(heard[3].clip, "gnd_1");
    EXPECT_NEAR(heard[3].time - called, 0.7, 0.03);
}

TEST(DialogueManager, ConversationsEndWithTheManager) {
    DialogueScene s;
    TimedDialogue conversation;
    conversation.dialogueSequence = {{"plt_1", 0.5f}};
    s.manager->PlayConversation(conversation);
    // The manager is destroyed while the line is still 0.5 s away. The line is 1 s long, so had it
    // started it would still be sounding when the full second is over, and the empty list is a
    // real proof.
    s.world.Destroy(s.manager->object());
    s.RunFor(1.0f);
    EXPECT_TRUE(DialogueScene::OneShots(s.pilot).empty());
    EXPECT_EQ(DialogueManager::Instance(), nullptr);
}

TEST(DialogueManager, ACopySpeaksThroughItsOwnSources) {
    AudioWorld w;
    engine::Object& original = w.world.CreateObject("Crew");
    auto& voice = w.world.CreateObject("Voice", &original.transform()).AddComponent<AudioSource>();
    auto& manager = original.AddComponent<DialogueManager>();
    manager.speakers = {{"Commander", {&voice}}};
    // Copying the crew copies its child too, so the speaker list of the copy has to be redirected
    // from the original voice to the copied one.
    engine::Object& copy = w.world.Instantiate(original);
    auto* copied = copy.GetComponent<DialogueManager>();
    ASSERT_NE(copied, nullptr);
    AudioSource* copiedVoice = copy.transform().GetChild(0).object().GetComponent<AudioSource>();
    EXPECT_EQ(copied->GetSpeakerByName("Commander"), copiedVoice);
    // The original must keep its own voice; the redirection may change only the copy.
    EXPECT_EQ(manager.GetSpeakerByName("Commander"), &voice);
    EXPECT_EQ(DialogueManager::Instance(), copied) << "the manager enabled last";
}

}  // namespace
