// The application run: the stream and its expectations, the boot and tour timings, each
// placeholder reached from the main menu and left again, repeatable streams, the command's outputs
// and its refusal of bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/tests/RunInput.h"
#include "engine/input/InputTimeline.h"

namespace {

namespace fs = std::filesystem;
using app::RunInputs;
using app::RunOptions;
using app::RunResult;
using app::StreamLine;

// The path is compiled in and points into the source tree, apart from the temporary folder that
// CommandFixture writes to.
fs::path RunsDir() { return fs::path(SHUTTLE_SOURCE_DIR) / "app" / "tests" / "runs"; }

using app::testing::GazeAndSelect;
using app::testing::Worn;

// Sets only the time limit and the script and leaves every other option at its default, so two
// calls with equal arguments describe the same run. The repeat and replay test relies on this.
RunResult RunFor(const engine::InputTimeline& script, double seconds) {
    RunOptions options;
    options.maxSeconds = seconds;
    RunInputs inputs;
    inputs.script = script;
    return app::RunApplication(options, inputs);
}

// The time of the first line at or after `from` that holds `text`.
struct Finder {
    // A reference, not a copy: the RunResult or vector behind it must outlive the Finder, so don't
    // build one from a temporary.
    const std::vector<StreamLine>& lines;
    // Index of the first line not yet passed. It only moves forward, so a chain of successful
    // calls proves the order of the lines as well as their presence.
    std::size_t next = 0;
    // Matches any part of a line. A miss leaves `next` alone, so later searches are unaffected: on
    // lines "a", "b", "c", Next("b") sets `next` to 2, Next("a") then finds nothing, and Next("c")
    // still succeeds.
    std::optional<double> Next(const std::string& text) {
        for (std::size_t i = next; i < lines.size(); ++i) {
            if (lines[i].text.find(text) != std::string::npos) {
                // Stepping past the matched line keeps one line from satisfying two calls.
                next = i + 1;
                return lines[i].time;
            }
        }
        return std::nullopt;
    }
};

// A file that cannot be opened gives an empty string and no error, so a caller notices it only
// through its own checks on the content. It also reads PNG bytes, since POSIX streams translate
// nothing.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RunStream, ExpectationsAreMetInLaterLinesOnly) {
    // Five lines go in and two texts come out: blank lines and those starting with # are dropped,
    // and spaces around a text are trimmed.
    EXPECT_EQ(app::ParseExpectations("# note\n\nA  \n  B\n#C\n"), (std::vector<std::string>{"A", "B"}));
    // The time is padded to eight characters with three decimals: 12.345 takes six, so two spaces
    // lead it, and 0.000 takes five, so three do.
    EXPECT_EQ(app::FormatLine({12.345, "run: XR on", false}), "[  12.345] run: XR on");
    EXPECT_EQ(app::FormatLine({0.0, "x", false}), "[   0.000] x");

    // "alpha" stands in two lines, so it can be met twice, while "beta" shares its only line with
    // the first "alpha".
    const std::vector<StreamLine> lines{{1.0, "alpha beta", false}, {2.5, "gamma", false}, {3.0, "alpha", false}};
    struct Case {
        std::vector<std::string> texts;
        bool met;
        std::size_t count;
        std::string message;
    };
    // The count is the number of texts met before the first failure. For "gamma", "beta" the
    // search for "beta" starts after 2.5 s, where only the "alpha" of 3.0 s is left, so it stops
    // at 1.
    const Case cases[] = {
        {{"alpha", "gamma", "alpha"}, true, 3, ""},
        // One line meets one text: "beta" must come after the line that met "alpha".
        {{"alpha", "beta"}, false, 1, "expectation not met: \"beta\"; last met: \"alpha\" at 1.000 s"},
        {{"gamma", "beta"}, false, 1, "expectation not met: \"beta\"; last met: \"gamma\" at 2.500 s"},
        {{"delta"}, false, 0, "expectation not met: \"delta\"; none was met"},
        {{}, true, 0, ""},
    };
    for (const Case& c : cases) {
        const app::ExpectReport r = app::CheckExpectations(c.texts, lines);
        EXPECT_EQ(r.met, c.met) << c.message;
        EXPECT_EQ(r.metCount, c.count) << c.message;
        EXPECT_EQ(r.message, c.message);
    }
}

