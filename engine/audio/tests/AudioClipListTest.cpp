// Clip data that unloads and loads again, background loads seen at a frame
// start, and clip lists: their checks, stand-in silence, present sound files
// and spoken texts.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/Files.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"

namespace engine {
namespace {

// A folder of its own for each test (the tests run side by side).
struct TempAssets {
    std::filesystem::path root;
    explicit TempAssets(const std::string& name)
        : root(std::filesystem::temp_directory_path() /
               ("shuttle_cliplist_" + std::to_string(::getpid()) + "_" + name)) {
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "narration" / "lines");
    }
    ~TempAssets() { std::filesystem::remove_all(root); }
    void Write(const std::string& name, const std::string& text) const { WriteFileAtomically(root / name, text); }
    std::filesystem::path Tone(const std::string& name, int frames, float value) const {
        const auto file = root / name;
        // Tones are mono at 8000 Hz, so 800 frames last 0.1 s. This is an EXPECT because the
        // ASSERT macros need a function that returns void.
        EXPECT_TRUE(WriteWav16(file, std::vector<float>(static_cast<size_t>(frames), value), 1, 8000));
        return file;
    }
};

// Follows one silent clip through unload and reload, then checks the clips that have no samples at
// all and the lengths that are refused.
TEST(AudioClipData, SilentClipsDropTheirSamplesAndMakeThemAgain) {
    // At 8000 Hz, 1.5 s makes the 12000 mono samples checked below.
    auto clip = AudioClip::Silent("Intro", 1.5);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->hasSampleData());
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->samples(), 12000);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(clip->data().size(), 12000u);

    EXPECT_TRUE(clip->UnloadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
    EXPECT_TRUE(clip->data().empty());
    EXPECT_EQ(clip->samples(), 12000);  // the length stays known
    // Filled with ones, so that the zeros found after the reload must have been written by
    // GetData.
    std::vector<float> buf(4, 1.0f);
    EXPECT_FALSE(clip->GetData(buf, 0));
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    ASSERT_EQ(clip->data().size(), 12000u);
    EXPECT_TRUE(clip->GetData(buf, 100));
    EXPECT_EQ(buf, std::vector<float>(4, 0.0f));

    // A length-only clip has no data to drop or make.
    auto gap = AudioClip::WithLength("gap", 2.0, 1, 8000);
    EXPECT_FALSE(gap->UnloadAudioData());
    EXPECT_TRUE(gap->LoadAudioData());
    EXPECT_TRUE(gap->data().empty());

    LogCapture log;
    EXPECT_EQ(AudioClip::Silent("bad", -1.0), nullptr);
    EXPECT_EQ(AudioClip::Silent("huge", 1e9), nullptr);
    // Each refused length logs once: the negative one and the one too long to make.
    EXPECT_EQ(log.Count("AudioClip.Silent"), 2);
}

// Asks for a clip's data in its frame update and notes the state it sees in
// each step.
class LoadProbe : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    // Counted from 1, like frame, which Update raises before it compares the two.
    int requestAtFrame = 1;
    std::vector<std::string> seen;
    int frame = 0;
    void Update() override {
        ++frame;
        // The state is noted before the request is made, so a change caused by the request shows
        // first in the same frame's LateUpdate.
        seen.push_back("update " + std::to_string(frame) + ": " + Name(clip->loadState()));
        if (frame == requestAtFrame) clip->LoadAudioData();
    }
    void LateUpdate() override { seen.push_back("late " + std::to_string(frame) + ": " + Name(clip->loadState())); }
    static std::string Name(AudioDataLoadState s) {
        switch (s) {
            case AudioDataLoadState::Unloaded: return "Unloaded";
            case AudioDataLoadState::Loading: return "Loading";
            case AudioDataLoadState::Loaded: return "Loaded";
            case AudioDataLoadState::Failed: return "Failed";
        }
        // Reached only by a value outside the four enumerators; the switch has no default, which
        // lets compilers warn when one is added.
        return "?";
    }
};

// Runs the same three frames for a clip read from a file and for a silent one, since both must
// show the same states at the same steps.
TEST(AudioClipData, BackgroundLoadsReadLoadingUntilTheNextFrameStart) {
    TempAssets assets("background");
    // 800 frames at 8000 Hz are 0.1 s, the same length as the silent clip, so one size check
    // serves both rounds.
    const auto file = assets.Tone("narration/tone.wav", 800, 0.5f);
    for (const bool fromFile : {true, false}) {
        SCOPED_TRACE(fromFile ? "WAV clip" : "silent clip");
        World world;
        AudioSystem audio{world};
        std::shared_ptr<AudioClip> clip = fromFile ? AudioClip::LoadWav(file, false) : AudioClip::Silent("s", 0.1);
        ASSERT_TRUE(clip);
        // A silent clip is made with its samples loaded, while LoadWav with false starts without
        // them. Unloading brings both to the same starting state.
        if (!fromFile) {
            ASSERT_TRUE(clip->UnloadAudioData());
        }
        clip->SetLoadInBackground(true);
        LoadProbe& probe = world.CreateObject("Probe").AddComponent<LoadProbe>();
        probe.clip = clip;
        probe.requestAtFrame = 2;
        // One frame before the request, one that makes it and one that sees it done. The system's
        // FrameStart tick finishes the load, so even a read that ends early stays hidden until
        // frame 3.
        for (int i = 0; i < 3; ++i) world.RunFrame();
        const std::vector<std::string> expected = {"update 1: Unloaded", "late 1: Unloaded", "update 2: Unloaded",
                                                   "late 2: Loading",    "update 3: Loaded", "late 3: Loaded"};
        EXPECT_EQ(probe.seen, expected);
        ASSERT_EQ(clip->data().size(), 800u);
        // The tone's level tells real file data from silence; the tolerance leaves room for 16-bit
        // rounding.
        EXPECT_NEAR(clip->data()[10], fromFile ? 0.5f : 0.0f, 1e-4f);
        EXPECT_EQ(AudioClip::PendingBackgroundLoads(), 0);
    }
}

