/*
 * Changes scenes with coroutines that advance frame by frame. LoadNewScene checks the index,
 * starts BeginNewSceneLoad and keeps its handle, which is what turns away a second request;
 * LoadNewSceneWithFade darkens the overlay first and then enters the same way. Loading by name,
 * unloading by name and the background load are separate routines. Two shared flags link them:
 * _currentlyLoading makes the main change and the load by name take turns, and allowSceneChange
 * holds back the activation of a scene that is otherwise ready.
 */
#include "shell/S_SceneLoader.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/timeline/PlayableDirector.h"
#include "shell/LoaderHandle.h"
#include "shell/VectorMath.h"

namespace ZELT::SceneManagement {

using engine::AsyncOperation;
using engine::LoadSceneMode;
using engine::Log;
using engine::NextFrame;
using engine::SceneManager;
using engine::Time;
using engine::WaitSeconds;
using Helpers::VectorMath;

namespace {

// Seconds written with two decimals.
std::string Seconds(double seconds) { return engine::ToString(seconds, "0.00"); }

}  // namespace

void S_SceneLoader::Awake() {
    // Records the scene that is active at creation, because the first change unloads
    // currentSceneIndex as its previous scene.
    if (SceneManager* scenes = SceneManager::CurrentOrNull()) currentSceneIndex = scenes->GetActiveScene().buildIndex();
}

// The first test that fails supplies the reason, so the manager is known to exist before the build
// list is asked. The loading scene is tested as well as the target, since a change passes through
// it.
bool S_SceneLoader::Refused(int buildIndex, std::string_view operation) const {
    SceneManager* scenes = SceneManager::CurrentOrNull();
    std::string why;
    if (scenes == nullptr) {
        why = "there is no scene manager";
    } else if (buildIndex == LoadingSceneIndex()) {
        why = "it is the loading scene";
    } else if (!scenes->IsInBuild(buildIndex)) {
        why = "it is not in the build list";
    } else if (!scenes->IsInBuild(LoadingSceneIndex())) {
        why = "the loading scene is not in the build list";
    } else {
        return false;
    }
    Log::Error("S_SceneLoader: " + std::string(operation) + " refused build index " + std::to_string(buildIndex) +
               ": " + why);
    return true;
}

void S_SceneLoader::LoadNewScene(int buildIndex) {
    if (Refused(buildIndex, "LoadNewScene")) return;
    // The handle decides here, not _currentlyLoading: during a load by name a new change is
    // accepted and waits inside its routine.
    if (BeginNewSceneLoadCoroutine.IsRunning()) return;
    SceneManager::Current().SetBackgroundLoadingPriority(engine::ThreadPriority::High);
    BeginNewSceneLoadCoroutine = StartRoutine(BeginNewSceneLoad(buildIndex));
}

void S_SceneLoader::LoadNewSceneWithFade(int buildIndex) {
    if (Refused(buildIndex, "LoadNewSceneWithFade")) return;
    StartRoutine(LoadNewSceneWithFadeRoutine(buildIndex));
}

engine::Routine S_SceneLoader::WaitAtAnyTimeScale(float seconds) {
    // Scaled time stands still at scale 0, so a scaled wait would not end there. The choice is
    // made once, on entry; a later change of scale does not switch the kind of wait.
    if (Time::timeScale() == 1.0f)
        co_await WaitSeconds{seconds};
    else
        co_await engine::WaitRealSeconds{seconds};
}

// Expects an index that Refused has let through, and runs as a single instance, guarded by
// BeginNewSceneLoadCoroutine. The overlay and the loader graphic are optional: without them the
// stages still run in the same order.
engine::Routine S_SceneLoader::BeginNewSceneLoad(int target) {
    SceneManager& scenes = SceneManager::Current();
    // 1-2: the menu is off for the whole change; an additive load by name finishes first.
    if (canUseInGameMenu) canUseInGameMenu->SetValue(false);
    while (_currentlyLoading) co_await NextFrame{};

    // 3
    onSceneLoadStart.Raise();
    // Saved before it is overwritten, because stage 6 unloads by this index. Listeners of
    // onSceneLoadStart have already run and saw the old value.
    const int previous = currentSceneIndex;
    currentSceneIndex = target;
    _currentlyLoading = true;
    const double startTime = Time::timeAsDouble();

    // 4: the loading scene beside the current one.
    AsyncOperation loading = scenes.LoadSceneAsync(LoadingSceneIndex(), LoadSceneMode::Additive);
    loading.SetAllowSceneActivation(false);
    while (!loading.isDone()) {
        // Progress 0.9 is taken as loaded but waiting for activation. The exact comparison relies
        // on the operation resting at that value while activation is held.
        if (loading.progress() == 0.9f) loading.SetAllowSceneActivation(true);
        co_await NextFrame{};
    }

    // 5: the black overlay goes away and the loading scene shows.
    if (VXA::UI::OverlayCameraRenderer* overlay = m_overlayRenderer.get()) overlay->SetSkyboxAlpha(0.0f);
    // The loading scene becomes active first, so that the scene unloaded next is no longer the
    // active one.
    scenes.SetActiveScene(loading.scene());
    if (VXA::UI::LoaderHandle* handle = VXA::UI::LoaderHandle::Instance()) handle->EnableLoaderGraphic(!initialStartUp);

    // 6: the previous scene and the assets nobody holds any more.
    AsyncOperation unload = scenes.UnloadSceneAsync(previous);
    while (!unload.isDone()) co_await NextFrame{};
    // Comes after the unload, so that assets held only by the previous scene are unused by now and
    // go too.
    AsyncOperation assets = scenes.UnloadUnusedAssets();
    while (!assets.isDone()) co_await NextFrame{};

    // 7
    co_await WaitAtAnyTimeScale(initialStartUp ? kInitialWait : kLoadingWait);

    // 8-9: the target beside the loading scene, activated once its card or hold is over. The card
    // or hold runs once; while activation is held the routine only waits.
    AsyncOperation next = scenes.LoadSceneAsync(target, LoadSceneMode::Additive);
    next.SetAllowSceneActivation(false);
    bool presented = false;
    // Set once activation is allowed. Without it the frames between that point and isDone would
    // enter the branch again and start another fade.
    bool activating = false;
    while (!next.isDone()) {
        if (next.progress() == 0.9f && !activating) {
            if (!presented) {
                presented = true;
                // The main menu gets the hold instead of a card. A card that is set but has
                // _useCard off gives neither, because the else belongs to this outer test.
                if (introCard && target != kMainMenuIndex) {
                    if (introCard->_useCard) {
                        Log::Message("Using Card");
                        // A reference of its own keeps the card alive if SetIntro replaces
                        // introCard during the wait.
                        const std::shared_ptr<VXA::Data::IntroCard> card = introCard;
                        if (VXA::UI::LoaderHandle* handle = VXA::UI::LoaderHandle::Instance()) handle->ShowCard(*card);
                        Time::SetTimeScale(1.0f);
                        co_await WaitSeconds{card->duration};
                    }
                } else if (!initialStartUp) {
                    if (VXA::UI::LoaderHandle* handle = VXA::UI::LoaderHandle::Instance()) {
                        Time::SetTimeScale(1.0f);
                        handle->EnableLoaderGraphic(false);
                        co_await WaitSeconds{kHoldTime};
                    }
                }
            }
            // While the gate is shut the loop comes back here each frame.
            // AllowSceneActivation(true) then lets the target in without repeating the card or the
            // hold.
            if (allowSceneChange) {
                co_await NextFrame{};
                next.SetAllowSceneActivation(true);
                activating = true;
                // Started but not awaited, so the fade runs alongside the activation and the
                // stages that follow.
                if (m_overlayRenderer) StartRoutine(FadeOutUIRoutine());
            }
        }
        co_await NextFrame{};
    }

    // 10
    const engine::Scene arrived = next.scene();
    scenes.SetActiveScene(arrived);
    // Listeners run with the target active, but the loading scene is still loaded and
    // CurrentlyLoading still answers true.
    onSceneLoaded.Raise();
    Log::Message("Scene: " + arrived.name() + " loaded in " + Seconds(Time::timeAsDouble() - startTime) + "s");

    // 11
    AsyncOperation unloadLoading = scenes.UnloadSceneAsync(LoadingSceneIndex());
    while (!unloadLoading.isDone()) co_await NextFrame{};

    // 12
    _currentlyLoading = false;
    // Cleared only at the end, since the earlier stages read it to give the first change no loader
    // graphic, the 0.01 s wait and no hold.
    initialStartUp = false;
    if (canUseInGameMenu) canUseInGameMenu->SetValue(true);
    // An empty handle lets the next LoadNewScene start.
    BeginNewSceneLoadCoroutine = engine::RoutineHandle{};
}

engine::Routine S_SceneLoader::FadeOutUIRoutine() {
    VXA::UI::OverlayCameraRenderer* overlay = m_overlayRenderer.get();
    if (overlay == nullptr) co_return;
    overlay->SetSkyboxColorLerp(1.0f);
    // Stage 5 made the overlay clear, so it jumps to opaque black here before it fades.
    overlay->SetSkyboxAlpha(1.0f);
    float t = 0.0f;
    for (;;) {
        co_await NextFrame{};
        // Looked up again after each frame, because the overlay may be destroyed while the routine
        // is suspended; the fade then ends.
        overlay = m_overlayRenderer.get();
        if (overlay == nullptr) co_return;
        // Unscaled time lets the fade finish whatever time scale the arriving scene sets.
        t += Time::unscaledDeltaTime();
        if (t >= UI_FADE_TIME) {
            overlay->SetSkyboxColorLerp(1.0f);
            overlay->SetSkyboxAlpha(0.0f);
            co_return;
        }
        // At t = 1.5 the curve is given 0.5. The end value is set outright above, not taken from
        // the curve.
        overlay->SetSkyboxAlpha(1.0f - VectorMath::SmootherStep(t / UI_FADE_TIME));
    }
}

engine::Routine S_SceneLoader::LoadNewSceneWithFadeRoutine(int buildIndex) {
    Log::Message("LOADWITHFADE");
    // The menu is locked before the screen starts to darken; BeginNewSceneLoad unlocks it when the
    // change is complete.
    if (S_SceneLoader* loader = Instance(); loader != nullptr && loader->canUseInGameMenu)
        loader->canUseInGameMenu->SetValue(false);
    Time::SetTimeScale(1.0f);
    if (auto* overlay = m_overlayRenderer.get()) {
        overlay->SetSkyboxColorLerp(1.0f);
        overlay->SetSkyboxAlpha(0.0f);
    }
    float t = 0.0f;
    for (;;) {
        co_await NextFrame{};
        t += Time::deltaTime();
        // Leaves before the curve is given 1 or more; full black is set after the loop. The three
        // seconds pass even without an overlay, and only the drawing is skipped.
        if (t >= UI_FADE_TIME) break;
        if (auto* overlay = m_overlayRenderer.get())
            overlay->SetSkyboxAlpha(VectorMath::SmootherStep(t / UI_FADE_TIME));
    }
    if (auto* overlay = m_overlayRenderer.get()) overlay->SetSkyboxAlpha(1.0f);
    // Invoked once the overlay is fully black and before the change starts.
    if (OnDisableMenuRoot) OnDisableMenuRoot->InvokeEvent();
    LoadNewScene(buildIndex);
    Log::Message("LOADNEWSCENE, Alpha = 0");
}

void S_SceneLoader::Quit() {
    if (applicationQuitting) return;
    applicationQuitting = true;
    StartRoutine(BeginQuit());
}

engine::Routine S_SceneLoader::BeginQuit() {
    Log::Message("Quitting");
    // This call only starts the fade. The wait below has the same length, so the fade has its time
    // before the world quits; with no fade registered the wait still applies.
    if (fadeToBlack_) fadeToBlack_(kQuitWait);
    co_await WaitAtAnyTimeScale(kQuitWait);
    world().Quit();
    co_await NextFrame{};
}

void S_SceneLoader::OnApplicationQuit() {
    // Nothing keeps sounding while the objects are torn down.
    for (engine::AudioSource* source : world().FindObjectsOfType<engine::AudioSource>()) source->Stop();
    // A cinematic still playing would go on driving objects that are being destroyed.
    if (auto* director = world().FindObjectOfType<engine::PlayableDirector>()) director->Stop();
}

void S_SceneLoader::LoadSceneBackground(int buildIndex) { StartRoutine(LoadSceneWithoutActivation(buildIndex)); }

// Works in a fixed order: both loads are started and held, the loading scene is let in, the
// previously active scene goes, the hold passes, the target is let in and the loading scene goes.
engine::Routine S_SceneLoader::LoadSceneWithoutActivation(int buildIndex) {
    SceneManager& scenes = SceneManager::Current();
    scenes.SetBackgroundLoadingPriority(engine::ThreadPriority::High);
    // Shuts the gate until AllowSceneActivation(true) is called. The flag is shared, so a main
    // change or a load by name that is ready to activate waits as well.
    allowSceneChange = false;
    const double startTime = Time::timeAsDouble();
    AsyncOperation loading = scenes.LoadSceneAsync(LoadingSceneIndex(), LoadSceneMode::Additive);
    loading.SetAllowSceneActivation(false);
    AsyncOperation target = scenes.LoadSceneAsync(buildIndex, LoadSceneMode::Additive);
    target.SetAllowSceneActivation(false);
    if (target.failed() || loading.failed()) co_return;

    bool loadingMayActivate = false;
    bool targetReady = false;
    // Goes on only when the gate has opened for the loading scene and the target has reached 0.9,
    // whichever comes last.
    while (!(loadingMayActivate && targetReady)) {
        if (loading.progress() == 0.9f && allowSceneChange) {
            loading.SetAllowSceneActivation(true);
            loadingMayActivate = true;
        }
        if (target.progress() == 0.9f) targetReady = true;
        co_await NextFrame{};
    }
    while (!loading.isDone()) co_await NextFrame{};
    onSceneLoaded.Raise();
    // The loading scene takes over from the scene that was active.
    const int previous = scenes.GetActiveScene().buildIndex();
    scenes.SetActiveScene(loading.scene());
    // Keeps the two scenes still in use: the loading scene, and the target in case it was the
    // active scene already.
    if (previous != LoadingSceneIndex() && previous != buildIndex) {
        AsyncOperation unload = scenes.UnloadSceneAsync(previous);
        while (!unload.isDone()) co_await NextFrame{};
    }

    allowSceneChange = false;
    float held = 0.0f;
    // The sum has to pass 8, not just reach it: with frames of 0.5 s it stands at 8.0 after 16
    // frames and the loop ends after the 17th.
    while (held <= kBackgroundHold) {
        co_await NextFrame{};
        held += Time::deltaTime();
    }
    // Opened again because the gate is shared; left shut, it would hold back later loads too.
    allowSceneChange = true;
    target.SetAllowSceneActivation(true);
    while (!target.isDone()) co_await NextFrame{};
    scenes.SetActiveScene(target.scene());
    AsyncOperation unloadLoading = scenes.UnloadSceneAsync(LoadingSceneIndex());
    while (!unloadLoading.isDone()) co_await NextFrame{};
    Log::Message("Scene: " + std::to_string(buildIndex) + " loaded in " + Seconds(Time::timeAsDouble() - startTime) +
                 "s");
}

bool S_SceneLoader::isSceneLoaded(std::string_view sceneName) const {
    SceneManager* scenes = SceneManager::CurrentOrNull();
    const bool loaded = scenes != nullptr && scenes->GetSceneByName(sceneName).isLoaded();
    Log::Message(std::string(sceneName) + (loaded ? " is loaded" : " is not loaded"));
    return loaded;
}

bool S_SceneLoader::isSceneLoaded(int buildIndex) const {
    // The current index answers true at once, even while that scene is still on its way in.
    if (buildIndex == currentSceneIndex) return true;
    SceneManager* scenes = SceneManager::CurrentOrNull();
    if (scenes == nullptr) return false;
    const std::optional<std::string> name = scenes->BuildSceneName(buildIndex);
    return name && scenes->GetSceneByName(*name).isLoaded();
}

// The name is taken by value, since a reference could dangle once the routine is suspended and the
// caller has moved on.
engine::Routine S_SceneLoader::BeginAdditiveSceneLoad(std::string sceneName) {
    SceneManager& scenes = SceneManager::Current();
    while (_currentlyLoading) co_await NextFrame{};
    const engine::Scene present = scenes.GetSceneByName(sceneName);
    currentSceneIndex = present.isLoaded() ? present.buildIndex() : -1;
    _currentlyLoading = true;
    const double startTime = Time::timeAsDouble();
    AsyncOperation op = scenes.LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    op.SetAllowSceneActivation(false);
    bool allowNextFrame = false;
    for (;;) {
        if (op.isDone()) {
            // Cleared before the failure test, so that a failed load does not block the routines
            // waiting on the flag.
            _currentlyLoading = false;
            // A load that failed is not reported as loaded.
            if (op.failed()) co_return;
            onSceneLoaded.Raise();
            Log::Message("Scene: " + sceneName + " loaded in " + Seconds(Time::timeAsDouble() - startTime) + "s");
            co_return;
        }
        // Activation takes two passes: one finds the load ready with the gate open and sets
        // allowNextFrame, the next lets the scene in. The allowSceneActivation test below keeps it
        // from being armed again.
        if (allowNextFrame) {
            op.SetAllowSceneActivation(true);
            allowNextFrame = false;
        } else if (op.progress() == 0.9f && allowSceneChange && !op.allowSceneActivation()) {
            allowNextFrame = true;
        }
        co_await NextFrame{};
    }
}

engine::Routine S_SceneLoader::BeginSceneUnload(std::string sceneName) {
    SceneManager& scenes = SceneManager::Current();
    float waited = 0.0f;
    bool refused = false;
    AsyncOperation op = scenes.UnloadSceneAsync(sceneName);
    while (!op.valid()) {
        refused = true;
        co_await NextFrame{};
        waited += Time::deltaTime();
        if (waited > kUnloadTimeout) {
            Log::Error("ERROR: Aborting unload due to time out");
            co_return;
        }
        op = scenes.UnloadSceneAsync(sceneName);
    }
    // An unload accepted on the third request, at 0.02 s a frame, reports 0.04 secs; one accepted
    // at once logs nothing.
    if (refused) Log::Warning("WARNING: Wait " + Seconds(waited) + " secs to begin scene unload (" + sceneName + ")");
    while (!op.isDone()) co_await NextFrame{};
}

}  // namespace ZELT::SceneManagement