// One Finder walks the whole stream, so each lookup also proves that its event follows the earlier
// ones. The checks compare differences between times, with room for events that fall on the next
// frames.
TEST(RunTour, BootHandsOverAfterEightSecondsAndEachChangeTakesItsTime) {
    const RunResult r = RunFor(engine::InputTimeline::LoadTrace(RunsDir() / "tour.json"), 60.0);
    ASSERT_TRUE(r.quit);
    EXPECT_EQ(r.errorLines, 0);
    Finder f{r.lines};
    const auto delayed = f.Next("DELAYED LOAD START");
    const auto loading = f.Next("LOADING NEW SCENE");
    const auto menu = f.Next("Scene: MainMenu loaded in");
    // A fatal check, because dereferencing an empty optional below would be undefined behaviour.
    ASSERT_TRUE(delayed && loading && menu);
    EXPECT_NEAR(*delayed, 0.0, 1e-9);
    EXPECT_NEAR(*loading - *delayed, 8.0, 0.02);
    // The first change waits 0.01 s and shows no card or hold: a few frames in all.
    EXPECT_GT(*menu - *loading, 0.01);
    EXPECT_LT(*menu - *loading, 0.2);

    const auto fade = f.Next("LOADWITHFADE");
    const auto opaque = f.Next("run: overlay opaque");
    const auto load = f.Next("LOADNEWSCENE, Alpha = 0");
    const auto card = f.Next("run: card Shuttle tour");
    const auto placeholder = f.Next("run: Placeholder: ExploreShuttle (build 10)");
    const auto arrived = f.Next("Scene: ExploreShuttle loaded in");
    const auto clear = f.Next("run: overlay clear");
    ASSERT_TRUE(fade && opaque && load && card && placeholder && arrived && clear);
    EXPECT_NEAR(*fade, 12.5, 0.02) << "the trigger at 12.5 s while the button is gazed at";
    // With the trigger at 12.5 s, the load falls near 15.5 s, the card near 20.5 s, the arrival
    // near 24.5 s and the clear overlay between about 27.0 and 27.55 s.
    EXPECT_NEAR(*load - *fade, 3.0, 0.03);
    // The two may share a time, as both lines can be written in one frame.
    EXPECT_LE(*opaque, *load);
    // The loading scene's 5 s wait, the tour's 4 s card, and a few frames of loading.
    EXPECT_NEAR(*card - *load, 5.0, 0.15);
    EXPECT_NEAR(*arrived - *load, 9.0, 0.15);
    EXPECT_LE(*placeholder, *arrived);
    // The overlay clears as the 3 s fade ends.
    EXPECT_GT(*clear - *arrived, 2.5);
    EXPECT_LE(*clear - *arrived, 3.05);

    // The Finder is already past the boot's "MainMenu loaded" line, so this can only be the return
    // from the tour.
    const auto back = f.Next("Scene: MainMenu loaded in");
    const auto quitting = f.Next("Quitting");
    const auto ended = f.Next("run: ended: application quit");
    ASSERT_TRUE(back && quitting && ended);
    EXPECT_NEAR(*ended - *quitting, 1.0, 0.03);
    // Nothing may follow the end line in the stream.
    EXPECT_EQ(r.lines.back().text, "run: ended: application quit");
}

