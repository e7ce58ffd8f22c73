#include "app/RunCommand.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/scenes/BuildList.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataFolders.h"
#include "engine/data/Files.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "shell/GlobalSettings.h"
#include "shell/OverlayCameraRenderer.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/ApplicationController.h"
#include "shell/interaction/IngameMenuBehaviour.h"
#include "shell/interaction/SceneLoader.h"

namespace app {

namespace fs = std::filesystem;
using engine::Log;
using engine::Time;

namespace {

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && (s[start] == ' ' || s[start] == '\t')) ++start;
    return s.substr(start);
}

std::string Number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// A file name part: lower-case letters and digits, other runs of characters as one "-".
std::string Slug(const std::string& text) {
    std::string out;
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0) {
            out += static_cast<char>(std::tolower(c));
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
        if (out.size() >= 48) break;
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "picture" : out;
}

std::string Fixed(double v, int digits) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, v);
    return buffer;
}

class Runner;
Runner* g_runner = nullptr;

// The logical scenes by name, in index order.
constexpr const char* kSceneNames[] = {"Start",
                                       "Loader",
                                       "MainMenu",
                                       "Launch",
                                       "Deploy",
                                       "LandingDayEdwards",
                                       "ServiceMission1",
                                       "PhotoViewer",
                                       "LandingNightKSC",
                                       "ServiceMission3B",
                                       "ScaleOfStars",
                                       "LandingDayKSC",
                                       "ServiceMission4",
                                       "SpaceVisualization",
                                       "LandingNightEdwards",
                                       "LandingDayWhiteSands",
                                       "LandingNightWhiteSands",
                                       "ExploreShuttle"};

std::optional<int> SceneNamed(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kSceneNames)); ++i)
        if (name == kSceneNames[i]) return i;
    return std::nullopt;
}