// There is no AudioSystem here, so nothing finishes the loads until the test calls
// FinishBackgroundLoads itself. That keeps the Loading state in view for as long as the checks
// need it.
TEST(AudioClipData, BackgroundLoadsThatFailOrOutliveTheirClip) {
    TempAssets assets("background_fail");
    const auto file = assets.Tone("narration/gone.wav", 400, 0.25f);
    auto clip = AudioClip::LoadWav(file, false);
    ASSERT_TRUE(clip);
    clip->SetLoadInBackground(true);
    // Removed after the clip was made but before its data is asked for. The request is still
    // accepted, and the failure comes out only when the load is finished.
    std::filesystem::remove(file);
    EXPECT_TRUE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loading);
    // Still loading: unloading and loading again change nothing.
    EXPECT_FALSE(clip->UnloadAudioData());
    EXPECT_TRUE(clip->LoadAudioData());
    // The second request joined the first, so a single load is pending.
    EXPECT_EQ(AudioClip::PendingBackgroundLoads(), 1);
    LogCapture log;
    // A failed load counts as finished too, hence 1 and not 0.
    EXPECT_EQ(AudioClip::FinishBackgroundLoads(), 1);
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
    EXPECT_TRUE(log.Contains("cannot load"));

    // A clip dropped while its read runs is skipped.
    auto lost = AudioClip::Silent("lost", 0.5);
    // Without this the samples would already be there and the request below would have nothing to
    // load.
    lost->UnloadAudioData();
    lost->SetLoadInBackground(true);
    lost->LoadAudioData();
    lost.reset();
    // The load's clip is gone, so it is not counted, yet it must leave the pending list.
    EXPECT_EQ(AudioClip::FinishBackgroundLoads(), 0);
    EXPECT_EQ(AudioClip::PendingBackgroundLoads(), 0);
}