TEST(RunTour, EveryPlaceholderIsReachedFromItsMenuEntryAndLeftThroughContinue) {
    // Builds 6 and 9 are the landing scenes (LandingEntryLoadsTheLandingScene).
    const std::vector<std::pair<std::string, int>> cases = {
        {"Full experience", 3}, {"Deploy", 4}, {"Explore", 5},
        {"Scale of stars", 7},  {"Photos", 8}, {"Shuttle tour", 10},
    };
    for (const auto& [label, build] : cases) {
        // The build number serves as the index into kBuildList, so the numbers in `cases` must
        // follow the order of that table.
        const app::BuildEntry& entry = app::kBuildList[static_cast<std::size_t>(build)];
        engine::InputTimeline script = Worn();
        GazeAndSelect(script, 12.0, app::MenuEntryNamed(label).direction);
        // By the tour's timings a change takes about 12 s from the trigger to arrival, so a
        // selection made soon after 12 s has its scene up before 26 s.
        GazeAndSelect(script, 26.0, app::kContinueDirection);
        const RunResult r = RunFor(script, 40.0);
        Finder f{r.lines};
        EXPECT_TRUE(f.Next("run: gaze " + label)) << label;
        const auto first = f.Next("run: Placeholder: ");
        ASSERT_TRUE(first) << label;
        // A second Finder starts from the top again, because `f` has already passed the
        // placeholder line whose full text is checked next.
        Finder check{r.lines};
        EXPECT_TRUE(check.Next("run: " + app::PlaceholderMessage(entry))) << label;
        // For "Shuttle tour" the text is "run: scene ExploreShuttle (build 10) activated".
        EXPECT_TRUE(
            check.Next(std::string("run: scene ") + entry.name + " (build " + std::to_string(build) + ") activated"))
            << label;
        EXPECT_TRUE(check.Next("run: gaze Continue")) << label;
        // The gaze line shows only that the button was looked at; the unloading shows that
        // selecting it left the scene.
        EXPECT_TRUE(check.Next(std::string("run: scene ") + entry.name + " unloaded")) << label;
        EXPECT_EQ(r.errorLines, 0) << label;
    }
}

TEST(RunTour, LandingEntryLoadsTheLandingScene) {
    engine::InputTimeline script = Worn();
    GazeAndSelect(script, 12.0, app::MenuEntryNamed("Landing").direction);
    const RunResult r = RunFor(script, 32.0);
    Finder f{r.lines};
    EXPECT_TRUE(f.Next("run: gaze Landing"));
    EXPECT_TRUE(f.Next("run: scene LandingDay (build 6) activated"));
    EXPECT_TRUE(f.Next("Orbiter vehicle ready: 57 aerodynamic surfaces, 180 physics steps a second"));
    // The tutorial takes the right trigger 3 s after the scene starts.
    EXPECT_TRUE(f.Next("<color=green>Registering Up on RightTrigger</color>"));
    // rfind with position 0 tests the start of the text only, so npos means that the line does not
    // begin with the prefix.
    for (const StreamLine& line : r.lines) EXPECT_EQ(line.text.rfind("run: Placeholder: ", 0), std::string::npos);
}

TEST(RunTour, FlowOptionsAreCheckedBeforeTheRun) {
    RunOptions o;
    o.hour = 24;
    EXPECT_THROW(app::PrepareRun(o), app::RunInputError);
    // The hour goes back to its last valid value before the scene is spoiled, so each refusal has
    // a single cause. The final check then accepts hour 23 as well.
    o.hour = 23;
    o.scene = "Nowhere";
    EXPECT_THROW(app::PrepareRun(o), app::RunInputError);
    o.scene = "LandingNightEdwards";
    EXPECT_NO_THROW(app::PrepareRun(o));
}