// One run of the application. Lives on the stack of RunApplication.
class Runner {
public:
    Runner(const RunOptions& options, const RunInputs& inputs, const std::function<void(const std::string&)>& onLine)
        : options_(options), onLine_(onLine), script_(std::make_shared<engine::InputTimeline>(inputs.script)) {
        world_.SetFrameDelta(kFrameDelta);
        std::unique_ptr<engine::RenderBackend> backend;
        if (!options.png.empty()) {
            std::string error;
            auto gl = engine::GLBackend::Create(&error);
            if (!gl) throw RunInputError("--png: no EGL display for pictures: " + error);
            gl_ = gl.get();
            backend = std::move(gl);
        }
        render_ = std::make_unique<engine::RenderSystem>(world_, std::move(backend));
        render_->SetRenderEveryFrame(false);
        render_->SetScreenSize(kPictureWidth, kPictureHeight);
        input_.AddSource(script_);
        input_.AddSource(recorder_);
        sinkId_ = Log::AddSink([this](const engine::LogEntry& entry) {
            Add(entry.text, entry.level == engine::LogLevel::Error);
            SchedulePictures(entry.text);
            if (entry.text == "Using Card") NoteCard();
        });
        scenes_.sceneLoaded.Add(
            engine::Delegate<engine::Scene, engine::LoadSceneMode>([this](engine::Scene scene, engine::LoadSceneMode) {
                pending_.push_back("scene " + scene.name() + " (build " + std::to_string(scene.buildIndex()) +
                                   ") activated");
                if (scene.buildIndex() == 2) mainMenuSeen_ = true;
            }));
        scenes_.sceneUnloaded.Add(engine::Delegate<engine::Scene>(
            [this](engine::Scene scene) { pending_.push_back("scene " + scene.name() + " unloaded"); }));
        ZELT::ApplicationControl::ApplicationController::OnRecentredPlayer.Add(
            engine::Delegate<>(this, &Runner::OnRecentred));
        g_runner = this;
    }
    ~Runner() {
        if (g_runner == this) g_runner = nullptr;
        ZELT::ApplicationControl::ApplicationController::OnRecentredPlayer.Remove(
            engine::Delegate<>(this, &Runner::OnRecentred));
        Log::RemoveSink(sinkId_);
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    RunResult Run() {
        const auto wallStart = std::chrono::steady_clock::now();
        if (!options_.script.empty())
            State("script loaded: " + fs::path(options_.script).filename().string() + " (" +
                  std::to_string(script_->events().size()) + " events)");
        else
            State("no script: the headset lies still");
        AddBuildList(scenes_, static_cast<unsigned>(options_.randomStart));
        scenes_.LoadScene(0);
        const auto limit = static_cast<int64_t>(std::ceil(options_.maxSeconds / kFrameDelta - 1e-6));
        bool quit = false;
        int64_t frames = 0;
        while (frames < limit) {
            world_.RunFrame();
            ++frames;
            EndOfFrame();
            if (world_.quitRequested()) {
                quit = true;
                break;
            }
        }
        world_.Shutdown();
        State(quit ? "ended: application quit" : "ended: time limit");
        RunResult result;
        result.quit = quit;
        result.frames = frames;
        result.endTime = Now();
        result.errorLines = errors_;
        result.inputRead = recorder_->trace();
        result.pictures = taken_;
        result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        Log::RemoveSink(sinkId_);
        sinkId_ = -1;
        result.lines = std::move(lines_);
        return result;
    }

    const RunOptions& options() const { return options_; }

    void Checkpoint(const std::string& text, bool picture) {
        State(text);
        if (picture) pictures_.push_back({Now(), Slug(text)});
    }

private:
    static constexpr float kFrameDelta = 1.0f / 90.0f;
    static constexpr int kPictureWidth = 640;
    static constexpr int kPictureHeight = 360;
    // Pictures of a scene once its fade has ended, and of a card while it types.
    static constexpr double kSceneDelay = 3.1;
    static constexpr double kCardDelay = 2.0;

    struct DuePicture {
        double time;
        std::string slug;
    };

    void SchedulePictures(const std::string& text) {
        if (!gl_) return;
        const std::string scenePrefix = "Scene: ";
        const std::size_t loaded = text.find(" loaded in ");
        if (text.rfind(scenePrefix, 0) == 0 && loaded != std::string::npos)
            pictures_.push_back(
                {Now() + kSceneDelay, "scene-" + Slug(text.substr(scenePrefix.size(), loaded - scenePrefix.size()))});
        else if (text == "Using Card")
            pictures_.push_back({Now() + kCardDelay, "card"});
    }

    void TakeDuePictures() {
        const double now = Now();
        for (std::size_t i = 0; i < pictures_.size();) {
            if (pictures_[i].time > now + 1e-9) {
                ++i;
                continue;
            }
            const std::string slug = pictures_[i].slug;
            pictures_.erase(pictures_.begin() + static_cast<std::ptrdiff_t>(i));
            TakePicture(slug);
        }
    }

    void TakePicture(const std::string& slug) {
        if (!gl_) return;
        char number[16];
        std::snprintf(number, sizeof number, "%03d-", ++pictureCount_);
        const std::string name = number + slug + ".png";
        const fs::path file = fs::path(options_.png) / name;
        const fs::path temp = fs::path(options_.png) / ("." + name + ".tmp");
        render_->RequestRender();
        render_->RenderFrame();
        std::string error;
        std::error_code ec;
        if (!gl_->SaveScreenPNG(temp.string(), &error)) {
            fs::remove(temp, ec);
            Log::Error("run: picture " + name + " not written: " + error);
            return;
        }
        fs::rename(temp, file, ec);
        if (ec) {
            fs::remove(temp, ec);
            Log::Error("run: picture " + name + " not written: " + ec.message());
            return;
        }
        taken_.push_back(file);
        State("picture " + name);
    }

    // Seconds since the first frame, on the unscaled clock.
    double Now() const {
        const double t = Time::unscaledTimeAsDouble() - static_cast<double>(kFrameDelta);
        return t > 0.0 ? t : 0.0;
    }

    void Add(const std::string& text, bool error) {
        StreamLine line{Now(), text, error};
        if (error) ++errors_;
        if (onLine_) onLine_(FormatLine(line));
        lines_.push_back(std::move(line));
    }
    void State(const std::string& text) { Add("run: " + text, false); }

    void OnRecentred() { pending_.push_back("player recentred"); }
    void OnMenuPaused() {
        pending_.push_back("menu paused");
        if (gl_) pictures_.push_back({Now(), "menu-paused"});
    }
    void OnMenuResumed() { pending_.push_back("menu resumed"); }

    // The menu is made by the boot scene; its pause and resume are followed from then on.
    void HookMenu() {
        VXA::UI::IngameMenuBehaviour* menu = VXA::UI::IngameMenuBehaviour::instance();
        if (menu == hookedMenu_) return;
        hookedMenu_ = menu;
        if (menu == nullptr) return;
        menu->OnPause.Add(engine::Delegate<>(this, &Runner::OnMenuPaused));
        menu->OnResume.Add(engine::Delegate<>(this, &Runner::OnMenuResumed));
    }

    // The card the framework loader shows now, by its first line.
    void NoteCard() {
        auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance();
        if (loader == nullptr || !loader->introCard) return;
        const auto& lines = loader->introCard->_textlines;
        pending_.push_back("card " + (lines.empty() ? std::string() : lines.front()));
    }

    // --scene: once the main menu is up and no change runs, the scene is loaded as a menu entry
    // would load it.
    void RequestScene() {
        if (sceneRequested_ || options_.scene.empty() || !mainMenuSeen_) return;
        auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance();
        VXA::SceneLoader* product = VXA::SceneLoader::Instance();
        if (loader == nullptr || product == nullptr || loader->CurrentlyLoading() ||
            loader->BeginNewSceneLoadCoroutine.IsRunning())
            return;
        sceneRequested_ = true;
        const int index = SceneNamed(options_.scene).value_or(2);
        State("scene request " + options_.scene);
        product->SetIntroInt(index);
        product->LoadScene(index);
    }

    void EndOfFrame() {
        HookMenu();
        for (const std::string& s : pending_) State(s);
        pending_.clear();
        RequestScene();

        const bool xrOn = input_.xr().enabled();
        if (xrOn != xrOn_) {
            xrOn_ = xrOn;
            State(xrOn ? "XR on" : "XR off");
        }
        if (VXA::UI::OverlayCameraRenderer* overlay = VXA::UI::OverlayCameraRenderer::Instance()) {
            const float alpha = overlay->SkyboxAlpha();
            if (alpha >= 0.99f && !overlayOpaque_) {
                overlayOpaque_ = true;
                State("overlay opaque");
            } else if (alpha <= 0.01f && overlayOpaque_) {
                overlayOpaque_ = false;
                State("overlay clear");
            }
        }
        const float scale = Time::timeScale();
        if (scale != timeScale_) {
            timeScale_ = scale;
            State("time scale " + Number(scale));
        }
        for (const engine::HapticCommand& c : input_.xr().hapticLog()) {
            const char* hand = c.node == engine::XRNode::LeftHand    ? "left"
                               : c.node == engine::XRNode::RightHand ? "right"
                                                                     : "head";
            if (c.kind == engine::HapticCommand::Kind::Stop)
                State(std::string("haptic ") + hand + " stop");
            else
                State(std::string("haptic ") + hand + " " + Fixed(c.duration, 2) + " " + Fixed(c.amplitude, 2));
        }
        input_.xr().ClearHapticLog();
        if (!scriptFinished_ && !options_.script.empty() && script_->finished()) {
            scriptFinished_ = true;
            State("script finished");
        }
        TakeDuePictures();
    }

    const RunOptions& options_;
    const std::function<void(const std::string&)>& onLine_;
    engine::World world_;
    engine::SceneManager scenes_{world_};
    engine::InputSystem input_{world_};
    engine::AudioSystem audio_{world_};
    std::unique_ptr<engine::RenderSystem> render_;
    engine::GLBackend* gl_ = nullptr;
    std::vector<DuePicture> pictures_;
    std::vector<fs::path> taken_;
    int pictureCount_ = 0;
    std::shared_ptr<engine::InputTimeline> script_;
    std::shared_ptr<engine::InputRecorder> recorder_ = std::make_shared<engine::InputRecorder>();
    int sinkId_ = -1;
    std::vector<StreamLine> lines_;
    std::vector<std::string> pending_;
    int errors_ = 0;
    bool xrOn_ = false;
    bool overlayOpaque_ = false;
    float timeScale_ = 1.0f;
    bool scriptFinished_ = false;
    VXA::UI::IngameMenuBehaviour* hookedMenu_ = nullptr;
    bool mainMenuSeen_ = false;
    bool sceneRequested_ = false;
};

std::string ReadExpectFile(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec) throw RunInputError(file.string() + ": cannot read the expect file: " + ec.message());
    if (size > kMaxExpectBytes)
        throw RunInputError(file.string() + ": the expect file is larger than " + std::to_string(kMaxExpectBytes) +
                            " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RunInputError(file.string() + ": cannot read the expect file");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::string> ParseExpectations(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line.front() == '#') continue;
        out.push_back(line);
    }
    return out;
}

