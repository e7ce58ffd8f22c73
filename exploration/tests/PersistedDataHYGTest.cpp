// The catalogue component in a running world: registration, the background load, the scene
// builder's fill, the import component and the developer check.
#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Assets.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/runtime/World.h"
#include "exploration/CatalogueComponents.h"
#include "exploration/CatalogueFile.h"
#include "exploration/CatalogueSetup.h"
#include "exploration/PersistedDataHYG.h"
#include "exploration/tests/TestCatalogue.h"

namespace {

using namespace ZELT::SpaceVis;
using catalogue_test::Sample;
using catalogue_test::SampleFolder;
using catalogue_test::ScratchFolder;

// A catalogue whose every column holds `mark` in each of its `rows` entries.
persistHYG Marked(int mark, int rows) {
    // The generic lambda is instantiated for each column type: text columns get the mark as
    // decimal text, the others get it cast to their value type. Marked(3, 2) thus holds "3" twice
    // in a text column and 3 twice in a numeric one. With rows at 0 the columns stay empty, which
    // MarkOf reports as -1.
    persistHYG c;
    c.ForEachColumn([&](const ColumnInfo&, auto& column) {
        using C = std::decay_t<decltype(column)>;
        for (int i = 0; i < rows; ++i) {
            if constexpr (std::is_same_v<C, TextColumn>)
                column.Append(std::to_string(mark));
            else
                column.push_back(static_cast<typename C::value_type>(mark));
        }
    });
    return c;
}

// The mark shared by all 38 columns, or -1 when they disagree (or differ in length).
int MarkOf(const persistHYG& c) {
    // Both checks come before c.id[0] is read, so an empty catalogue or one with uneven columns
    // gives -1 and no out-of-range access. A test mark must therefore not be -1 itself.
    if (!c.ColumnsAgree() || c.RowCount() == 0) return -1;
    const int mark = c.id[0];
    bool same = true;
    c.ForEachColumn([&](const ColumnInfo&, const auto& column) {
        using C = std::decay_t<decltype(column)>;
        // Every entry is compared with the first id, not just one per column, so a catalogue put
        // together from two loads comes out as -1 and not as the mark of either.
        for (std::size_t i = 0; i < column.size(); ++i) {
            if constexpr (std::is_same_v<C, TextColumn>)
                same = same && column[i] == std::to_string(mark);
            else
                same = same && column[i] == static_cast<typename C::value_type>(mark);
        }
    });
    return same ? mark : -1;
}

// A world whose streaming-assets folder is a scratch folder.
class CatalogueWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The assets root is process-wide state. It has to point at the scratch folder before a
        // test saves, loads or fills, and TearDown puts it back so that the next test does not
        // inherit a folder that is about to be removed.
        engine::DataFolders::SetAssetsRoot(dir_.path());
        std::filesystem::create_directories(Streaming());
    }
    void TearDown() override {
        engine::DataFolders::SetAssetsRoot({});
        engine::AssetStore::ResetDefault();
    }
    std::filesystem::path Streaming() const { return dir_.path() / "streaming"; }
    std::filesystem::path DatFile() const { return Streaming() / "persistHYG.dat"; }
    // The reference stays usable only as long as the object lives in world_. Calling this twice in
    // one test makes a second catalogue, which removes its own object.
    PersistedDataHYG& NewCatalogue(const char* name = "HYG") {
        return world_.CreateObject(name).AddComponent<PersistedDataHYG>();
    }
    // Runs frames until the condition holds, for at most a minute of wall time (the worker
    // may be slow to start on a busy machine).
    bool RunFramesUntil(const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all. Running out of time returns false and leaves the failure to the caller.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            world_.RunFrame();
        }
        return true;
    }
    // Runs frames until the load routine has ended.
    void Finish(const engine::RoutineHandle& load) {
        // A fatal assertion in a helper returns from the helper only. After a timeout the calling
        // test carries on, and its own expectations are still evaluated.
        ASSERT_TRUE(RunFramesUntil([&] { return !load.IsRunning(); }));
    }

    // Members are destroyed in reverse order, so the world and its components go first, while the
    // folder still exists. Swapping these two declarations would remove the folder under a living
    // world.
    ScratchFolder dir_;
    engine::World world_;
};