TEST(RunTour, SceneOptionLoadsTheSceneOnceTheMenuIsUp) {
    RunOptions options;
    options.maxSeconds = 40.0;
    options.scene = "LandingNightEdwards";
    RunInputs inputs;
    // This script selects nothing in the menu, so the scene request can come only from the option.
    inputs.script = Worn();
    const RunResult r = app::RunApplication(options, inputs);
    Finder f{r.lines};
    EXPECT_TRUE(f.Next("run: scene MainMenu (build 2) activated"));
    EXPECT_TRUE(f.Next("run: scene request LandingNightEdwards"));
    EXPECT_TRUE(f.Next("run: card Coming home"));
    // The option's name is not the scene's name: LandingNightEdwards loads the scene LandingNight.
    EXPECT_TRUE(f.Next("run: scene LandingNight (build 9) activated"));
    EXPECT_EQ(r.errorLines, 0);
}

TEST(RunTour, TwoRunsGiveOneStreamAndTheReadInputReplaysIt) {
    const engine::InputTimeline script = engine::InputTimeline::LoadTrace(RunsDir() / "tour.json");
    const RunResult a = RunFor(script, 60.0);
    const RunResult b = RunFor(script, 60.0);
    // Without this, two streams that both broke off early would pass as equal.
    ASSERT_GT(a.lines.size(), 20u);
    // Both runs share one process, so state left behind by the first would also show up here as a
    // difference.
    EXPECT_EQ(a.lines, b.lines);
    // What was read, fed back in, gives the same run (but for the script's own line).
    const RunResult replayed = RunFor(a.inputRead, 60.0);
    // Fatal, since the loop below indexes both streams by the length of the first.
    ASSERT_EQ(replayed.lines.size(), a.lines.size());
    for (std::size_t i = 1; i < a.lines.size(); ++i) EXPECT_EQ(replayed.lines[i], a.lines[i]) << i;
}

TEST(RunTour, StillHeadsetStaysInTheMainMenuUntilTheTimeLimit) {
    const RunResult r = RunFor(Worn(), 20.0);
    EXPECT_FALSE(r.quit);
    EXPECT_EQ(r.lines.back().text, "run: ended: time limit");
    // Frames last 1/90 s and the last one begins a frame before the limit: 20 - 0.0111 = 19.9889
    // s.
    EXPECT_NEAR(r.endTime, 20.0 - 1.0 / 90.0, 1e-6);
    Finder f{r.lines};
    EXPECT_TRUE(f.Next("run: scene MainMenu (build 2) activated"));
    // The tour's selection writes this text, so its absence after the menu's activation shows that
    // no such change began.
    EXPECT_FALSE(f.Next("LOADWITHFADE"));
}

// Gives each test a folder of its own, named by process and test so that tests running in parallel
// do not share files, and removes it with everything in it afterwards.
struct CommandFixture : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("shuttle-run-test-" + std::to_string(::getpid()) + "-" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    CommandFixture() {
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~CommandFixture() override { fs::remove_all(dir); }
    // Replaces a file of the same name. The temporary stream closes at the end of its statement,
    // so the text is written out before the path is returned.
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }
};

TEST_F(CommandFixture, OutputsAreWrittenAndOutcomesDecideTheStatus) {
    RunOptions o;
    o.quiet = true;
    o.script = (RunsDir() / "boot.json").string();
    o.expect = (RunsDir() / "boot.expect").string();
    o.maxSeconds = 15.0;
    o.strict = true;
    o.out = (dir / "out").string();
    // Reaching the time limit is a normal end: the status is still 0 when the expectations are
    // met.
    EXPECT_EQ(app::RunCommand(o), 0);
    const std::string log = ReadText(dir / "out" / "run.log");
    EXPECT_NE(log.find("] run: scene MainMenu (build 2) activated\n"), std::string::npos);
    // The last match must reach the exact end of the log, so the end line is also the final one.
    EXPECT_EQ(log.rfind("] run: ended: time limit\n") + std::string("] run: ended: time limit\n").size(), log.size());
    // The recorded input must load as a trace itself, so it can serve as a later run's script.
    const engine::InputTimeline read = engine::InputTimeline::LoadTrace(dir / "out" / "input.json");
    EXPECT_FALSE(read.empty());

    // An expectation out of order fails the run.
    o.out.clear();
    // The boot writes "DELAYED LOAD START" first, at 0 s, so asked for second it can no longer be
    // met. The script and time limit stay as set above.
    o.expect = Write("late.expect", "Scene: MainMenu loaded in\nDELAYED LOAD START\n").string();
    EXPECT_EQ(app::RunCommand(o), 1);
    // So does a text that never comes.
    o.expect = Write("never.expect", "DELAYED LOAD START\nrun: ended: application quit\n").string();
    // The first text is met here; the second is not, because this run ends by the time limit and
    // not by quitting.
    EXPECT_EQ(app::RunCommand(o), 1);
}