std::string FormatLine(const StreamLine& line) {
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "[%8.3f] ", line.time);
    return prefix + line.text;
}

ExpectReport CheckExpectations(const std::vector<std::string>& expectations, const std::vector<StreamLine>& lines) {
    ExpectReport report;
    std::size_t next = 0;  // the first line the next text may be found in
    std::optional<std::size_t> lastMetLine;
    for (const std::string& text : expectations) {
        std::size_t i = next;
        while (i < lines.size() && lines[i].text.find(text) == std::string::npos) ++i;
        if (i == lines.size()) {
            report.met = false;
            report.message = "expectation not met: \"" + text + "\"";
            if (lastMetLine)
                report.message += "; last met: \"" + expectations[report.metCount - 1] + "\" at " +
                                  Fixed(lines[*lastMetLine].time, 3) + " s";
            else
                report.message += "; none was met";
            return report;
        }
        lastMetLine = i;
        next = i + 1;
        ++report.metCount;
    }
    return report;
}

RunInputs PrepareRun(const RunOptions& options) {
    RunInputs inputs;
    if (!(options.maxSeconds > 0.0) || !std::isfinite(options.maxSeconds) || options.maxSeconds > 86400.0)
        throw RunInputError("--max-seconds must be a number of seconds above 0 and at most 86400");
    if (!options.script.empty()) {
        try {
            inputs.script = engine::InputTimeline::LoadTrace(options.script);
        } catch (const std::exception& e) {
            throw RunInputError(e.what());
        }
    }
    if (options.hour != -1 && (options.hour < 0 || options.hour > 23))
        throw RunInputError("--hour must be an hour of day from 0 to 23");
    if (!options.scene.empty() && !SceneNamed(options.scene)) {
        std::string names;
        for (const char* n : kSceneNames) names += std::string(names.empty() ? "" : ", ") + n;
        throw RunInputError("--scene " + options.scene + ": no such scene (" + names + ")");
    }
    if (!options.expect.empty()) inputs.expectations = ParseExpectations(ReadExpectFile(options.expect));
    if (!options.png.empty()) {
        std::string error;
        if (!engine::GLBackend::Create(&error)) throw RunInputError("--png: no EGL display for pictures: " + error);
    }
    return inputs;
}