TEST_F(CatalogueWorld, BackgroundLoadReplacesEveryColumnAndLogsItsTime) {
    const persistHYG sample = Sample();
    PersistedDataHYG::SaveFile(sample, DatFile());
    PersistedDataHYG& hyg = NewCatalogue();
    // The catalogue starts with other contents, two rows of mark 3, so equality with the sample at
    // the end shows that the load replaced them.
    hyg.Assign(Marked(3, 2));
    engine::LogCapture log;
    const engine::RoutineHandle load = hyg.Load();
    // No frame has run yet: Load itself must have reset the progress and logged the folder by the
    // time it returns.
    EXPECT_EQ(hyg.loadprogress, 0.0f);
    EXPECT_TRUE(log.Contains(Streaming().string()));
    Finish(load);
    EXPECT_EQ(hyg.loadprogress, 1.0f);
    EXPECT_TRUE(hyg.columns() == sample);
    EXPECT_EQ(log.Count("HYG loaded in:"), 1);
    // The elapsed time differs from run to run, so only the start and the end of the line are
    // compared, and both must belong to the same entry.
    bool secondsLine = false;
    for (const auto& e : log.Entries())
        secondsLine = secondsLine || (e.text.rfind("HYG loaded in:", 0) == 0 && e.text.ends_with(" seconds."));
    EXPECT_TRUE(secondsLine);
    // Rows by HIP number follow the new columns.
    EXPECT_EQ(hyg.RowOfHip(677), 1);
    EXPECT_EQ(hyg.RowOfHip(71683), static_cast<int>(sample.RowCount()) - 10);
}

TEST_F(CatalogueWorld, LoadingTwiceReplacesTheColumnsTwice) {
    PersistedDataHYG& hyg = NewCatalogue();
    PersistedDataHYG::SaveFile(Marked(1, 4), DatFile());
    Finish(hyg.Load());
    EXPECT_EQ(MarkOf(hyg), 1);
    // The second file has another mark and another length. Had the load appended to the first four
    // rows, there would be 11 rows and MarkOf would give -1.
    PersistedDataHYG::SaveFile(Marked(2, 7), DatFile());
    Finish(hyg.Load());
    EXPECT_EQ(MarkOf(hyg), 2);
    EXPECT_EQ(hyg.RowCount(), 7u);
}

TEST_F(CatalogueWorld, WithoutTheFileOnlyLoadProgressChanges) {
    // SetUp creates the streaming folder but no catalogue file, so this load finds nothing to
    // read. It must still end normally, with progress at 1 and the timing line logged, because
    // callers wait on those.
    PersistedDataHYG& hyg = NewCatalogue();
    hyg.Assign(Marked(5, 3));
    engine::LogCapture log;
    Finish(hyg.Load());
    EXPECT_EQ(MarkOf(hyg), 5);
    EXPECT_EQ(hyg.RowCount(), 3u);
    EXPECT_EQ(hyg.loadprogress, 1.0f);
    EXPECT_EQ(log.Count("HYG loaded in:"), 1);
}