TEST_F(CommandFixture, BadInputIsRefusedWithNothingWritten) {
    // Two levels that do not exist yet, so that checking for "made" also catches a parent folder
    // created before the refusal.
    const fs::path out = dir / "made" / "out";
    struct Case {
        const char* what;
        RunOptions options;
    };
    std::vector<Case> cases;
    // Each case starts from these options and changes what its label names. The 1 s limit keeps a
    // case short if it is wrongly accepted.
    auto base = [&] {
        RunOptions o;
        o.quiet = true;
        o.out = out.string();
        o.maxSeconds = 1.0;
        return o;
    };
    {
        RunOptions o = base();
        o.script = (dir / "missing.json").string();
        cases.push_back({"unreadable script", o});
    }
    {
        RunOptions o = base();
        o.script =
            Write(
                "bad.json",
                R"({"format": "shuttle-input-trace", "version": 1, "events": [{"t": 0, "control": "right.trigger", "value": 2}]})")
                .string();
        // The message check at the end of the test picks this case by its index, 1, so it has to
        // stay second in the list.
        cases.push_back({"value out of range", o});
    }
    {
        RunOptions o = base();
        o.script = Write("other.json", R"({"format": "something else"})").string();
        cases.push_back({"not a trace", o});
    }
    {
        RunOptions o = base();
        o.expect = (dir / "missing.expect").string();
        cases.push_back({"unreadable expect file", o});
    }
    {
        RunOptions o = base();
        o.maxSeconds = -1.0;
        cases.push_back({"negative time limit", o});
    }
    {
        RunOptions o = base();
        // A regular file stands where the output path needs a folder, so the folder cannot be
        // created.
        Write("file", "x");
        o.out = (dir / "file" / "out").string();
        cases.push_back({"output folder under a file", o});
    }
    {
        RunOptions o = base();
        o.recordPilot = (dir / "made" / "trace.json").string();
        o.script = Write("script.json", R"({"format": "shuttle-input-trace", "version": 1, "events": []})").string();
        cases.push_back({"a pilot recording with a script", o});
    }
    {
        RunOptions o = base();
        o.recordPilot = (dir / "made" / "missing" / "trace.json").string();
        cases.push_back({"a pilot recording into a missing folder", o});
    }
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        // Status 2 means refused input, as distinct from 1 for a run whose expectations were not
        // met.
        EXPECT_EQ(app::RunCommand(c.options), 2) << c.what;
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_NE(message.find("shuttle run: "), std::string::npos) << c.what;
        EXPECT_FALSE(fs::exists(dir / "made")) << c.what;
    }
    // On the command line: unknown options and arguments, values missing or not numbers.
    const std::vector<std::vector<std::string>> lines{
        {"--bogus"},
        {"extra"},
        {"--script"},
        {"--max-seconds", "abc"},
        {"--random-start", "1x"},
        {"--out", out.string(), "--script", (dir / "missing.json").string()}};
    for (const auto& args : lines) {
        // A new parser for each line, so that no value parsed earlier carries over.
        CLI::App cli;
        app::RegisterRunCommand(cli);
        std::vector<std::string> argv{"run"};
        argv.insert(argv.end(), args.begin(), args.end());
        // CLI11 takes a vector of arguments last first: "run --max-seconds abc" is passed as
        // "abc", "--max-seconds", "run".
        std::reverse(argv.begin(), argv.end());
        int code = 0;
        testing::internal::CaptureStderr();
        try {
            // The code stays 0 unless parsing throws. The last line is well formed and fails on
            // its missing script, so the command's own refusal has to arrive as a CLI error too.
            cli.parse(argv);
        } catch (const CLI::Error& e) {
            code = e.get_exit_code();
        }
        const std::string message = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << args.front();
        EXPECT_NE(message.find("shuttle run: "), std::string::npos) << args.front();
        EXPECT_FALSE(fs::exists(dir / "made")) << args.front();
    }
    // The message names the file and the place.
    testing::internal::CaptureStderr();
    app::RunCommand(cases[1].options);
    const std::string message = testing::internal::GetCapturedStderr();
    // The place is a path into the JSON: the value 2 in the first event.
    EXPECT_NE(message.find("bad.json: at $.events[0].value"), std::string::npos) << message;
}