RunResult RunApplication(const RunOptions& options, const RunInputs& inputs,
                         const std::function<void(const std::string&)>& onLine) {
    engine::Random::InitState(options.randomStart);
    if (!options.persistent.empty()) engine::DataFolders::SetPersistentDataPath(options.persistent);
    if (options.hour >= 0) VXA::Data::GlobalSettings::SetHourOfDay(options.hour);
    Runner runner(options, inputs, onLine);
    return runner.Run();
}

void Checkpoint(const std::string& text, bool picture) {
    if (g_runner) g_runner->Checkpoint(text, picture);
}

const RunOptions& ActiveRunOptions() {
    static const RunOptions initial;
    return g_runner ? g_runner->options() : initial;
}

namespace {

// Makes each folder that does not exist yet; on failure removes the ones it made.
void MakeFolders(const std::vector<std::pair<std::string, std::string>>& folders) {
    std::vector<fs::path> made;
    for (const auto& [option, folder] : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path path(folder);
        if (fs::is_directory(path, ec)) continue;
        // Remember the first missing ancestor so that a failure leaves nothing behind.
        fs::path first = path;
        while (first.has_parent_path() && first.parent_path() != first && !fs::exists(first.parent_path(), ec))
            first = first.parent_path();
        if (!fs::create_directories(path, ec) || ec) {
            for (auto it = made.rbegin(); it != made.rend(); ++it) fs::remove_all(*it, ec);
            throw RunInputError(option + " " + folder +
                                ": the folder cannot be made: " + (ec ? ec.message() : std::string("not a folder")));
        }
        made.push_back(first);
    }
}

}  // namespace