TEST_F(CatalogueWorld, ABadFileKeepsTheOldColumnsAndStillEndsTheLoad) {
    const std::vector<std::uint8_t> good = EncodeCatalogue(Marked(9, 5));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    std::vector<std::uint8_t> flipped = good;
    // One bit changes in the fifth byte from the end. The length and the opening bytes stay
    // intact, so the damage has to be reported by the checksum and not as a truncation or a wrong
    // magic.
    flipped[good.size() - 5] ^= 0x01;
    // Each case pairs the damaged bytes with the words its error must contain. The truncated one
    // keeps exactly 300 bytes, so the message has to name byte 300.
    const Case cases[] = {
        {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 300), "truncated at byte 300"},
        {"flipped byte", flipped, "CRC"},
        {"not a catalogue", {'h', 'e', 'l', 'l', 'o', '\n', 'w', 'o', 'r', 'l', 'd'}, "magic"},
        {"empty", {}, "magic"},
    };
    PersistedDataHYG& hyg = NewCatalogue();
    for (const Case& c : cases) {
        // Columns and progress are set again for each case, since the previous pass left the
        // progress at 1 and would otherwise satisfy the check below by itself.
        hyg.Assign(Marked(4, 6));
        hyg.loadprogress = 0.0f;
        engine::WriteFileAtomically(DatFile(), c.bytes);
        // A new capture per case makes the count of one timing line refer to this load alone.
        engine::LogCapture log;
        Finish(hyg.Load());
        EXPECT_EQ(MarkOf(hyg), 4) << c.name;
        EXPECT_EQ(hyg.RowCount(), 6u) << c.name;
        EXPECT_EQ(hyg.loadprogress, 1.0f) << c.name;
        EXPECT_EQ(log.Count("HYG loaded in:"), 1) << c.name;
        // A single entry must be at error level, name the file and give the cause; the three
        // spread over several entries do not count.
        bool named = false;
        for (const auto& e : log.Entries())
            named =
                named || (e.level == engine::LogLevel::Error && e.text.find(DatFile().string()) != std::string::npos &&
                          e.text.find(c.says) != std::string::npos);
        EXPECT_TRUE(named) << c.name;
    }
}

TEST_F(CatalogueWorld, AMainThreadReaderNeverSeesColumnsOfTwoLoads) {
    // Two files of different marks and lengths; 200 loads, started while others still run, as
    // the files are replaced under them.
    PersistedDataHYG& hyg = NewCatalogue();
    // Mark 100 with 3 rows stands for the state before any load has finished, so the loop can tell
    // it from both files.
    hyg.Assign(Marked(100, 3));
    std::vector<engine::RoutineHandle> loads;
    int started = 0;
    int frames = 0;
    std::vector<int> seen;
    // The loop goes on after the last start until no routine is running, so late finishers are
    // checked too. The frame limit ends it if a load hangs.
    while ((started < 200 || std::any_of(loads.begin(), loads.end(), [](const auto& h) { return h.IsRunning(); })) &&
           frames < 10000000) {
        // A load starts on every second frame whether or not earlier ones have ended, so a load
        // that takes longer than two frames overlaps the next. Starts alternate: the first writes
        // mark 1 with 40 rows, the second mark 2 with 57.
        if (started < 200 && frames % 2 == 0) {
            const int mark = started % 2 ? 2 : 1;
            PersistedDataHYG::SaveFile(Marked(mark, mark == 1 ? 40 : 57), DatFile());
            loads.push_back(hyg.Load());
            ++started;
        }
        world_.RunFrame();
        ++frames;
        // The columns are read between frames, as other main-thread code would do. A mixture of
        // two loads gives -1 here and fails, and the row count must also belong to the mark that
        // was found.
        const int mark = MarkOf(hyg);
        ASSERT_TRUE(mark == 1 || mark == 2 || mark == 100) << "frame " << frames;
        ASSERT_EQ(hyg.RowCount(), mark == 1 ? 40u : mark == 2 ? 57u : 3u);
        // Only changes are recorded: marks of 100, 1, 1, 2 over four frames leave 100, 1, 2. More
        // than two entries therefore mean at least two visible replacements.
        if (seen.empty() || seen.back() != mark) seen.push_back(mark);
    }
    EXPECT_EQ(started, 200);
    EXPECT_GT(seen.size(), 2u);  // the columns did change, load after load
    EXPECT_EQ(hyg.loadprogress, 1.0f);
}

TEST_F(CatalogueWorld, ASecondCatalogueDestroysItsOwnObject) {
    PersistedDataHYG& first = NewCatalogue("first");
    EXPECT_EQ(PersistedDataHYG::persHYG.get(), &first);
    engine::Object& second = world_.CreateObject("second");
    second.AddComponent<PersistedDataHYG>();
    // The duplicate is gone after this frame, so the reference `second` must not be used any more;
    // the check looks the object up by name instead.
    world_.RunFrame();
    EXPECT_EQ(world_.Find("second"), nullptr);
    EXPECT_EQ(PersistedDataHYG::persHYG.get(), &first);
    // The registered one survives leaving its scene.
    world_.DestroyScene(engine::kDefaultScene, true);
    world_.RunFrame();
    EXPECT_EQ(PersistedDataHYG::persHYG.get(), &first);
    EXPECT_NE(world_.Find("first"), nullptr);
}