// Loads one list under several options. It holds an entry with a file, one whose file is absent
// and one that names no file, and later steps move single clips into mixed states before acting on
// the whole set.
TEST(AudioClipLists, FilesReplaceTheSilenceAndTextsAreKept) {
    TempAssets assets("read");
    // 4000 frames at 8000 Hz are 0.5 s, deliberately far from the 9.0 s the list claims, to show
    // which of the two wins.
    assets.Tone("narration/lines/Hello.wav", 4000, 0.5f);
    assets.Write("narration/Lines.json", R"({"Clips": [
        {"Name": "Hello", "File": "lines/Hello.wav", "Length": 9.0, "Text": "Hello there."},
        {"Name": "Absent", "File": "lines/Absent.wav", "Length": 2.5, "Text": "Nobody recorded me."},
        {"Name": "Quiet", "Length": 0.25}
    ]})");
    AssetStore store(assets.root);
    const AudioClipSet set = LoadAudioClipList("narration/Lines", {}, store);
    ASSERT_EQ(set.size(), 3);
    // Absent and Quiet are the silent ones: a file that is not there counts the same as no file
    // named.
    EXPECT_EQ(set.silentCount(), 2);
    const auto hello = set.Find("Hello");
    ASSERT_TRUE(hello);
    EXPECT_EQ(hello->name(), "Hello");
    EXPECT_NEAR(hello->length(), 0.5f, 1e-6f);  // the file decides the length
    EXPECT_NEAR(hello->Sample(10, 0), 0.5f, 1e-4f);
    EXPECT_EQ(set.Text("Hello"), "Hello there.");
    const auto absent = set.Find("Absent");
    ASSERT_TRUE(absent);
    EXPECT_TRUE(absent->hasSampleData());
    EXPECT_EQ(absent->frequency(), 8000);
    // The listed 2.5 s at 8000 Hz, since there is no file to give a length.
    EXPECT_EQ(absent->samples(), 20000);
    EXPECT_EQ(set.Text("Absent"), "Nobody recorded me.");
    // An entry without a text and an unknown name both read as an empty text, so Text alone cannot
    // tell them apart; Find can.
    EXPECT_EQ(set.Text("Quiet"), "");
    EXPECT_EQ(set.Find("Nobody"), nullptr);
    EXPECT_EQ(set.Text("Nobody"), "");

    // Length-only stand-ins, and clips made unloaded or loading in the background.
    const AudioClipSet lengths = LoadAudioClipList("narration/Lines", {.silence = ListedSilence::LengthOnly}, store);
    EXPECT_FALSE(lengths.Find("Absent")->hasSampleData());
    EXPECT_NEAR(lengths.Find("Absent")->length(), 2.5f, 1e-6f);
    const AudioClipSet later = LoadAudioClipList("narration/Lines", {.preload = false}, store);
    for (const auto& item : later.items()) EXPECT_EQ(item.clip->loadState(), AudioDataLoadState::Unloaded);
    const AudioClipSet background = LoadAudioClipList("narration/Lines", {.loadInBackground = true}, store);
    for (const auto& item : background.items()) {
        EXPECT_TRUE(item.clip->loadInBackground());
        EXPECT_EQ(item.clip->loadState(), AudioDataLoadState::Loading) << item.entry.Name;
    }
    // No AudioSystem runs in this test, so the loads are finished by hand.
    AudioClip::FinishBackgroundLoads();
    for (const auto& item : background.items()) EXPECT_EQ(item.clip->loadState(), AudioDataLoadState::Loaded);

    // Unloading skips clips still loading; loading skips loaded, loading and failed ones.
    background.Find("Hello")->UnloadAudioData();
    background.Find("Absent")->LoadAudioData();  // loaded: stays
    background.UnloadAudioData();
    // Hello was already unloaded on its own; the set's unload has to leave it so and still drop
    // the other two.
    for (const auto& item : background.items()) EXPECT_EQ(item.clip->loadState(), AudioDataLoadState::Unloaded);
    background.Find("Quiet")->LoadAudioData();  // now loading
    background.UnloadAudioData();
    // Quiet was the only clip loading, and the set's unload must not disturb it.
    EXPECT_EQ(background.Find("Quiet")->loadState(), AudioDataLoadState::Loading);
    background.LoadAudioData();
    // Hello had been unloaded, so the set's load starts it again, in the background as the set was
    // made.
    EXPECT_EQ(background.Find("Hello")->loadState(), AudioDataLoadState::Loading);
    AudioClip::FinishBackgroundLoads();
    EXPECT_EQ(background.Find("Hello")->loadState(), AudioDataLoadState::Loaded);
    EXPECT_NEAR(background.Find("Hello")->Sample(10, 0), 0.5f, 1e-4f);
}

// Each bad list goes through both entry points: LoadAudioClipList has to throw a DataError with
// the message, and TryLoadAudioClipList has to return nothing and log the same message.
TEST(AudioClipLists, FaultsAreLoadErrorsNamingTheEntry) {
    TempAssets assets("faults");
    struct Case {
        const char* clips;
        const char* message;
    };
    // Messages are matched as parts of the full error. The index counts from 0, so a fault in the
    // second entry reads Clips[1]; a value of the wrong type is reported by its field,
    // Clips[0].Length, without the entry's name.
    const Case cases[] = {
        {R"({"Name": "A", "Length": 1.0}, {"Name": "B", "Length": -0.5})",
         "Clips[1] \"B\": the length -0.5 is negative"},
        {R"({"Name": "A", "Length": 1.0}, {"Name": "A", "Length": 2.0})",
         "Clips[1] \"A\": the name is listed more than once"},
        {R"({"Name": "A", "File": "../Other.wav", "Length": 1.0})",
         "Clips[0] \"A\": the file is outside the assets folder"},
        {R"({"Name": "A", "File": "/etc/passwd", "Length": 1.0})",
         "Clips[0] \"A\": the file is outside the assets folder"},
        {R"({"Name": "", "Length": 1.0})", "Clips[0] \"\": the entry has no name"},
        {R"({"Name": "A", "Length": null})", "Clips[0] \"A\": the length is not finite"},
        {R"({"Name": "A", "Length": 1e6})", "Clips[0] \"A\": the length 1000000 is more than 3600 seconds"},
        {R"({"Name": "A", "Length": "long"})", "Clips[0].Length"},
    };
    AssetStore store(assets.root);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clips);
        // Each case gets a file of its own, so none can be answered with another's list.
        const std::string name = "narration/Bad" + std::to_string(n++);
        assets.Write(name + ".json", std::string(R"({"Clips": [)") + c.clips + "]}");
        try {
            LoadAudioClipList(name, {}, store);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below, and the test framework reports it as a failure.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Made anew for each case, so a message logged for an earlier one cannot satisfy the
        // check.
        LogCapture log;
        EXPECT_FALSE(TryLoadAudioClipList(name, {}, store).has_value());
        EXPECT_TRUE(log.Contains(c.message));
    }
    // A missing list names its file.
    LogCapture log;
    EXPECT_FALSE(TryLoadAudioClipList("narration/None", {}, store).has_value());
    EXPECT_TRUE(log.Contains("None"));
}

}  // namespace
}  // namespace engine
