// The framework scene loader: a change through the loading scene frame by frame, its waits at time
// scale 1 and 0, the first change after start-up, intro cards and the hold, held activation,
// dropped and refused requests, the fade-then-load, the quit and the application end.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "shell/EventListener.h"
#include "shell/LoadSceneOnEnable.h"
#include "shell/tests/LoaderWorld.h"

namespace {

using engine::LogCapture;
using engine::Time;
using shelltest::LoaderWorld;
using ZELT::SceneManagement::S_SceneLoader;

// The state of the world after one frame.
struct Sample {
    double time;  // scaled
    double real;
    std::vector<int> loaded;
    int active;
    bool flag;
    float alpha;
    bool cameraOn;
    bool graphic;  // the loader graphic of a live loader handle
    bool card;     // the card display of a live loader handle
    int starts;
    int arrivals;
};

struct Recorder {
    LoaderWorld& w;
    int starts = 0;
    int arrivals = 0;
    std::vector<Sample> samples;

    explicit Recorder(LoaderWorld& world) : w(world) {
        w.loader->RegisterSceneLoadStartEvent([this] { ++starts; }, true);
        w.loader->RegisterOnSceneLoadedEvent([this] { ++arrivals; }, true);
    }
    Sample Take() const {
        const VXA::UI::LoaderHandle* handle = VXA::UI::LoaderHandle::Instance();
        return {Time::timeAsDouble(),
                Time::unscaledTimeAsDouble(),
                w.Loaded(),
                w.Active(),
                w.menuFlag->Value,
                w.overlay->SkyboxAlpha(),
                w.overlay->camera()->enabled(),
                handle != nullptr && handle->loadCanvas->activeSelf(),
                handle != nullptr && handle->crtObject->activeSelf(),
                starts,
                arrivals};
    }
    // Runs the change to its end, sampling after every frame.
    void RunChange() {
        for (int i = 0; i < 90 * 60 && w.loader->BeginNewSceneLoadCoroutine.IsRunning(); ++i) {
            w.world.RunFrame();
            samples.push_back(Take());
        }
        ASSERT_FALSE(w.loader->BeginNewSceneLoadCoroutine.IsRunning()) << "the change never ended";
    }
    // The first sample for which the predicate holds.
    template <class P>
    std::optional<size_t> First(P pred) const {
        for (size_t i = 0; i < samples.size(); ++i)
            if (pred(samples[i])) return i;
        return std::nullopt;
    }
    std::optional<size_t> FirstLoaded(int index) const {
        return First([index](const Sample& s) { return std::count(s.loaded.begin(), s.loaded.end(), index) > 0; });
    }
};

bool Has(const std::vector<int>& v, int x) { return std::find(v.begin(), v.end(), x) != v.end(); }

constexpr double kFrame = 1.0 / 90.0;

// Boot to main menu: the first change, then the loader is past its start-up.
void StartUp(LoaderWorld& w) {
    w.loader->LoadNewScene(2);
    ASSERT_TRUE(w.RunChange());
    ASSERT_EQ(w.Active(), 2);
}

TEST(SceneLoader, OneChangeFrameByFrame) {
    LoaderWorld w;
    StartUp(w);
    Recorder r(w);
    LogCapture log;
    const double t0 = Time::timeAsDouble();
    const double real0 = Time::unscaledTimeAsDouble();

    w.loader->LoadNewScene(3);
    // Steps 1 to 3 run in the request frame.
    EXPECT_FALSE(w.menuFlag->Value);
    EXPECT_EQ(r.starts, 1);
    EXPECT_TRUE(w.loader->CurrentlyLoading());
    EXPECT_EQ(w.loader->currentSceneIndex, 3);
    r.RunChange();
    const auto& s = r.samples;

    // Loading scene beside the menu, made active with the loader graphic on and the overlay off.
    const auto loading = r.FirstLoaded(1);
    ASSERT_TRUE(loading);
    EXPECT_LE(*loading, 3u) << "two loading frames and one to activate";
    EXPECT_EQ(s[*loading].active, 1);
    EXPECT_TRUE(s[*loading].graphic);
    EXPECT_EQ(s[*loading].alpha, 0.0f);
    EXPECT_FALSE(s[*loading].cameraOn);
    EXPECT_TRUE(Has(s[*loading].loaded, 2));
    // The menu goes in the next frame.
    const auto menuGone = r.First([](const Sample& x) { return !Has(x.loaded, 2); });
    ASSERT_TRUE(menuGone);
    EXPECT_EQ(*menuGone, *loading + 1);

    // The target arrives after the 5 s wait, the 1 s hold and a few loading frames.
    const auto target = r.FirstLoaded(3);
    ASSERT_TRUE(target);
    const double arrival = s[*target].time - t0;
    EXPECT_GT(arrival, 6.0);
    EXPECT_LT(arrival, 6.0 + 12 * kFrame);
    EXPECT_EQ(s[*target].active, 3);
    EXPECT_EQ(s[*target].arrivals, 1);
    // The hold switched the loader graphic off one second before the target was let in.
    const auto graphicOff = r.First([](const Sample& x) { return x.loaded == std::vector<int>{1} && !x.graphic; });
    ASSERT_TRUE(graphicOff);
    EXPECT_NEAR(s[*target].time - s[*graphicOff].time, 1.0, 3 * kFrame);
    EXPECT_GT(s[*graphicOff].time - t0, 5.0);
    // The overlay jumps to black as the target activates and fades to clear over 3 s.
    EXPECT_GT(s[*target].alpha, 0.99f);
    EXPECT_TRUE(s[*target].cameraOn);
    // The flag stays down to the last frame of the change and is up after it.
    for (size_t i = 0; i + 1 < s.size(); ++i) EXPECT_FALSE(s[i].flag) << "frame " << i;
    EXPECT_TRUE(s.back().flag);
    EXPECT_EQ(s.back().loaded, std::vector<int>{3}) << "the loading scene unloads after the target arrives";
    EXPECT_EQ(s.back().starts, 1);
    EXPECT_EQ(s.back().arrivals, 1);
    EXPECT_FALSE(w.loader->CurrentlyLoading());

    // The fade runs on: 1 − SmootherStep(t / 3) of real time.
    const double fadeStart = s[*target].real - kFrame;
    float last = 1.0f;
    for (int i = 0; i < 3 * 90 + 5; ++i) {
        w.world.RunFrame();
        const float a = w.overlay->SkyboxAlpha();
        EXPECT_LE(a, last + 1e-5f);
        last = a;
        const double t = Time::unscaledTimeAsDouble() - fadeStart;
        if (t > 0.2 && t < 2.8) {
            const float x = static_cast<float>(t / 3.0);
            EXPECT_NEAR(a, 1.0f - x * x * x * (x * (6 * x - 15) + 10), 0.02f);
        }
    }
    EXPECT_EQ(w.overlay->SkyboxAlpha(), 0.0f);
    EXPECT_EQ(w.overlay->SkyboxColorLerp(), 1.0f);
    EXPECT_FALSE(w.overlay->camera()->enabled());

    std::smatch m;
    bool found = false;
    for (const auto& e : log.Entries()) {
        if (std::regex_match(e.text, m, std::regex(R"(Scene: Launch loaded in (\d+\.\d\d)s)"))) {
            found = true;
            EXPECT_NEAR(std::stod(m[1]), arrival, 0.02);
        }
    }
    EXPECT_TRUE(found) << "the loaded-in line names the scene";
    EXPECT_LT(Time::unscaledTimeAsDouble() - real0, 10.0);
}

TEST(SceneLoader, ChangeStartedAtTimeScaleZeroStillArrives) {
    LoaderWorld w;
    StartUp(w);
    Recorder r(w);
    LogCapture log;
    Time::SetTimeScale(0.0f);
    const double real0 = Time::unscaledTimeAsDouble();
    w.loader->LoadNewScene(3);
    r.RunChange();
    // The 5 s wait counted real seconds; the hold set the time scale back to 1.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    const auto target = r.FirstLoaded(3);
    ASSERT_TRUE(target);
    EXPECT_NEAR(r.samples[*target].real - real0, 6.0, 0.15);
    // Scaled time stood still through the wait, so the change took about the hold's second.
    bool found = false;
    for (const auto& e : log.Entries()) {
        std::smatch m;
        if (std::regex_match(e.text, m, std::regex(R"(Scene: Launch loaded in (\d+\.\d\d)s)"))) {
            found = true;
            EXPECT_NEAR(std::stod(m[1]), 1.0, 0.15);
        }
    }
    EXPECT_TRUE(found);
}

TEST(SceneLoader, InitialStartUpShowsNoGraphicAndMakesNoHold) {
    LoaderWorld w;
    Recorder r(w);
    EXPECT_TRUE(w.loader->initialStartUp);
    EXPECT_EQ(w.loader->currentSceneIndex, 0) << "the active scene when the loader was made";
    const double t0 = Time::timeAsDouble();
    w.loader->LoadNewScene(2);
    r.RunChange();
    for (const auto& s : r.samples) EXPECT_FALSE(s.graphic) << "at " << s.time - t0;
    const auto target = r.FirstLoaded(2);
    ASSERT_TRUE(target);
    EXPECT_LT(r.samples[*target].time - t0, 0.01 + 12 * kFrame) << "0.01 s wait and no hold";
    EXPECT_FALSE(w.loader->initialStartUp);
    EXPECT_TRUE(w.menuFlag->Value);
}

struct CardCase {
    const char* name;
    bool setCard;
    bool useCard;
    float duration;
    int target;
    double wait;  // seconds between the 5 s wait and the target's activation, loading frames aside
    int usingCard;
};

TEST(SceneLoader, CardsAndTheHold) {
    const CardCase cases[] = {
        {"no card: 1 s hold", false, false, 0.0f, 3, 1.0, 0},
        {"card of 2.5 s", true, true, 2.5f, 3, 2.5, 1},
        {"card not used: no wait", true, false, 2.5f, 3, 0.0, 0},
        {"card ignored for the main menu: hold", true, true, 2.5f, 2, 1.0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoaderWorld w;
        StartUp(w);
        if (c.target == 2) {
            w.loader->LoadNewScene(3);
            ASSERT_TRUE(w.RunChange());
        }
        if (c.setCard) {
            auto card = std::make_shared<VXA::Data::IntroCard>();
            card->_useCard = c.useCard;
            card->duration = c.duration;
            card->_textlines = {"AB", "CD"};
            w.loader->SetIntro(card);
        }
        Recorder r(w);
        LogCapture log;
        const double t0 = Time::timeAsDouble();
        w.loader->LoadNewScene(c.target);
        r.RunChange();
        const auto target = r.FirstLoaded(c.target);
        ASSERT_TRUE(target);
        EXPECT_NEAR(r.samples[*target].time - t0, 5.0 + c.wait, 12 * kFrame);
        EXPECT_EQ(log.Count("Using Card"), c.usingCard);
        const bool cardShown = std::any_of(r.samples.begin(), r.samples.end(), [](const Sample& s) { return s.card; });
        EXPECT_EQ(cardShown, c.usingCard == 1);
    }
}

TEST(SceneLoader, CardStaysForLaterChangesAndShowsOncePerChangeWhileActivationIsHeld) {
    LoaderWorld w;
    StartUp(w);
    auto card = std::make_shared<VXA::Data::IntroCard>();
    card->duration = 1.5f;
    card->_textlines = {"Launch"};
    w.loader->SetIntro(card);
    {
        LogCapture log;
        w.loader->LoadNewScene(3);
        ASSERT_TRUE(w.RunChange());
        EXPECT_EQ(log.Count("Using Card"), 1);
    }
    // No new SetIntro: the next change shows the same card. Activation held: the card shows once
    // and the loader waits.
    LogCapture log;
    w.loader->AllowSceneActivation(false);
    w.loader->LoadNewScene(4);
    w.world.RunFrames(90 * 12);
    EXPECT_EQ(log.Count("Using Card"), 1);
    EXPECT_TRUE(w.loader->CurrentlyLoading());
    EXPECT_FALSE(Has(w.Loaded(), 4) && w.scenes.GetSceneByBuildIndex(4).isLoaded());
    w.loader->AllowSceneActivation(true);
    ASSERT_TRUE(w.RunChange(10));
    EXPECT_EQ(w.Active(), 4);
    EXPECT_EQ(log.Count("Using Card"), 1);
}

TEST(SceneLoader, SecondRequestDuringAChangeIsDropped) {
    LoaderWorld w;
    StartUp(w);
    Recorder r(w);
    w.loader->LoadNewScene(3);
    w.world.RunFrames(30);
    w.loader->LoadNewScene(4);
    r.RunChange();
    EXPECT_EQ(r.starts, 1);
    EXPECT_EQ(r.arrivals, 1);
    EXPECT_EQ(w.Loaded(), std::vector<int>{3});
    w.world.RunFrames(90 * 8);
    EXPECT_EQ(w.Loaded(), std::vector<int>{3}) << "nothing was queued";
}

TEST(SceneLoader, RefusesIndicesThatWouldNeverArrive) {
    LoaderWorld w;
    StartUp(w);
    for (int index : {1, 5, -1, 11}) {
        SCOPED_TRACE(index);
        LogCapture log;
        w.loader->LoadNewScene(index);
        w.loader->LoadNewSceneWithFade(index);
        EXPECT_EQ(log.Count("LoadNewScene refused build index " + std::to_string(index)), 1);
        EXPECT_EQ(log.Count("LoadNewSceneWithFade refused build index " + std::to_string(index)), 1);
        EXPECT_EQ(log.Count("LOADWITHFADE"), 0);
        EXPECT_FALSE(w.loader->BeginNewSceneLoadCoroutine.IsRunning());
        w.world.RunFrames(10);
        EXPECT_EQ(w.Loaded(), std::vector<int>{2});
        EXPECT_TRUE(w.menuFlag->Value);
    }
}

TEST(SceneLoader, FadeThenLoadOnScaledTime) {
    LoaderWorld w;
    StartUp(w);
    auto event = std::make_shared<VXA::Events::ScriptableEvent>("DisableMenuRoot");
    w.loader->OnDisableMenuRoot = event;
    engine::Object& listenerObject = w.world.CreateObject("MenuRoot");
    w.world.MarkPersistent(listenerObject);
    auto& listener = listenerObject.AddComponent<VXA::Events::EventListener>();
    listener._event = event;
    listener.OnEnable();
    int raised = 0;
    listener.response.Add([&] { ++raised; });
    Recorder r(w);
    LogCapture log;
    Time::SetTimeScale(0.0f);  // from a paused menu
    const double t0 = Time::timeAsDouble();
    w.loader->LoadNewSceneWithFade(3);
    EXPECT_EQ(log.Count("LOADWITHFADE"), 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(w.menuFlag->Value);
    EXPECT_EQ(w.overlay->SkyboxAlpha(), 0.0f);
    EXPECT_EQ(w.overlay->SkyboxColorLerp(), 1.0f);
    float last = 0.0f;
    while (!w.loader->BeginNewSceneLoadCoroutine.IsRunning() && Time::timeAsDouble() - t0 < 4.0) {
        w.world.RunFrame();
        const float a = w.overlay->SkyboxAlpha();
        EXPECT_GE(a, last - 1e-5f);
        last = a;
        const float x = static_cast<float>((Time::timeAsDouble() - t0) / 3.0);
        if (x < 0.99f) {
            EXPECT_NEAR(a, x * x * x * (x * (6 * x - 15) + 10), 0.01f);
        }
    }
    EXPECT_NEAR(Time::timeAsDouble() - t0, 3.0, 2 * kFrame);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(log.Count("LOADNEWSCENE, Alpha = 0"), 1);
    EXPECT_EQ(r.starts, 1);
    // The change then hides the overlay as the loading scene shows, and the whole takes about 12 s.
    r.RunChange();
    const auto loading = r.FirstLoaded(1);
    ASSERT_TRUE(loading);
    EXPECT_EQ(r.samples[*loading].alpha, 0.0f);
    w.world.RunFrames(3 * 90 + 2);
    EXPECT_NEAR(Time::timeAsDouble() - t0, 12.0, 0.3);
}

TEST(SceneLoader, QuitRunsOnceAndEndsTheApplication) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        LoaderWorld w;
        int fades = 0;
        float fadeSeconds = 0.0f;
        S_SceneLoader::RegisterFadeToBlack([&](float s) {
            ++fades;
            fadeSeconds = s;
        });
        LogCapture log;
        Time::SetTimeScale(scale);
        w.loader->Quit();
        w.loader->Quit();
        EXPECT_EQ(log.Count("Quitting"), 1);
        EXPECT_EQ(fades, 1);
        EXPECT_EQ(fadeSeconds, 1.0f);
        const int frames = w.world.RunFrames(3 * 90);
        EXPECT_TRUE(w.world.quitRequested());
        EXPECT_NEAR(frames, 90, 2) << "one second, real when the time scale is not 1";
        S_SceneLoader::RegisterFadeToBlack(nullptr);
    }
}

// Records, at application end, whether a source still plays after the loader's end step.
class EndProbe : public engine::Component {
public:
    engine::Handle<engine::AudioSource> source;
    bool* playingAtEnd = nullptr;
    void OnApplicationQuit() override { *playingAtEnd = source && source->isPlaying(); }
};

TEST(SceneLoader, ApplicationEndStopsActiveSources) {
    auto w = std::make_unique<LoaderWorld>();
    engine::Object& speaker = w->world.CreateObject("Speaker");
    auto& source = speaker.AddComponent<engine::AudioSource>();
    source.SetClip(engine::AudioClip::WithLength("hum", 60.0));
    source.SetLoop(true);
    source.Play();
    auto& probe = w->loader->object().AddComponent<EndProbe>();
    probe.source = &source;
    bool playingAtEnd = true;
    probe.playingAtEnd = &playingAtEnd;
    w->world.RunFrames(3);
    ASSERT_TRUE(source.isPlaying());
    w->world.Shutdown();
    EXPECT_FALSE(playingAtEnd);
}

TEST(SceneLoader, SceneQueriesAndLoadSceneOnEnable) {
    LoaderWorld w;
    StartUp(w);
    LogCapture log;
    EXPECT_TRUE(w.loader->isSceneLoaded(std::string_view("MainMenu")));
    EXPECT_FALSE(w.loader->isSceneLoaded(std::string_view("Orbit")));
    EXPECT_EQ(log.Count("MainMenu is loaded"), 1);
    EXPECT_EQ(log.Count("Orbit is not loaded"), 1);
    log.Clear();
    EXPECT_TRUE(w.loader->isSceneLoaded(2));
    EXPECT_FALSE(w.loader->isSceneLoaded(4));
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(S_SceneLoader::LoadingSceneIndex(), 1);

    engine::Object& trigger = w.world.CreateObject("Trigger");
    trigger.SetActive(false);
    trigger.AddComponent<ZELT::SceneManagement::LoadSceneOnEnable>().firstSceneIndex = 4;
    trigger.SetActive(true);
    EXPECT_TRUE(w.loader->BeginNewSceneLoadCoroutine.IsRunning());
    EXPECT_EQ(w.loader->currentSceneIndex, 4);
    ASSERT_TRUE(w.RunChange());
    EXPECT_EQ(w.Active(), 4);
}

TEST(SceneLoader, AdditiveLoadAndUnloadByName) {
    LoaderWorld w;
    StartUp(w);
    Recorder r(w);
    LogCapture log;
    w.loader->StartRoutine(w.loader->BeginAdditiveSceneLoad("Orbit"));
    EXPECT_TRUE(w.loader->CurrentlyLoading());
    w.world.RunFrames(8);
    EXPECT_FALSE(w.loader->CurrentlyLoading());
    EXPECT_TRUE(w.scenes.GetSceneByName("Orbit").isLoaded());
    EXPECT_EQ(r.arrivals, 1);
    EXPECT_EQ(log.Count("Scene: Orbit loaded in "), 1);

    // A name outside the build list is not reported as loaded.
    w.loader->StartRoutine(w.loader->BeginAdditiveSceneLoad("Nowhere"));
    w.world.RunFrames(3);
    EXPECT_EQ(r.arrivals, 1);
    EXPECT_FALSE(w.loader->CurrentlyLoading());

    w.loader->StartRoutine(w.loader->BeginSceneUnload("Orbit"));
    w.world.RunFrames(3);
    EXPECT_FALSE(w.scenes.GetSceneByName("Orbit").isLoaded());
    // The only loaded scene cannot be unloaded: the routine asks for 60 s, then gives up.
    log.Clear();
    w.loader->StartRoutine(w.loader->BeginSceneUnload("MainMenu"));
    w.world.RunFrames(90 * 61);
    EXPECT_EQ(log.Count("ERROR: Aborting unload due to time out"), 1);
    EXPECT_TRUE(w.scenes.GetSceneByName("MainMenu").isLoaded());
}

TEST(SceneLoader, BackgroundLoadWaitsForActivationThenHoldsEightSeconds) {
    LoaderWorld w;
    StartUp(w);
    LogCapture log;
    w.loader->LoadSceneBackground(3);
    EXPECT_FALSE(w.loader->allowSceneChange);
    w.world.RunFrames(90 * 3);
    EXPECT_FALSE(w.scenes.GetSceneByBuildIndex(1).isLoaded()) << "the loading scene waits for AllowSceneActivation";
    w.loader->AllowSceneActivation(true);
    w.world.RunFrames(5);
    EXPECT_TRUE(w.scenes.GetSceneByBuildIndex(1).isLoaded());
    EXPECT_FALSE(w.scenes.GetSceneByBuildIndex(3).isLoaded());
    w.world.RunFrames(90 * 8 + 10);
    EXPECT_EQ(w.Active(), 3);
    EXPECT_EQ(w.Loaded(), std::vector<int>{3});
    EXPECT_TRUE(w.loader->allowSceneChange);
    EXPECT_EQ(log.Count("Scene: 3 loaded in "), 1) << "the background load's line names the index";
}

// Each scene has a player rig and a pool; the old scene's unload must not wipe the new ones.
TEST(SceneLoader, PlayerReferencesAndPoolBelongToTheSceneAfterEachChange) {
    LoaderWorld w;
    StartUp(w);
    for (auto [index, name] : {std::pair{3, "Launch"}, {4, "Orbit"}, {2, "MainMenu"}}) {
        SCOPED_TRACE(name);
        w.loader->LoadNewScene(index);
        ASSERT_TRUE(w.RunChange());
        w.world.RunFrame();
        ASSERT_NE(ZELT::PlayerReferenceHolder::Camera(), nullptr);
        EXPECT_EQ(ZELT::PlayerReferenceHolder::Camera()->object().name(), std::string(name) + " Head");
        ASSERT_NE(ZELT::Audio::AudioPool::Instance(), nullptr);
        EXPECT_EQ(ZELT::Audio::AudioPool::Instance()->name(), std::string(name) + " Pool");
    }
}

}  // namespace
