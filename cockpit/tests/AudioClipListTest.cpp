// The clip-list asset and the assignment of its clips: shipped list, silent
// fallback of the stated length, present sound files, bad entries.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cockpit/AudioSourcesBehaviour.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/runtime/World.h"

namespace KORV::Audio {
namespace {

using Setup::EAudioClips;
using Setup::ERadioClips;

// Checks how the JSON clip list is loaded and turned into clips on the audio component. The
// shipped list is compared with the two sound enums and then loaded without sound files; a
// hand-built list goes straight to AssignClips with a temporary folder; faulty lists are written
// to disk and must be refused by LoadClips. LoadClips works through the process-wide default asset
// store, so the tests that call it set the assets root, reset the store, and put both back at the
// end.
const std::filesystem::path kAssets = std::filesystem::path(SHUTTLE_SOURCE_DIR) / "assets";

TEST(AudioClipList, ShippedListNamesEverySoundOnceInOrder) {
    engine::AssetStore store(kAssets);
    const auto list = store.Load<ClipList>(kOrbiterClipListAsset);
    ASSERT_EQ(list->Clips.size(), 92u);
    for (int i = 0; i < 92; ++i) {
        const ClipListEntry& e = list->Clips[static_cast<size_t>(i)];
        SCOPED_TRACE(e.Name);
        // The list holds the audio clips first and then the radio clips, each in enum order. Index
        // kAudioClipCount is therefore radio clip 0.
        const char* expected = i < Setup::kAudioClipCount
                                   ? Setup::ToString(static_cast<EAudioClips>(i))
                                   : Setup::ToString(static_cast<ERadioClips>(i - Setup::kAudioClipCount));
        EXPECT_EQ(e.Name, expected);
        EXPECT_GT(e.Length, 0.0f);
        EXPECT_LE(e.Length, 15.0f);
        // Only the path is checked here: it must stay inside the audio folder, but the file need
        // not exist.
        EXPECT_NO_THROW(engine::ResolveInside(kAssets / "audio", e.File));
    }
}

TEST(AudioClipList, WithoutSoundFilesEveryClipIsSilenceOfItsStatedLength) {
    engine::DataFolders::SetAssetsRoot(kAssets);
    // The reset must follow the change of root, so that the next Default() call works with the new
    // folder.
    engine::AssetStore::ResetDefault();
    const auto list = engine::AssetStore::Default().Load<ClipList>(kOrbiterClipListAsset);

    engine::World world;
    engine::Object& o = world.CreateObject("Orbiter");
    engine::LogCapture log;
    AudioSourcesBehaviour* b = nullptr;
    {
        // Activation is held back until this block ends, so the clips are in place before the
        // component wakes and starts its loops.
        auto batch = world.DeferActivation();
        b = &o.AddComponent<AudioSourcesBehaviour>();
        ASSERT_TRUE(b->LoadClips());
    }
    EXPECT_TRUE(log.Contains("Orbiter audio: 92 of 92 clips have no sound file"));
    for (const ClipListEntry& e : list->Clips) {
        SCOPED_TRACE(e.Name);
        // Points at the component's own slot for the entry. Both enums are searched by name, and a
        // name found in neither leaves it null and fails the assertion below.
        const std::shared_ptr<engine::AudioClip>* clip = nullptr;
        for (int i = 0; i < Setup::kAudioClipCount; ++i)
            if (e.Name == Setup::ToString(static_cast<EAudioClips>(i)))
                clip = &b->Clips(static_cast<EAudioClips>(i))[0];
        for (int i = 0; i < Setup::kRadioClipCount; ++i)
            if (e.Name == Setup::ToString(static_cast<ERadioClips>(i)))
                clip = &b->Clips(static_cast<ERadioClips>(i))[0];
        ASSERT_TRUE(clip && *clip);
        EXPECT_EQ((*clip)->name(), e.Name);
        // A silent clip has no samples but keeps its name and stated length.
        EXPECT_FALSE((*clip)->hasSampleData());
        EXPECT_NEAR((*clip)->length(), e.Length, 1e-4f);
    }
    // The loops got their clips at wake.
    EXPECT_EQ(b->SourceFlightdeckInside->clip(), b->ClipsFlightdeckLoop[0]);
    EXPECT_TRUE(b->SourceFlightdeckInside->isPlaying());

    // A list that does not exist gives false, not an exception.
    EXPECT_FALSE(b->LoadClips("audio/NoSuchList"));
    engine::DataFolders::SetAssetsRoot({});
    engine::AssetStore::ResetDefault();
}

TEST(AudioClipList, PresentFilesAreReadAndBadEntriesSkipped) {
    // The process id in the name keeps test runs that share the temporary folder apart.
    const auto folder =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_cockpit_cliplist");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "radio");
    const std::vector<float> quarter(2000, 0.25f);  // 0.25 s at 8000 Hz
    ASSERT_TRUE(engine::WriteWav16(folder / "radio" / "one.wav", quarter, 1, 8000));
    { std::ofstream(folder / "radio" / "garbage.wav") << "not a sound"; }
    { std::ofstream(folder.parent_path() / "outside.wav") << "never read"; }

    ClipList list;
    list.Clips = {
        {"H1000", "radio/one.wav", 9.0f, ""},      // the file decides the length
        {"H3000", "radio/missing.wav", 1.5f, ""},  // no file: silence
        {"Bogus", "radio/one.wav", 1.0f, ""},      // no such sound
        {"H3000", "radio/one.wav", 1.0f, ""},      // listed twice
        {"H500", "radio/one.wav", -1.0f, ""},      // bad length
        {"H600", "../outside.wav", 2.0f, ""},      // leaves the folder: silence
        {"H700", "radio/garbage.wav", 0.75f, ""},  // unreadable: silence
        {"GearDeploy", "", 3.0f, ""},              // no file named
    };
    AudioSourcesBehaviour b;
    engine::LogCapture log;
    // Five entries yield a clip: H1000, the first H3000, H600, H700 and GearDeploy. "Bogus", the
    // second H3000 and H500 are dropped.
    EXPECT_EQ(b.AssignClips(list, folder), 5);

    EXPECT_TRUE(b.ClipsH1000[0]->hasSampleData());
    EXPECT_EQ(b.ClipsH1000[0]->name(), "H1000");
    // The 0.25 s of the file win over the 9 s stated in the list.
    EXPECT_NEAR(b.ClipsH1000[0]->length(), 0.25f, 1e-6f);
    EXPECT_FALSE(b.ClipsH3000[0]->hasSampleData());
    // The first listing of H3000 wins: 1.5 s of silence, although the second one names a file that
    // exists.
    EXPECT_NEAR(b.ClipsH3000[0]->length(), 1.5f, 1e-6f);
    // A bad length leaves the slot present but null, so indexing it is still valid.
    EXPECT_FALSE(b.ClipsH500[0]);
    // A refused path costs only the sound: the entry still gets a clip of its stated length.
    EXPECT_NEAR(b.ClipsH600[0]->length(), 2.0f, 1e-6f);
    EXPECT_NEAR(b.ClipsH700[0]->length(), 0.75f, 1e-6f);
    EXPECT_NEAR(b.ClipsGearDeploy[0]->length(), 3.0f, 1e-6f);

    EXPECT_TRUE(log.Contains("no orbiter sound is named \"Bogus\""));
    EXPECT_TRUE(log.Contains("\"H3000\" is listed more than once"));
    EXPECT_TRUE(log.Contains("\"H500\" has no valid length"));
    EXPECT_TRUE(log.Contains("\"H600\""));
    EXPECT_TRUE(log.Contains("\"H700\""));
    EXPECT_TRUE(log.Contains("Clip list names no clip for ClipsWindLoop, ClipsWind, "));
    // Of the five assigned clips only H1000 has samples.
    EXPECT_TRUE(log.Contains("Orbiter audio: 4 of 5 clips have no sound file"));
    std::filesystem::remove_all(folder);
    // This file lies beside the folder, not in it, so remove_all above does not reach it.
    std::filesystem::remove(folder.parent_path() / "outside.wav");
}

// AssignClips skips a bad entry and carries on, but LoadClips refuses the whole list for one
// fault. Each list here has a single fault, and the message must name the entry by its zero-based
// index and sound name.
TEST(AudioClipList, AListWithAFaultIsALoadErrorNamingTheEntry) {
    const auto root =
        std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-shuttle_cockpit_badlist");
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "audio");
    engine::WriteFileAtomically(root / "audio" / "Twice.json",
                                std::string(R"({"Clips": [{"Name": "H1000", "Length": 1.0},)"
                                            R"( {"Name": "H1000", "Length": 2.0}]})"));
    engine::WriteFileAtomically(root / "audio" / "Outside.json",
                                std::string(R"({"Clips": [{"Name": "H500", "File": "../x.wav", "Length": 1.0}]})"));
    engine::DataFolders::SetAssetsRoot(root);
    engine::AssetStore::ResetDefault();
    {
        AudioSourcesBehaviour b;
        engine::LogCapture log;
        EXPECT_FALSE(b.LoadClips("audio/Twice"));
        EXPECT_TRUE(log.Contains("Clips[1] \"H1000\": the name is listed more than once"));
        EXPECT_FALSE(b.LoadClips("audio/Outside"));
        EXPECT_TRUE(log.Contains("Clips[0] \"H500\": the file is outside the assets folder"));
        // Nothing was assigned.
        EXPECT_TRUE(b.ClipsH1000.empty() || !b.ClipsH1000[0]);
        EXPECT_TRUE(b.ClipsH500.empty() || !b.ClipsH500[0]);
    }
    // The default store is taken off the temporary root before that folder is deleted.
    engine::DataFolders::SetAssetsRoot({});
    engine::AssetStore::ResetDefault();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace KORV::Audio
