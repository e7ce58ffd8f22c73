/*
 * Exercises AssetStore against a folder tree that the fixture builds afresh for each of its tests:
 * typed JSON records, plain text resources, caching, asynchronous loads and the messages of failed
 * loads. The fixture's constructor writes its files before a test body runs, and the bodies then
 * load by name, rewrite a file on disk or collect a thrown message through the fixture's helpers.
 * The last test stands apart, because it steers the process-wide default store through an
 * environment variable and has to reset that store both before and after its checks.
 */
#include "engine/data/Assets.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/tests/TempFolder.h"

namespace fs = std::filesystem;

namespace card {
// Members a file leaves out keep these defaults, so the rewritten Launch card, which has no
// "lines", still loads.
struct IntroCard {
    bool _useCard = false;
    float duration = 0.0f;
    std::vector<std::string> lines;
};
// The member names listed here are also the JSON keys, which is why the files spell "_useCard"
// with its underscore.
SHUTTLE_JSON_RECORD(IntroCard, _useCard, duration, lines)
}  // namespace card

namespace {

using card::IntroCard;
using engine::AssetStore;

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() : root_(temp_.path() / "assets"), store_(root_) {
        // Makes root_ and "cards" in one call. This has to come before the writes, since an atomic
        // write into a missing folder throws.
        fs::create_directories(root_ / "cards");
        Write("cards/Launch.json", R"({"_useCard":true,"duration":4.5,"lines":["Launch","Day 1"]})");
        // Well-formed JSON with the wrong type for one member, so the failure comes from reading
        // the record, at $.duration, and not from the parser.
        Write("cards/Broken.json", R"({"_useCard":true,"duration":"long"})");
        Write("cards/Cut.json", R"({"_useCard":tr)");
        Write("hygdata.csv", "id,ra,dec\n1,0.0,0.0\n");
        Write("notes.txt", "first\n");
        Write("notes.csv", "second\n");
        fs::create_directories(temp_.path() / "secret");
        // Lands beside root_, not under it. The file exists and holds a valid card, so a refusal
        // of "../secret/card" cannot be mistaken for a missing file.
        Write("../secret/card.json", R"({"_useCard":true})");
    }

    void Write(const std::string& name, const std::string& text) { engine::WriteFileAtomically(root_ / name, text); }

    // An empty result means that f threw nothing. Exceptions other than DataError are not caught
    // here and reach the test framework.
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const engine::DataError& e) {
            return e.what();
        }
        return "";
    }

    // The order of these three fields matters: root_ is computed from temp_ and store_ is built
    // from root_. Destruction runs in reverse, so the store goes before the folder it reads.
    engine::testing::TempFolder temp_;
    fs::path root_;
    AssetStore store_;
};

TEST_F(AssetsTest, LoadsTypedAssetsByNameAndCachesThem) {
    auto card = store_.Load<IntroCard>("cards/Launch");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->_useCard);
    EXPECT_EQ(card->duration, 4.5f);
    EXPECT_EQ(card->lines, (std::vector<std::string>{"Launch", "Day 1"}));
    EXPECT_EQ(store_.Load<IntroCard>("cards/Launch.json"), card);  // the same cached asset

    // Cached: a change on disk is not seen until the asset is unloaded.
    Write("cards/Launch.json", R"({"_useCard":false,"duration":1.0})");
    EXPECT_EQ(store_.Load<IntroCard>("cards/Launch")->duration, 4.5f);
    EXPECT_EQ(store_.UnloadUnused(), 0u);  // still held here
    // The cache now holds the last reference, so the next sweep drops one asset and the load after
    // it reads the new 1.0 from disk.
    card.reset();
    EXPECT_EQ(store_.UnloadUnused(), 1u);
    EXPECT_EQ(store_.CachedCount(), 0u);
    EXPECT_EQ(store_.Load<IntroCard>("cards/Launch")->duration, 1.0f);
}