TEST_F(CatalogueWorld, LoadtestHYGStartsTheBackgroundLoadOfItsCatalogue) {
    PersistedDataHYG::SaveFile(Marked(6, 2), DatFile());
    PersistedDataHYG& hyg = NewCatalogue();
    engine::Object& o = world_.CreateObject("loader");
    {
        // Activation waits until the batch goes out of scope, so persHYG is already set when the
        // component starts. Without the batch it could start with no catalogue to load.
        auto batch = world_.DeferActivation();
        o.AddComponent<LoadtestHYG>().persHYG = &hyg;
    }
    // The component keeps the load's handle to itself, so the test watches the progress, which
    // reaches 1 when the load ends.
    ASSERT_TRUE(RunFramesUntil([&] { return hyg.loadprogress == 1.0f; }));
    EXPECT_EQ(MarkOf(hyg), 6);
}

TEST_F(CatalogueWorld, FillPrefersThePersistedFileElseImportsTheSample) {
    // Two levels above assets/exploration/catalogue is the assets folder itself, which is the root
    // wanted here.
    engine::DataFolders::SetAssetsRoot(SampleFolder().parent_path().parent_path());
    engine::AssetStore::ResetDefault();
    // The sample's folder has no streaming assets, so the fill imports the sample and says so.
    PersistedDataHYG& hyg = NewCatalogue();
    {
        engine::LogCapture log;
        // The result is checked without running a frame: unlike Load, the fill is complete when it
        // returns.
        ASSERT_TRUE(FillCatalogue(hyg));
        EXPECT_TRUE(hyg.columns() == Sample());
        EXPECT_TRUE(log.Contains("imported the sample catalogue"));
    }
    engine::DataFolders::SetAssetsRoot(dir_.path());
    engine::AssetStore::ResetDefault();
    PersistedDataHYG::SaveFile(Marked(8, 3), DatFile());
    ASSERT_TRUE(FillCatalogue(hyg));
    EXPECT_EQ(MarkOf(hyg), 8);
    // A damaged file: named in the log; the sample cannot be found under this root either.
    engine::WriteFileAtomically(DatFile(), std::string_view("HYGCAT\r\nxx"));
    engine::LogCapture log;
    EXPECT_FALSE(FillCatalogue(hyg));
    EXPECT_EQ(MarkOf(hyg), 8);
    EXPECT_TRUE(log.Contains("truncated at byte 10"));
}

TEST_F(CatalogueWorld, IngestComponentFillsItsCatalogueAndSavesInTheWorkingFolder) {
    engine::DataFolders::SetAssetsRoot(SampleFolder().parent_path().parent_path());
    engine::AssetStore::ResetDefault();
    const auto before = std::filesystem::current_path();
    // The component saves relative to the working folder, which is process-wide. The old one is
    // kept and restored further down; the checks in between are non-fatal, so the restore is
    // reached even when one fails.
    std::filesystem::current_path(dir_.path());
    PersistedDataHYG& hyg = NewCatalogue();
    engine::Object& o = world_.CreateObject("import");
    {
        engine::Log::SetStderr(false);
        engine::LogCapture log;
        auto batch = world_.DeferActivation();
        o.AddComponent<IngestHYG>().persHYG = &hyg;
    }
    engine::Log::SetStderr(true);
    const persistHYG sample = Sample();
    // No frame has run since the block closed, so the import has to finish during activation.
    EXPECT_TRUE(hyg.columns() == sample);
    // The file is expected directly in the scratch folder, not in its streaming subfolder where
    // DatFile() points.
    EXPECT_TRUE(ReadCatalogueFile((dir_.path() / "persistHYG.dat").string()) == sample);

    // A resource that is missing: logged, nothing written, nothing changed.
    std::filesystem::remove(dir_.path() / "persistHYG.dat");
    hyg.Assign(Marked(2, 2));
    engine::Object& o2 = world_.CreateObject("import2");
    engine::LogCapture log;
    {
        auto batch = world_.DeferActivation();
        auto& ingest = o2.AddComponent<IngestHYG>();
        ingest.persHYG = &hyg;
        // Only the label resource is replaced. One missing input must be enough to stop the import
        // before it touches the catalogue or the disk.
        ingest.labelResource = "exploration/catalogue/none";
    }
    std::filesystem::current_path(before);
    EXPECT_TRUE(log.Contains("IngestHYG: text resource \"exploration/catalogue/none\" not found"));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "persistHYG.dat"));
    EXPECT_EQ(MarkOf(hyg), 2);
}

