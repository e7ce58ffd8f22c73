// The one way the application changes scenes. A change always passes through the loading scene
// (build index 1): it is loaded beside the current scene and made active, the current scene and
// every asset nobody holds any more are unloaded, the loader waits, then loads the target beside
// the loading scene with its activation held. Once the target is ready it shows the target's
// intro card, or holds the loading scene for a second, lets the target activate, fades the overlay
// from black to clear and unloads the loading scene. One change runs at a time; a request made
// while one runs is dropped.
//
// Waits that must end even from a paused menu (the wait before the target load, the quit's
// second) count real seconds whenever the time scale is not exactly 1; the card, the hold and the
// fade-then-load set the time scale to 1 before they wait.
//
// The full-screen fade of the quit belongs to the UI controller; it registers itself with
// RegisterFadeToBlack.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/runtime/Event.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "shell/BoolVariable.h"
#include "shell/IntroCard.h"
#include "shell/OverlayCameraRenderer.h"
#include "shell/ScriptableEvent.h"
#include "shell/Singleton.h"

namespace ZELT::SceneManagement {

class S_SceneLoader : public Singleton<S_SceneLoader> {
public:
    // Seconds of each overlay fade.
    static constexpr float UI_FADE_TIME = 3.0f;
    static constexpr int kMainMenuIndex = 2;
    // Waits before the target load: the first change after start-up, and every later one.
    static constexpr float kInitialWait = 0.01f;
    static constexpr float kLoadingWait = 5.0f;
    // The loading scene's hold when no card shows, and the quit's wait.
    static constexpr float kHoldTime = 1.0f;
    static constexpr float kQuitWait = 1.0f;
    // The background load's hold (scaled seconds) and the unload's give-up time.
    static constexpr float kBackgroundHold = 8.0f;
    static constexpr float kUnloadTimeout = 60.0f;

    // Set by the scene builder.
    engine::Handle<VXA::UI::OverlayCameraRenderer> m_overlayRenderer;
    std::shared_ptr<BoolVariable> canUseInGameMenu;
    std::shared_ptr<VXA::Events::ScriptableEvent> OnDisableMenuRoot;

    // Gate for letting a loaded scene activate (AllowSceneActivation).
    bool allowSceneChange = true;
    // The scene that is, or is becoming, current.
    int currentSceneIndex = -1;
    bool applicationQuitting = false;
    // True until the first change has completed.
    bool initialStartUp = true;
    // The running change; empty when idle.
    engine::RoutineHandle BeginNewSceneLoadCoroutine;
    // Shown while the next target loads; stays set until replaced.
    std::shared_ptr<VXA::Data::IntroCard> introCard;

    S_SceneLoader() = default;
    S_SceneLoader(const S_SceneLoader&) = delete;

    // Starts a change unless one runs. A build index outside the build list, or the loading scene
    // itself, is refused with an error: the change would unload the current scene and never
    // arrive.
    void LoadNewScene(int buildIndex);
    // Fades to black over 3 s, then LoadNewScene. Runs even while a change runs (its final
    // request is then dropped); refuses the same indices as LoadNewScene.
    void LoadNewSceneWithFade(int buildIndex);
    void SetIntro(std::shared_ptr<VXA::Data::IntroCard> card) { introCard = std::move(card); }
    void RegisterSceneLoadStartEvent(engine::Delegate<> callback, bool registering) {
        onSceneLoadStart.Register(std::move(callback), registering);
    }
    void RegisterOnSceneLoadedEvent(engine::Delegate<> callback, bool registering) {
        onSceneLoaded.Register(std::move(callback), registering);
    }
    bool CurrentlyLoading() const { return _currentlyLoading; }
    static int LoadingSceneIndex() { return 1; }
    void AllowSceneActivation(bool allow) { allowSceneChange = allow; }
    // Once per run: fade to black, wait a second, end the application.
    void Quit();
    // Loads the loading scene and the target without letting them activate (see the routine).
    void LoadSceneBackground(int buildIndex);
    // A loaded scene of that name; logs name + " is loaded" or " is not loaded".
    bool isSceneLoaded(std::string_view sceneName) const;
    // The index is the current one, or a loaded scene has that index's name; no log.
    bool isSceneLoaded(int buildIndex) const;
    // Additive load by name (waits for a running load first).
    engine::Routine BeginAdditiveSceneLoad(std::string sceneName);
    // Unload by name, asking again each frame while the engine refuses, for up to 60 s.
    engine::Routine BeginSceneUnload(std::string sceneName);

    // The UI controller's full-screen fade to black over the given seconds.
    static void RegisterFadeToBlack(std::function<void(float)> fade) { fadeToBlack_ = std::move(fade); }

    void Awake() override;
    void OnApplicationQuit() override;

private:
    bool Refused(int buildIndex, std::string_view operation) const;
    engine::Routine BeginNewSceneLoad(int target);
    engine::Routine LoadNewSceneWithFadeRoutine(int buildIndex);
    engine::Routine FadeOutUIRoutine();
    engine::Routine BeginQuit();
    engine::Routine LoadSceneWithoutActivation(int buildIndex);
    // Scaled seconds at time scale 1, else real seconds.
    static engine::Routine WaitAtAnyTimeScale(float seconds);

    bool _currentlyLoading = false;
    engine::Event<> onSceneLoaded;
    engine::Event<> onSceneLoadStart;
    inline static std::function<void(float)> fadeToBlack_;
};

}  // namespace ZELT::SceneManagement
