// The board of best landings on a small menu of its own: a row template with the named children,
// a parent for the rows and a fixture file in a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/runtime/World.h"
#include "engine/ui/ChildLookup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "landing/BestScoreMenuLoader.h"

namespace fs = std::filesystem;

namespace {

// Feeds the score board a JSON file from a folder named after the running test and reads back the
// rows it builds. WriteFile() has to come before Board(), because Board() activates the loader and
// runs the frame in which the file is read. The rows are clones of one template placed under one
// parent, so Rows(), Child() and Stars() can inspect them without knowing the loader's internals.
// The world owns the objects, and the fixture's raw pointers are borrowed from it.
const char* kChildren[] = {"Score", "UsedGyro", "LocationText", "InformationText", "Time", "Date"};

class BestScoreMenuLoaderTest : public testing::Test {
protected:
    engine::World world;
    engine::Object* rowTemplate = nullptr;
    engine::Object* parent = nullptr;
    std::shared_ptr<engine::ui::Sprite> star;
    fs::path folder;

    BestScoreMenuLoaderTest() {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) / (std::string("board-") + info->name());
        // An interrupted run can leave files behind, and both the missing-file test and the count
        // of files need a folder that starts empty.
        fs::remove_all(folder);
        fs::create_directories(folder);

        parent = &world.CreateObject("Rows");
        // The template carries the same tag as its clones but lives in the template scene. The
        // last test finds two tagged objects for two rows, so the template must stay out of that
        // search.
        rowTemplate = &world.CreateObject("Row", engine::kTemplateScene);
        rowTemplate->SetTag("BestScoreContainer");
        // This height is where the first row lands; later rows step down from it by 20.
        rowTemplate->transform().SetLocalPosition({0.0f, 100.0f, 0.0f});
        // The texts sit one level down, in a panel, as a row layout would have them.
        engine::Object& panel = world.CreateObject("Panel", &rowTemplate->transform());
        for (const char* name : kChildren)
            world.CreateObject(name, &panel.transform()).AddComponent<engine::ui::Text>();
        // No sprite is assigned here, so an image that later holds the star was lit by the loader.
        for (int i = 1; i <= 3; ++i)
            world.CreateObject("PerformanceStar" + std::to_string(i), &panel.transform())
                .AddComponent<engine::ui::Image>();
        star = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), "RatingStar");
    }
    ~BestScoreMenuLoaderTest() override { fs::remove_all(folder); }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens it. Binary mode keeps the line ends as given, which the byte comparison with
    // ReadFile() relies on.
    void WriteFile(const std::string& text) const {
        std::ofstream(folder / "BestScoresJSON.json", std::ios::binary) << text;
    }
    std::string ReadFile() const {
        std::ifstream in(folder / "BestScoresJSON.json", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The object stays inactive until the template, parent, sprite and folder are set, so the
    // component's creation code does not meet empty fields. A second call adds a second loader
    // over the same parent.
    BestScoreMenuLoader& Board() {
        engine::Object& o = world.CreateObject("Board");
        o.SetActive(false);
        auto& board = o.AddComponent<BestScoreMenuLoader>();
        board._ScoreContainerTemplate = rowTemplate;
        board._ScoreContainerParent = parent;
        board._RatingStar = star;
        board.folder = folder;
        o.SetActive(true);
        world.RunFrame();
        return board;
    }
    // Skips rows already marked for destruction, since these can still hang under the parent until
    // the world removes them.
    std::vector<engine::Object*> Rows() const {
        std::vector<engine::Object*> rows;
        for (engine::Transform* t : parent->transform().children())
            if (!t->object().IsDestroying()) rows.push_back(&t->object());
        return rows;
    }
    static std::string Child(const engine::Object& row, const char* name) {
        return engine::ui::FindChildComponent<engine::ui::Text>(row, name)->text();
    }
    // Compares sprite pointers, not names: an image counts only if it shows the very sprite given
    // to the loader.
    int Stars(const engine::Object& row) const {
        int n = 0;
        for (int i = 1; i <= 3; ++i) {
            const std::string name = "PerformanceStar" + std::to_string(i);
            if (engine::ui::FindChildComponent<engine::ui::Image>(row, name)->sprite() == star) ++n;
        }
        return n;
    }
    // The location and date go in unescaped, so they must not contain quotes or backslashes. The
    // information text is derived from the score, 5000 giving "Info 5000", which ties a row's text
    // to its own element.
    static std::string Element(int score, int rating, const std::string& location, int gyro, const std::string& date) {
        return "{\"score\":" + std::to_string(score) + ",\"penalty\":0,\"rating\":" + std::to_string(rating) +
               ",\"location\":\"" + location + "\",\"information\":\"Info " + std::to_string(score) +
               "\",\"usedgyro\":" + std::to_string(gyro) +
               ",\"stability\":0,\"glideslope\":0,\"hud\":1,\"datetime\":\"" + date + "\"}";
    }
};

// The file lists the scores as 5000, 900000, 70000 and 10, so the expected order shows that rows
// are sorted by score, highest first.
TEST_F(BestScoreMenuLoaderTest, RowsFromAFixtureFile) {
    WriteFile("[" + Element(5000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "," +
              Element(900000, 3, "White Sands", 1, "12/31/2025 23:59") + "," +
              Element(70000, 2, "Whiteman", 0, "06/15/2026 14:30") + "," +
              Element(10, 5, "Kennedy SC", 1, "03/04/2026 00:00") + "]\n");
    engine::LogCapture log;
    BestScoreMenuLoader& board = Board();
    EXPECT_TRUE(log.Contains("FILE EXISTS: Reading BestScores JSON file: BestScoresJSON.json"));
    ASSERT_EQ(board._bestScores.size(), 4u);

    const std::vector<engine::Object*> rows = Rows();
    ASSERT_EQ(rows.size(), 4u);
    const char* scores[] = {"900000", "70000", "5000", "10"};
    const int stars[] = {3, 2, 1, 0};  // a rating of 5 lights none
    // The 70000 element is stored as "Whiteman" but shown as "White Sands"; the other names pass
    // unchanged.
    const char* locations[] = {"White Sands", "White Sands", "Edwards AFB", "Kennedy SC"};
    const char* gyro[] = {"Gyro", "", "", "Gyro"};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(rows[i]->activeSelf());
        // Four rows give heights of 100, 80, 60 and 40.
        EXPECT_FLOAT_EQ(rows[i]->transform().localPosition().y, 100.0f - 20.0f * static_cast<float>(i));
        EXPECT_EQ(Child(*rows[i], "Score"), scores[i]);
        EXPECT_EQ(Stars(*rows[i]), stars[i]);
        EXPECT_EQ(Child(*rows[i], "LocationText"), locations[i]);
        EXPECT_EQ(Child(*rows[i], "UsedGyro"), gyro[i]);
        EXPECT_EQ(Child(*rows[i], "InformationText"), std::string("Info ") + scores[i]);
    }
    EXPECT_EQ(Child(*rows[0], "Date"), "12/31/2025");
    EXPECT_EQ(Child(*rows[0], "Time"), "23:59");
}

TEST_F(BestScoreMenuLoaderTest, DateAndTimeInTheCurrentCulture) {
    WriteFile("[" + Element(5000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "]\n");
    engine::Culture dotted;
    dotted.dateSeparator = ".";
    dotted.timeSeparator = ".";
    // Has to be in force before Board() runs, because the row texts are formatted while the rows
    // are built.
    engine::ScopedCulture scoped(dotted);
    Board();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(Child(*Rows()[0], "Date"), "01.02.2026");
    EXPECT_EQ(Child(*Rows()[0], "Time"), "09.05");
}

TEST_F(BestScoreMenuLoaderTest, MissingFileShowsNothing) {
    engine::LogCapture log;
    BestScoreMenuLoader& board = Board();
    EXPECT_TRUE(log.Contains("Not BestScores currently saved"));
    EXPECT_TRUE(board._bestScores.empty());
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(fs::exists(folder / "BestScoresJSON.json"));
}

// Two elements are rejected: one has text for its score, the other differs in form from the good
// ones by a date without leading zeros. Had the latter been accepted, its 7000 would head the
// list.
TEST_F(BestScoreMenuLoaderTest, DamagedFileShowsTheGoodRowsAndIsNotWritten) {
    const std::string text = "[" + Element(5000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "," +
                             "{\"score\":\"lots\"}," + Element(7000, 2, "Kennedy SC", 0, "1/2/2026 9:05") + "," +
                             Element(6000, 2, "Kennedy SC", 0, "01/03/2026 10:00") + "]\n";
    WriteFile(text);
    engine::LogCapture log;
    Board();
    const std::vector<engine::Object*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Child(*rows[0], "Score"), "6000");
    EXPECT_EQ(Child(*rows[1], "Score"), "5000");
    EXPECT_EQ(log.Count("rejected"), 2);
    EXPECT_EQ(ReadFile(), text);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
    EXPECT_EQ(files, 1);  // nothing copied aside, nothing written
}

TEST_F(BestScoreMenuLoaderTest, RowsOfAnEarlierShowingAreReplaced) {
    WriteFile("[" + Element(5000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "]\n");
    Board();
    ASSERT_EQ(Rows().size(), 1u);
    WriteFile("[" + Element(5000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "," +
              Element(4000, 1, "Edwards AFB", 0, "01/02/2026 09:05") + "]\n");
    Board();
    // Gives the world a frame to finish removing the first showing's row before the search by tag.
    // Were that row kept, the count would be three.
    world.RunFrame();
    EXPECT_EQ(Rows().size(), 2u);
    EXPECT_EQ(world.FindObjectsWithTag("BestScoreContainer").size(), 2u);
}

}  // namespace
