// Hostile input to `shuttle land`: bad options, bad files, outputs that cannot be
// written, and an asset the vehicle cannot be built from.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Commands.h"
#include "app/LandingOptions.h"
#include "app/LandingRunner.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/physics/Physics.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/Transform.h"
#include "engine/runtime/World.h"

#include <functional>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using namespace app;

namespace {

// The name carries the process id, so parallel test processes stay apart, while tests within one
// process reuse the same path one after another. Two of these alive at once would share the
// folder, and the first destroyed would empty it for the other.
struct ScratchFolder {
    fs::path path = fs::temp_directory_path() / ("shuttle-reliability-" + std::to_string(::getpid()));
    ScratchFolder() { fs::create_directories(path); }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec, because an exception
        // leaving a destructor would end the test program.
        fs::remove_all(path, ec);
    }
};

// The argument list is taken by value so the program name can be put first. The pointers in argv
// point into these strings, so args must not change once the loop has filled argv.
int RunShuttle(std::vector<std::string> args) {
    args.insert(args.begin(), "shuttle");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return RunCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Returns the parser's message, or an empty text if the script was accepted. The message is copied
// out before the exception is destroyed.
std::string ScriptError(const std::string& text) {
    try {
        ParseInputScript(text);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(Reliability, BadOptionsExitTwoBeforeAnythingIsWritten) {
    ScratchFolder dir;
    const std::string file = (dir.path / "a-file").string();
    std::ofstream(file) << "x";
    // Only the path is made here, not the folder, so finding it after a run means the command
    // wrote something.
    const std::string out = (dir.path / "out").string();
    const std::vector<std::vector<std::string>> cases = {
        {"land", "--wind", "nan"},
        {"land", "--wind-direction", "nan"},
        {"land", "--gust", "NaN"},
        {"land", "--turbulence", "nan"},
        {"land", "--max-seconds", "nan"},
        {"land", "--wind", "101"},                           // the parser's range check (its own code 105)
        {"land", "--turn", "abc"},                           // not a number
        {"land", "--no-such-option"},                        // not expected
        {"land", "--site"},                                  // no value
        {},                                                  // no subcommand
        {"land", "--out=", "--trace"},                       // an empty value must not take the next argument
        {"land", "--out", out, "--hud-png", file + "/hud"},  // a file in the way, found before flying
        {"land", "--cockpit-png", out + "/c", "--out", file},
        {"land", "--script", "/dev/zero"},
        {"land", "--script", dir.path.string()},
        {"land", "--trace"},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        EXPECT_EQ(RunShuttle(args), kExitBadInput) << shown;
        EXPECT_FALSE(fs::exists(out)) << shown;
        // If the empty --out= value took the next argument, output would land in a relative path
        // named --trace in the working folder.
        EXPECT_FALSE(fs::exists("--trace")) << shown;
    }
    EXPECT_EQ(RunShuttle({"--help"}), kExitOk);
}

TEST(Reliability, ScriptErrorsNameThePlaceAndShowValuesSafely) {
    const std::string overflow = ScriptError("[{\"time\": 0},\n {\"time\": 1e400}]");
    EXPECT_NE(overflow.find("line 2"), std::string::npos) << overflow;
    EXPECT_NE(overflow.find("number overflow"), std::string::npos) << overflow;

    // The name is 10000 characters long, so a message below 200 cannot be repeating it whole.
    const std::string longName = ScriptError(R"([{"time": 0, "buttons": [")" + std::string(10000, 'B') + R"("]}])");
    EXPECT_NE(longName.find("unknown button"), std::string::npos);
    EXPECT_LT(longName.size(), 200u) << longName.size();

    // The doubled backslash leaves the JSON escape in the script text, and decoding it gives a
    // real NUL in the name. A raw NUL would end the what() text there, so the words expected after
    // it prove that it was written as visible characters.
    const std::string nul = ScriptError(std::string("[{\"time\": 0, \"buttons\": [\"Bu\\u0000tton1\"]}]"));
    EXPECT_NE(nul.find("\\x00"), std::string::npos) << nul;
    EXPECT_NE(nul.find("Button0..Button5"), std::string::npos) << nul;  // the message goes on after the NUL

    // Seven entries but six different names: the limit counts entries, repeats included.
    const std::string many = ScriptError(
        R"([{"time": 0, "buttons": ["Button0","Button1","Button2","Button3","Button4","Button5","Button0"]}])");
    EXPECT_NE(many.find("more than 6 buttons"), std::string::npos) << many;
}

TEST(Reliability, ScriptLookupGoesOnFromTheLastStepAndStillAnswersBackwards) {
    std::string text = "[";
    for (int i = 0; i < 1000; ++i)
        text += (i ? "," : "") + std::string("{\"time\": ") + std::to_string(i) +
                ", \"trigger\": " + std::to_string(i % 2) + "}";
    text += "]";
    const InputScript s = ParseInputScript(text);
    // Steps of 0.25 are exact in binary, so t does not drift. At t = 3.75 the step in force is the
    // one at time 3, and 3 % 2 gives trigger 1.
    for (double t = 0.0; t < 1000.0; t += 0.25)
        ASSERT_EQ(s.At(t).trigger, static_cast<float>(static_cast<int>(t) % 2)) << t;
    EXPECT_EQ(s.At(3.5).trigger, 1.0f);   // back in time
    EXPECT_EQ(s.At(-1.0).trigger, 0.0f);  // before the first step: the first
    // Past the end the last step holds: time 999 is odd, so the trigger is 1.
    EXPECT_EQ(s.At(1e9).trigger, 1.0f);
}

// Points the process-wide asset variable at another folder for one scope, then puts the old value
// back so later tests find their usual assets.
class ScopedAssets {
public:
    explicit ScopedAssets(const fs::path& root) {
        // The old value is copied at once, since the pointer from getenv may not survive the
        // setenv below.
        if (const char* old = std::getenv("SHUTTLE_ASSETS_DIR")) old_ = old;
        ::setenv("SHUTTLE_ASSETS_DIR", root.c_str(), 1);
    }
    ~ScopedAssets() {
        if (old_.empty())
            ::unsetenv("SHUTTLE_ASSETS_DIR");
        else
            ::setenv("SHUTTLE_ASSETS_DIR", old_.c_str(), 1);
    }

private:
    std::string old_;
};

TEST(Reliability, AnAssetTheVehicleCannotBeBuiltFromStopsTheFlightBeforeItStarts) {
    ScratchFolder dir;
    fs::create_directories(dir.path / "aero");
    engine::LogCapture log;
    for (const char* content : {"{}", "not json", R"({"tables": {"RudderTable": []}})"}) {
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the flight reads it.
        std::ofstream(dir.path / "aero" / "orbiter.json", std::ios::trunc) << content;
        ScopedAssets assets(dir.path);
        LandingOptions o;
        o.maxSeconds = 5.0;
        const LandingResult r = FlyLanding(o, {});
        EXPECT_NE(r.setupError.find("aero asset"), std::string::npos) << content << ": " << r.setupError;
        EXPECT_TRUE(r.trace.empty());
        EXPECT_EQ(RunShuttle({"land", "--quiet", "--max-seconds", "5"}), kExitBadInput) << content;
    }
}

TEST(Reliability, PicturesThatFailAreReportedOnceAndDoNotStopTheFlight) {
    ScratchFolder dir;
    std::ofstream(dir.path / "a-file") << "x";
    engine::LogCapture log;
    LandingOptions o;
    o.maxSeconds = 30.0;
    // A regular file stands where a parent folder is needed, so neither picture folder can be
    // created.
    o.hudPngDir = (dir.path / "a-file" / "hud").string();
    o.cockpitPngDir = (dir.path / "a-file" / "cockpit").string();
    const LandingResult r = FlyLanding(o, {});
    // Reaching the 30 s limit shows that the flight went on after the pictures failed.
    EXPECT_TRUE(r.timedOut);
    EXPECT_GE(r.pictureFailures, 2);
    EXPECT_EQ(log.Count("not written"), 1);
    EXPECT_FALSE(r.trace.empty());
}

}  // namespace

namespace {

// The project's aerodynamic asset with one change, written to a scratch asset folder.
void WriteChangedAsset(const fs::path& root, const std::function<void(nlohmann::json&)>& change) {
    std::ifstream in(engine::DataFolders::AssetsRoot() / "aero" / "orbiter.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    change(doc);
    fs::create_directories(root / "aero");
    std::ofstream(root / "aero" / "orbiter.json", std::ios::trunc) << doc.dump();
}

TEST(Reliability, AbsurdOrWrongAeroValuesAreRefusedAtLoad) {
    ScratchFolder dir;
    engine::LogCapture log;
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> change;
        const char* expected;
    };
    // Builds a change that multiplies columns 1 to 3 of each table row and leaves column 0 alone.
    // The inner lambda holds its own copy of k because it is called after this one has returned.
    const auto scaleTables = [](float k) {
        return [k](nlohmann::json& d) {
            for (auto& [name, rows] : d["tables"].items())
                for (auto& row : rows)
                    for (int i = 1; i < 4; ++i)
                        row[static_cast<size_t>(i)] = row[static_cast<size_t>(i)].get<float>() * k;
        };
    };
    // Surfaces are picked by position, so reordering them in the asset changes what is tested.
    // Negating keeps each value's size, for example 0.5 becomes -0.5, so that case expects the
    // model check and not a limit on size.
    const Case cases[] = {
        {"area 1e30", [](nlohmann::json& d) { d["surfaces"][10]["area"] = 1e30; }, "beyond any vehicle"},
        {"far centre", [](nlohmann::json& d) { d["surfaces"][7]["centreOfPressure"][0] = 1e6; }, "within"},
        {"x1000", scaleTables(1000.0f), "beyond +-"},
        {"all zero", scaleTables(0.0f), "model check"},
        {"negated", scaleTables(-1.0f), "model check"},
    };
    for (const Case& c : cases) {
        // This comes before ScopedAssets, while the variable does not yet name the scratch folder,
        // so each case starts from the unchanged asset and the changes do not add up.
        WriteChangedAsset(dir.path, c.change);
        ScopedAssets assets(dir.path);
        LandingOptions o;
        o.maxSeconds = 5.0;
        const LandingResult r = FlyLanding(o, {});
        EXPECT_NE(r.setupError.find(c.expected), std::string::npos) << c.name << ": " << r.setupError;
        EXPECT_TRUE(r.trace.empty()) << c.name;
    }
}

}  // namespace

namespace {

TEST(Reliability, TheStartValueMovesTheTurbulenceAndRepeatsExactly) {
    engine::LogCapture log;
    const auto fly = [](unsigned start) {
        LandingOptions o;
        o.turbulence = 2.0f;
        o.randomStart = start;
        o.maxSeconds = 60.0;
        return TraceCsv(FlyLanding(o, {}).trace);
    };
    // Whole traces are compared as text, so one differing digit counts. The second flight with
    // start 2 also shows that nothing carries over from the first.
    const std::string a = fly(2);
    EXPECT_EQ(a, fly(2));
    // The largest 32-bit start value has to give a flight of its own as well.
    EXPECT_NE(a, fly(4294967295u));
    EXPECT_NE(a, fly(1));
}

}  // namespace