TEST_F(AssetsTest, LoadsAsynchronouslyWithTheSameResultsAndErrors) {
    std::vector<engine::AssetRequest<IntroCard>> requests;
    // All eight requests for one name are started before any is waited on, so their loads can
    // overlap.
    for (int i = 0; i < 8; ++i) requests.push_back(store_.LoadAsync<IntroCard>("cards/Launch"));
    const auto missing = store_.LoadAsync<IntroCard>("cards/Nowhere");
    const auto broken = store_.LoadAsync<IntroCard>("cards/Broken");
    for (const auto& r : requests) {
        r.Wait();
        EXPECT_TRUE(r.isDone());
    }
    // Loads that raced each other still share one asset, the one in the cache.
    const auto first = requests[0].asset();
    for (const auto& r : requests) EXPECT_EQ(r.asset(), first);
    EXPECT_EQ(store_.Load<IntroCard>("cards/Launch"), first);
    // A failed load is reported when the result is asked for: LoadAsync itself returned normally
    // for both of these names.
    EXPECT_THROW((void)missing.asset(), engine::DataError);
    EXPECT_THROW((void)broken.asset(), engine::DataError);
    EXPECT_FALSE(engine::AssetRequest<IntroCard>().isDone());
}

TEST_F(AssetsTest, MissingMalformedAndEscapingAssetsAreClearErrors) {
    struct Case {
        const char* name;
        // Each fragment must occur somewhere in the message; their order is not checked.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"cards/Nowhere", {"\"cards/Nowhere\"", "not found", "Nowhere.json"}},
        {"cards/Broken", {"\"cards/Broken\"", "Broken.json", "$.duration", "expected a number"}},
        {"cards/Cut", {"\"cards/Cut\"", "Cut.json", "invalid JSON"}},
        {"../secret/card", {"\"../secret/card\"", "\"..\""}},
        {"/etc/hostname", {"absolute"}},
        {"", {"empty"}},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf([&] { (void)store_.Load<IntroCard>(c.name); });
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    // Declared before TryLoad so that the message logged by that call is captured.
    const engine::LogCapture log;
    EXPECT_EQ(store_.TryLoad<IntroCard>("cards/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("Broken.json"));
    EXPECT_EQ(store_.CachedCount(), 0u);  // nothing half-read is kept
}

TEST_F(AssetsTest, TextResourcesByNameWithOrWithoutExtension) {
    EXPECT_EQ(*store_.LoadText("hygdata"), "id,ra,dec\n1,0.0,0.0\n");
    EXPECT_EQ(*store_.LoadText("hygdata.csv"), "id,ra,dec\n1,0.0,0.0\n");
    EXPECT_EQ(*store_.LoadText("notes"), "first\n");  // .txt before .csv
    EXPECT_EQ(*store_.LoadText("notes.csv"), "second\n");
    EXPECT_EQ(store_.LoadText("hygdata"), store_.LoadText("hygdata"));
    const std::string error = ErrorOf([&] { (void)store_.LoadText("hygdata_labelsUnicode"); });
    EXPECT_NE(error.find("\"hygdata_labelsUnicode\" not found"), std::string::npos) << error;
    EXPECT_NE(ErrorOf([&] { (void)store_.LoadText("../secret/card.json"); }).find("\"..\""), std::string::npos);
}

TEST(Assets, DefaultStoreUsesTheAssetsRoot) {
    const engine::testing::TempFolder temp;
    engine::WriteFileAtomically(temp.path() / "greeting.txt", std::string_view("hello"));
    ::setenv("SHUTTLE_ASSETS_DIR", temp.path().c_str(), 1);
    // Drops any default store opened earlier in this process, so that the next Default() picks up
    // the variable just set.
    AssetStore::ResetDefault();
    EXPECT_EQ(AssetStore::Default().Root(), temp.path());
    EXPECT_EQ(*AssetStore::Default().LoadText("greeting"), "hello");
    ::unsetenv("SHUTTLE_ASSETS_DIR");
    // Runs after the variable is cleared, so later users of the default store do not get one
    // rooted in this test's folder.
    AssetStore::ResetDefault();
}

}  // namespace