TEST_F(CommandFixture, PicturesComeAfterEachSceneAndAtCheckpointsWithoutChangingTheRun) {
    RunOptions o;
    o.maxSeconds = 60.0;
    o.png = (dir / "png").string();
    RunInputs inputs;
    inputs.script = engine::InputTimeline::LoadTrace(RunsDir() / "tour.json");
    try {
        app::PrepareRun(o);
    } catch (const app::RunInputError& e) {
        // If the options with pictures are refused on this machine, the test is skipped with the
        // reason given and does not fail.
        GTEST_SKIP() << e.what();
    }
    fs::create_directories(o.png);
    const RunResult pictured = app::RunApplication(o, inputs);
    // An empty folder name turns pictures off; everything else stays equal between the two runs.
    o.png.clear();
    const RunResult plain = app::RunApplication(o, inputs);

    std::vector<std::string> names;
    std::vector<StreamLine> others;
    Finder f{pictured.lines};
    for (const StreamLine& line : pictured.lines) {
        if (line.text.rfind("run: picture ", 0) == 0)
            names.push_back(line.text.substr(13));
        else
            others.push_back(line);
    }
    // With the picture lines taken out, the two streams must agree line by line, so taking a
    // picture may not shift the run.
    EXPECT_EQ(others, plain.lines) << "pictures change nothing else";
    // A running number comes first, then the occasion in lower case with hyphens. The third name
    // breaks off inside a word, 48 characters after its number and hyphen.
    const std::vector<std::string> expected{"001-scene-mainmenu.png", "002-card.png",
                                            "003-placeholder-exploreshuttle-build-10-stands-in-fo.png",
                                            "004-scene-exploreshuttle.png", "005-scene-mainmenu.png"};
    EXPECT_EQ(names, expected);
    // 3.1 s after the scene's "loaded" line.
    const auto loaded = f.Next("Scene: ExploreShuttle loaded in");
    const auto picture = f.Next("run: picture 004-scene-exploreshuttle.png");
    ASSERT_TRUE(loaded && picture);
    // The tour test has the overlay clear at most 3.05 s after arrival, so at 3.1 s the picture is
    // taken after the fade.
    EXPECT_NEAR(*picture - *loaded, 3.1, 0.02);
    ASSERT_EQ(pictured.pictures.size(), expected.size());
    for (const fs::path& file : pictured.pictures) {
        const std::string bytes = ReadText(file);
        // Guards the substr below, which throws when the start lies past the end of the string.
        ASSERT_GT(bytes.size(), 8u) << file;
        // A PNG file starts with one non-text byte followed by these three letters.
        EXPECT_EQ(bytes.substr(1, 3), "PNG") << file;
    }
    std::size_t files = 0;
    // Each bool adds 0 or 1, so this counts the regular files in the folder, whatever their names.
    for (const auto& entry : fs::directory_iterator(dir / "png")) files += entry.is_regular_file();
    EXPECT_EQ(files, expected.size()) << "no temporary files left";
}

}  // namespace