int RunCommand(const RunOptions& options) {
    RunInputs inputs;
    try {
        inputs = PrepareRun(options);
        MakeFolders({{"--out", options.out}, {"--png", options.png}, {"--persistent", options.persistent}});
    } catch (const RunInputError& e) {
        std::fprintf(stderr, "shuttle run: %s\n", e.what());
        return 2;
    }
    const bool stderrBefore = true;
    Log::SetStderr(false);
    const RunResult result = RunApplication(options, inputs, [&](const std::string& line) {
        if (!options.quiet) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        }
    });
    Log::SetStderr(stderrBefore);

    int status = 0;
    const ExpectReport report = CheckExpectations(inputs.expectations, result.lines);
    if (!report.met) {
        std::fprintf(stderr, "shuttle run: %s\n", report.message.c_str());
        status = 1;
    }
    if (options.strict && result.errorLines > 0) {
        for (const StreamLine& line : result.lines)
            if (line.error) std::fprintf(stderr, "shuttle run: error line: %s\n", FormatLine(line).c_str());
        status = 1;
    }
    if (!options.out.empty()) {
        try {
            std::string log;
            for (const StreamLine& line : result.lines) log += FormatLine(line) + "\n";
            engine::WriteFileAtomically(fs::path(options.out) / "run.log", log);
            result.inputRead.SaveTrace(fs::path(options.out) / "input.json");
        } catch (const std::exception& e) {
            std::fprintf(stderr, "shuttle run: cannot write the output: %s\n", e.what());
            return 1;
        }
    }
    std::printf("run: %zu of %zu expectations met; %.1f s simulated in %.2f s of wall time (%.0f times real time)\n",
                report.metCount, inputs.expectations.size(), result.endTime, result.wallSeconds,
                result.wallSeconds > 0.0 ? result.endTime / result.wallSeconds : 0.0);
    return status;
}

void RegisterRunCommand(CLI::App& cli) {
    auto options = std::make_shared<RunOptions>();
    auto maxSeconds = std::make_shared<std::string>();
    auto randomStart = std::make_shared<std::string>();
    auto hour = std::make_shared<std::string>();
    auto* run = cli.add_subcommand("run", "Runs the application as a headset would, driven by an input trace");
    run->allow_extras();
    // Every value is taken as text and checked here, so that a bad one exits with status 2.
    const std::vector<std::pair<const char*, std::string*>> valued{{"--script", &options->script},
                                                                   {"--expect", &options->expect},
                                                                   {"--out", &options->out},
                                                                   {"--png", &options->png},
                                                                   {"--persistent", &options->persistent},
                                                                   {"--max-seconds", maxSeconds.get()},
                                                                   {"--random-start", randomStart.get()}};
    const std::vector<const char*> help{"input trace (shuttle-input-trace v1); t = 0 is the first frame",
                                        "texts that must appear in the stream, one a line, in order",
                                        "folder for run.log and input.json",
                                        "folder for pictures of the head view (needs EGL)",
                                        "the persistent data folder",
                                        "time limit in seconds (600)",
                                        "start value of the random generator (0)"};
    for (std::size_t i = 0; i < valued.size(); ++i)
        run->add_option(valued[i].first, *valued[i].second, help[i])->expected(0, 1);
    run->add_flag("--strict", options->strict, "an error line fails the run");
    run->add_flag("--quiet", options->quiet, "print no stream, only the outcome");
    run->add_flag("--full-experience", options->fullExperience, "the user plays the full sequence");
    run->add_option("--hour", *hour, "hour of day (0-23) saved before the boot");
    run->add_option("--scene", options->scene, "logical scene loaded once the main menu is up (\"Deploy\")");
    run->callback([options, maxSeconds, randomStart, hour, run] {
        RunOptions o = *options;
        auto bad = [](const std::string& message) {
            std::fprintf(stderr, "shuttle run: %s\n", message.c_str());
            throw CLI::RuntimeError(2);
        };
        if (!run->remaining().empty()) bad("unknown option or argument: " + run->remaining().front());
        for (const char* name :
             {"--script", "--expect", "--out", "--png", "--persistent", "--max-seconds", "--random-start"}) {
            const CLI::Option* option = run->get_option(name);
            if (option->count() > 0 && option->as<std::string>().empty()) bad(std::string(name) + " needs a value");
        }
        try {
            std::size_t used = 0;
            if (!maxSeconds->empty()) {
                o.maxSeconds = std::stod(*maxSeconds, &used);
                if (used != maxSeconds->size()) throw std::invalid_argument("trailing text");
            }
            if (!randomStart->empty()) {
                o.randomStart = std::stoi(*randomStart, &used);
                if (used != randomStart->size()) throw std::invalid_argument("trailing text");
            }
        } catch (const std::exception&) {
            bad("--max-seconds and --random-start take numbers");
        }
        if (!hour->empty()) {
            try {
                std::size_t used = 0;
                o.hour = std::stoi(*hour, &used);
                if (used != hour->size()) throw std::invalid_argument("trailing text");
            } catch (const std::exception&) {
                bad("--hour must be an hour of day from 0 to 23");
            }
            if (o.hour < 0 || o.hour > 23) bad("--hour must be an hour of day from 0 to 23");
        }
        const int code = RunCommand(o);
        if (code != 0) throw CLI::RuntimeError(code);
    });
}

}  // namespace app
