// Replay entries of the orbiter's sounds: what is recorded, the JSON form, and
// playing a frame's entries back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "cockpit/tests/AudioTestSupport.h"
#include "engine/core/Log.h"
#include "engine/data/Json.h"

namespace KORV::Audio::testing {
namespace {

using Entry = AudioReplayEntry;
using Q = EAudioPriority;
using Strings = std::vector<std::string>;

Entry Make(Entry::ClipType type, int clip, Q q, int prio) {
    Entry e;
    e.mClipType = type;
    e.mClip = clip;
    e.Queue = q;
    e.Priority = prio;
    return e;
}

TEST(AudioReplay, CollectedEntriesRoundTripThroughJson) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    b.PlayGearDown(Q::Now, 0);    // plays
    b.PlayH8000(Q::Next, 2);      // queued
    b.PlayOk(Q::Idle, 5);         // busy: not played, still recorded
    b.PlayGearDown(Q::Now, 0);    // blocked: not recorded
    b.PlayGearDeploy(Q::Now, 0);  // two sources, two entries

    const AudioReplayFrame frame = AudioReplayFrame::Collect();
    const std::string text = engine::WriteJson(frame);
    EXPECT_EQ(text,
              "{\"Entries\":["
              "{\"mClipType\":1,\"mClip\":38,\"Queue\":1,\"Priority\":0},"
              "{\"mClipType\":1,\"mClip\":18,\"Queue\":2,\"Priority\":2},"
              "{\"mClipType\":1,\"mClip\":51,\"Queue\":0,\"Priority\":5},"
              "{\"mClipType\":0,\"mClip\":2,\"Queue\":1,\"Priority\":0},"
              "{\"mClipType\":0,\"mClip\":2,\"Queue\":1,\"Priority\":0}]}");
    EXPECT_EQ(engine::ReadJson<AudioReplayFrame>(text), frame);
    // Collect handed the entries over: the next frame starts empty.
    EXPECT_EQ(engine::WriteJson(AudioReplayFrame::Collect()), "{\"Entries\":[]}");

    // Values outside the enumerations read back as they are (playing skips them);
    // a non-integer is an error that names the place.
    const auto odd =
        engine::ReadJson<AudioReplayFrame>("{\"Entries\":[{\"mClipType\":7,\"mClip\":-3,\"Queue\":9,\"Priority\":1}]}");
    EXPECT_EQ(odd.Entries, std::vector<Entry>{Make(static_cast<Entry::ClipType>(7), -3, static_cast<Q>(9), 1)});
    try {
        engine::ReadJson<AudioReplayFrame>("{\"Entries\":[{\"mClipType\":1,\"mClip\":2,\"Queue\":1.5}]}");
        FAIL() << "expected a JSON error";
    } catch (const engine::JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("Entries[0].Queue"), std::string::npos) << e.what();
    }
}

TEST(AudioReplay, PlayingAFrameRepeatsTheRequests) {
    AudioReplayFrame frame;
    {
        AudioScene recorded;
        recorded.b().PlayOkay(Q::Now, 0);
        recorded.b().PlayH1000(Q::Idle, 0);  // radio busy: recorded, not played
        recorded.b().PlayChuteDeployInside(Q::Now, 0);
        frame = AudioReplayFrame::Collect();
    }
    ASSERT_EQ(frame.Entries.size(), 3u);

    AudioScene replay;
    AudioSourcesBehaviour& b = replay.b();
    frame.Play(b);
    EXPECT_EQ(Playing(replay.radio()), Strings{"Okay"});
    EXPECT_EQ(Playing(*b.SourceChuteDeployInside), Strings{"ChuteDeployInside"});
    // The re-issued plays that were not blocked are pending again.
    EXPECT_EQ(AudioReplayFrame::Collect().Entries, frame.Entries);

    // The Idle entry alone, later, with the radio idle: it plays.
    replay.Run(2.0);
    AudioReplayFrame idleOnly{{frame.Entries[1]}};
    idleOnly.Play(b);
    EXPECT_EQ(Playing(replay.radio()), Strings{"H1000"});

    // Shown again without Reset, the frame is blocked; after Reset it sounds again.
    replay.Run(2.0);
    AudioReplayFrame::Collect();
    frame.Play(b);
    EXPECT_FALSE(replay.radio().isPlaying());
    EXPECT_TRUE(AudioReplayFrame::Collect().Entries.empty());
    b.Reset();
    frame.Play(b);
    EXPECT_EQ(Playing(replay.radio()), Strings{"Okay"});
}

// Entries that name nothing playable are skipped; a Wind entry is warned about
// instead of stopping the replay.
TEST(AudioReplay, UnplayableEntriesAreSkipped) {
    AudioScene scene;
    AudioSourcesBehaviour& b = scene.b();
    const AudioReplayFrame frame{{
        Make(static_cast<Entry::ClipType>(2), 0, Q::Now, 0),
        Make(Entry::ClipType::RADIO, 79, Q::Now, 0),
        Make(Entry::ClipType::AUDIO, 13, Q::Now, 0),
        Make(Entry::ClipType::AUDIO, -1, Q::Now, 0),
        Make(Entry::ClipType::AUDIO, static_cast<int>(EAudioClips::Wind), Q::Now, 0),
        Make(Entry::ClipType::RADIO, static_cast<int>(ERadioClips::OkTouch), Q::Now, 0),
    }};
    engine::LogCapture log;
    EXPECT_NO_THROW(frame.Play(b));
    EXPECT_EQ(log.Count("Replay audio entry Wind skipped"), 1);
    EXPECT_EQ(Playing(scene.radio()), Strings{"OkTouch"});
    EXPECT_EQ(AudioReplayFrame::Collect().Entries, std::vector<Entry>{frame.Entries.back()});
}

TEST(AudioReplay, EntryValueTakesOnlyClipEnumerations) {
    Entry e;
    e.SetValue(ERadioClips::YouGotIt);
    EXPECT_EQ(e.mClipType, Entry::ClipType::RADIO);
    EXPECT_EQ(e.mClip, 78);
    e.SetValue(EAudioClips::ChuteDeployInside);
    EXPECT_EQ(e.mClipType, Entry::ClipType::AUDIO);
    EXPECT_EQ(e.mClip, 12);
    try {
        e.SetValue(EAudioPriority::Now);
        FAIL() << "expected an argument error";
    } catch (const std::invalid_argument& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Expecting Setup.EAudioClips or Setup.ERadioClips, got KORV::Audio::EAudioPriority");
    }
    AudioReplayFrame::Collect();
    EXPECT_THROW(AudioReplayFrame::Add(3, Q::Now, 0), std::invalid_argument);
    AudioReplayFrame::Add(ERadioClips::H1000, Q::Queue, 4);
    EXPECT_EQ(AudioReplayFrame::Collect().Entries, std::vector<Entry>{Make(Entry::ClipType::RADIO, 0, Q::Queue, 4)});
}

}  // namespace
}  // namespace KORV::Audio::testing