TEST_F(CatalogueWorld, DeveloperCheckLogsTheLastRightAscensionAndTheFixedRowsName) {
    engine::DataFolders::SetAssetsRoot(SampleFolder().parent_path().parent_path());
    engine::AssetStore::ResetDefault();
    PersistedDataHYG& hyg = NewCatalogue();
    hyg.Assign(Sample());
    engine::LogCapture log;
    engine::Object& o = world_.CreateObject("check");
    {
        auto batch = world_.DeferActivation();
        o.AddComponent<Test_HYGprefab>().hygdata = &hyg;
    }
    ASSERT_EQ(log.Entries().size(), 2u);
    const std::string marker = " /\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\ ";
    // 10.94 h times 15 is 164.1 degrees, or about 2.864 radians, so the text after the marker
    // begins with 2.8. Comparing the prefix alone leaves the number of printed digits open.
    EXPECT_EQ(log.Entries()[0].text.rfind(marker + "2.8", 0), 0u) << log.Entries()[0].text;  // Gl 406 at 10.94 h
    EXPECT_EQ(log.Entries()[1].text, marker + "Alpheratz");
}

TEST_F(CatalogueWorld, RowIndicesAreCheckedAndUnknownFixedRowsLoggedOnce) {
    engine::DataFolders::SetAssetsRoot(SampleFolder().parent_path().parent_path());
    engine::AssetStore::ResetDefault();
    PersistedDataHYG& hyg = NewCatalogue();
    hyg.Assign(Marked(1, 10));
    engine::LogCapture log;
    StarIndicesHYG indices;
    // With 10 rows the valid indices are 0 to 9, so 10, -1 and 1000000 drop out. The rest keep
    // their order, and one line reports the count of three and the first offender.
    indices.id = {0, 9, 10, -1, 4, 1000000};
    EXPECT_EQ(indices.RowsIn(hyg), (std::vector<int>{0, 9, 4}));
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_TRUE(log.Contains("StarIndicesHYG: 3 row indices outside the catalogue's 10 rows skipped (first: 10)"));
    log.Clear();
    // HIP 677 is not in this catalogue, and "nothing" names no row: each logged once.
    EXPECT_EQ(hyg.FixedRow("Test_HYGprefab"), -1);
    EXPECT_EQ(hyg.FixedRow("Test_HYGprefab"), -1);
    EXPECT_EQ(hyg.FixedRow("nothing"), -1);
    EXPECT_EQ(hyg.FixedRow("nothing"), -1);
    EXPECT_EQ(log.Entries().size(), 2u);
    EXPECT_FALSE(hyg.IsRow(-1));
    EXPECT_FALSE(hyg.IsRow(10));
    EXPECT_TRUE(hyg.IsRow(9));
}

TEST(PersistedDataHYG, DecodesEncodedNonAsciiCharacters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // The pair D83D DE00 joins into U+1F600 and becomes four UTF-8 bytes, while a high half alone
    // becomes U+FFFD. Malformed or short escapes stay as written. The euro case splits its literal
    // because a hex escape would otherwise take in the following A.
    const Case cases[] = {
        {"Bo\\u00f6tes", "Bo\xC3\xB6tes"},
        {"\\u03B1 Cen", "\xCE\xB1 Cen"},
        {"\\u20AC\\u0041",
         "\xE2\x82\xAC"
         "A"},
        {"\\uD83D\\uDE00", "\xF0\x9F\x98\x80"},
        {"lone \\uD83D!", "lone \xEF\xBF\xBD!"},
        {"\\uzzzz stays", "\\uzzzz stays"},
        {"short \\u12", "short \\u12"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PersistedDataHYG::DecodeEncodedNonAsciiCharacters(c.in), c.out) << c.in;
}

}  // namespace
