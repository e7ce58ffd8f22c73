/*
 * Turns requests for logical scenes into build indices and passes them to the framework loader,
 * preparing the card, the mission variables or the landing selection on the way. SceneLoader keeps
 * currentSceneIndex, which selects the intro clip and tells whether a scene has been chosen yet.
 * Mission variables are in place before the load is requested, while a story landing's selection
 * follows from a routine after a delay. MainMenuSceneLoader calls the framework loader directly
 * for two of its three operations, so it first sets the card and index through SceneLoader.
 * SkipLaunch times a held button and returns through LoadScene.
 */
#include "shell/interaction/SceneLoader.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneManager.h"
#include "input/S_InputManager.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "shell/GlobalSettings.h"
#include "shell/S_SceneLoader.h"
#include "shell/TrophyManager.h"
#include "shell/TypeFX.h"

namespace VXA {

using engine::Log;
using ZELT::SceneManagement::S_SceneLoader;
using Selection = Ground::LandingSelector::SelectionSettings;

namespace {

constexpr int kLastLogicalScene = static_cast<int>(SceneLoaderBase::SceneIndex::ExploreShuttle);

// -1, the index before a scene is chosen, fails this test too, so GetIntroClip returns none for it
// without a warning about a missing clip.
bool IsLogical(int index) { return index >= 0 && index <= kLastLogicalScene; }

// The framework loader, made on demand as everywhere else.
S_SceneLoader* Framework() { return S_SceneLoader::Instance(); }

}  // namespace

// Makes this object the instance and installs the two hooks through which other code reaches it.
// Both lambdas capture this, so they must not outlive the object; OnDestroy removes them. The
// Awake of a later loader replaces the instance and both hooks.
void SceneLoader::Awake() {
    instance_.Reset(this);
    UI::TypeFX::RegisterIntroClipProvider([this] { return GetIntroClip(); });
    Data::OrbitalMissionVariables::LoadSceneHook() = [this](int index) { LoadScene(index); };
    SetCard(static_cast<int>(SceneIndex::MainMenu));
    // The location is written only after HandOver succeeded: after a failure nothing new was
    // stored, and the held pointer may still be null.
    if (HandOver(landingDayEdwards, SceneIndex::ServiceMission1)) {
        Ground::PersistentLandingSettings::SelectionSettings->landingLocationIndex = 0;
    }
}

void SceneLoader::OnDestroy() {
    // Only the loader that is still the instance clears the hooks. Without this test, an older
    // loader destroyed after a newer one awoke would remove the newer one's hooks.
    if (instance_.get() == this) {
        instance_.Reset(nullptr);
        UI::TypeFX::RegisterIntroClipProvider(nullptr);
        Data::OrbitalMissionVariables::LoadSceneHook() = nullptr;
    }
}

std::shared_ptr<Data::IntroCard> SceneLoader::CardAt(int index) const {
    if (index < 0 || index >= static_cast<int>(introCards.size())) {
        Log::Warning("SceneLoader: no intro card " + std::to_string(index));
        return nullptr;
    }
    return introCards[static_cast<std::size_t>(index)];
}

// CardAt runs first, so its warning appears even without a framework loader. An index without a
// card still reaches SetIntro, as null.
void SceneLoader::SetCard(int index) {
    auto card = CardAt(index);
    if (auto* framework = Framework()) framework->SetIntro(std::move(card));
}

void SceneLoader::LoadBuild(int buildIndex) {
    if (auto* framework = Framework()) framework->LoadNewSceneWithFade(buildIndex);
}

// Sets the card, then picks the build and what the scene needs, and requests the fade last.
// ServiceMission4, for example, gets its own card, makes omvService4 the current variables and
// loads build 4; LandingDayKSC starts the delayed hand-over and loads build 6.
void SceneLoader::LoadScene(SceneIndex index) {
    const int i = static_cast<int>(index);
    if (IsLogical(i)) SetCard(i);
    // Launch is handled before the test for -1, so it can be the first scene requested. It also
    // stores currentSceneIndex, which lets later requests past that test.
    if (index == SceneIndex::Launch) {
        currentSceneIndex = i;
        LoadBuild(kLaunchBuild);
        return;
    }
    // While no index is stored, a request other than Launch ends at the main menu build.
    // currentSceneIndex stays -1 here, so repeating the request takes this path again; SetIntroInt
    // or GetExtendedIndex can store an index beforehand.
    if (currentSceneIndex == -1) {
        LoadBuild(kMainMenuBuild);
        return;
    }
    currentSceneIndex = i;
    int build = i;
    switch (index) {
        case SceneIndex::MainMenu:
            build = kMainMenuBuild;
            // The flag must be read before it is cleared. A second return to the menu without a
            // new full run then finds it false and unlocks nothing.
            if (HasFullExperienceBeenStarted) ZELT::PSVR::TrophyManager::TryUnlock(1);
            HasFullExperienceBeenStarted = false;
            break;
        case SceneIndex::Deploy:
        case SceneIndex::ServiceMission1:
        case SceneIndex::ServiceMission3B:
        case SceneIndex::ServiceMission4:
            build = kOrbitalBuild;
            AssignOrbitalMissionVariables(index);
            break;
        case SceneIndex::LandingDayEdwards:
        case SceneIndex::LandingDayKSC:
        case SceneIndex::LandingDayWhiteSands:
            build = kDayLandingBuild;
            // This only starts a routine, so LoadBuild below is reached at once and the selection
            // changes about 3 s later, during the fade.
            AssignLandingPreset(index);
            break;
        case SceneIndex::LandingNightKSC:
        case SceneIndex::LandingNightEdwards:
        case SceneIndex::LandingNightWhiteSands:
            build = kNightLandingBuild;
            AssignLandingPreset(index);
            break;
        case SceneIndex::PhotoViewer: build = kPhotoViewerBuild; break;
        case SceneIndex::ScaleOfStars: build = kScaleOfStarsBuild; break;
        case SceneIndex::SpaceVisualization: build = kSpaceVisualizationBuild; break;
        case SceneIndex::ExploreShuttle: build = kShuttleTourBuild; break;
        default: break;  // Start, Loader and values outside the list: the value itself
    }
    LoadBuild(build);
}

void SceneLoader::SetIntroInt(int index) {
    if (!IsLogical(index)) return;
    currentSceneIndex = index;
    SetCard(index);
}

// Works back from a build index to a logical one. Builds shared by several logical scenes need
// more state: the orbital build reads sceneIndexExt of the current variables, the landing builds
// read the held selection. Unknown builds, and landing builds without a usable location, give 0.
// The result, 0 included, overwrites currentSceneIndex, so this is not a mere query.
int SceneLoader::GetExtendedIndex(int buildIndex) {
    const auto& held = Ground::PersistentLandingSettings::SelectionSettings;
    int result = 0;
    switch (buildIndex) {
        case 0:
        case 1:
        case 2:
        case 3: result = buildIndex; break;
        case kOrbitalBuild: {
            auto vars = Data::MissionVarsHolder::Instance();
            result = vars ? vars->sceneIndexExt : 0;
            break;
        }
        case kSpaceVisualizationBuild: result = static_cast<int>(SceneIndex::SpaceVisualization); break;
        case kDayLandingBuild:
            if (held) {
                const int location = held->landingLocationIndex;
                Log::Message("LandingLocationIndex: " + std::to_string(location));
                if (location >= 0 && location <= 5) {
                    Log::Message("Daytime: LandingIndex " + std::to_string(location));
                    constexpr SceneIndex kDay[] = {SceneIndex::LandingDayKSC, SceneIndex::LandingDayEdwards,
                                                   SceneIndex::LandingDayWhiteSands};
                    // Two neighbouring locations share a site, and integer division picks the
                    // entry: 0 and 1 give KSC, 2 and 3 Edwards, 4 and 5 White Sands. Location 3
                    // gives 3 / 2 = 1, LandingDayEdwards. The range test above keeps the entry
                    // within 0 to 2.
                    result = static_cast<int>(kDay[location / 2]);
                } else {
                    Log::Message("Daytime: LandingIndex DEFAULT");
                }
            }
            break;
        case kScaleOfStarsBuild: result = static_cast<int>(SceneIndex::ScaleOfStars); break;
        case kPhotoViewerBuild: result = static_cast<int>(SceneIndex::PhotoViewer); break;
        case kNightLandingBuild:
            if (held) {
                const int location = held->landingLocationIndex;
                if (location >= 0 && location <= 5) {
                    Log::Message("Night: LandingLocation " + std::to_string(location));
                    constexpr SceneIndex kNight[] = {SceneIndex::LandingNightKSC, SceneIndex::LandingNightEdwards,
                                                     SceneIndex::LandingNightWhiteSands};
                    // Same pairing as by day: location 4 gives 4 / 2 = 2, LandingNightWhiteSands.
                    result = static_cast<int>(kNight[location / 2]);
                } else {
                    Log::Message("Night: LandingLocation DEFAULT");
                }
            }
            break;
        case kShuttleTourBuild: result = static_cast<int>(SceneIndex::ExploreShuttle); break;
        default: break;
    }
    currentSceneIndex = result;
    return result;
}

// The provider registered in Awake calls this, so the clip belongs to the index at the moment of
// the call, not at registration.
std::shared_ptr<engine::AudioClip> SceneLoader::GetIntroClip() {
    Log::Message(std::to_string(currentSceneIndex));
    if (!IsLogical(currentSceneIndex)) return nullptr;
    if (currentSceneIndex >= static_cast<int>(introAudioClips.size())) {
        Log::Warning("SceneLoader: no intro clip " + std::to_string(currentSceneIndex));
        return nullptr;
    }
    return introAudioClips[static_cast<std::size_t>(currentSceneIndex)];
}

// A direct call gets the card as well; coming from LoadScene, this repeats the same card. An index
// other than the four missions returns before SetCurrentVars and keeps the current variables,
// though its card has already been set.
void SceneLoader::AssignOrbitalMissionVariables(SceneIndex index) {
    const int i = static_cast<int>(index);
    if (IsLogical(i)) SetCard(i);
    std::shared_ptr<Data::OrbitalMissionVariables> vars;
    switch (index) {
        case SceneIndex::Deploy: vars = omvDeploy; break;
        case SceneIndex::ServiceMission1: vars = omvService1; break;
        case SceneIndex::ServiceMission3B: vars = omvService3B; break;
        case SceneIndex::ServiceMission4: vars = omvService4; break;
        default: return;
    }
    Data::MissionVarsHolder::SetCurrentVars(vars);
}

void SceneLoader::AssignLandingPreset(SceneIndex index) { StartRoutine(LandingHandOver(index)); }

void SceneLoader::ReloadOrbitalScene() { LoadBuild(kOrbitalBuild); }

// With the logical scenes 0 to 17, 16 gives 17, while 17 and values outside the range give the
// main menu.
SceneLoaderBase::SceneIndex SceneLoader::NextInStory(int index) {
    if (index < 0 || index >= kLastLogicalScene) return SceneIndex::MainMenu;
    return static_cast<SceneIndex>(index + 1);
}

// Waits before touching the selection, so the scene being left keeps its own until the delay is
// over. The story card then replaces the one LoadScene set for the same landing. The index is
// taken by value because the routine outlives the call that started it.
engine::Routine SceneLoader::LandingHandOver(SceneIndex index) {
    co_await engine::NextFrame{};
    co_await engine::WaitSeconds{kHandOverDelay};
    SetCard(kStoryLandingCard);
    switch (index) {
        case SceneIndex::LandingDayEdwards: HandOver(landingDayEdwards, SceneIndex::ServiceMission1); break;
        case SceneIndex::LandingNightKSC: HandOver(landingNightKSC, SceneIndex::ServiceMission3B); break;
        case SceneIndex::LandingDayKSC: HandOver(landingDayKSC, SceneIndex::ServiceMission4); break;
        case SceneIndex::LandingNightEdwards: HandOver(landingNightEdwards, SceneIndex::MainMenu); break;
        case SceneIndex::LandingDayWhiteSands: HandOver(landingDayWhiteSands, SceneIndex::MainMenu); break;
        case SceneIndex::LandingNightWhiteSands: HandOver(landingNightWhiteSands, SceneIndex::MainMenu); break;
        default: break;
    }
}

// The new selection is built completely before it replaces the held one, so an exception from its
// constructor leaves the earlier selection in use.
bool SceneLoader::HandOver(const std::string& presetPath, SceneIndex next) {
    std::shared_ptr<Selection> selection;
    try {
        selection = std::make_shared<Selection>(presetPath, next);
    } catch (const std::exception& e) {
        Log::Error("SceneLoader: no approach preset at \"" + presetPath + "\", landing selection kept: " + e.what());
        return false;
    }
    Ground::PersistentLandingSettings::SetLandingSettings(std::move(selection));
    return true;
}

// Takes a build index and leaves the product loader's card and currentSceneIndex alone, whereas
// LoadGameScene takes a logical index and runs the full preparation.
void StaticsAccessor::LoadScene(int buildIndex) {
    if (auto* framework = Framework()) framework->LoadNewSceneWithFade(buildIndex);
}

void StaticsAccessor::SetMissionVariables(const std::shared_ptr<Data::OrbitalMissionVariables>& vars) {
    Data::MissionVarsHolder::SetCurrentVars(vars);
}

void StaticsAccessor::LoadGameScene(int index) {
    SceneLoader* loader = SceneLoader::Instance();
    if (loader == nullptr) {
        Log::Warning("StaticsAccessor: no product scene loader, scene " + std::to_string(index) + " not loaded");
        return;
    }
    loader->LoadScene(index);
}

void RerouteToScaleOfStars::Awake() {
    if (auto* scenes = engine::SceneManager::CurrentOrNull()) scenes->LoadScene(kTargetBuild);
}

}  // namespace VXA

namespace VXA::UI {

bool MainMenuSceneLoader::NightTime() {
    if (nightTimeSource_) return nightTimeSource_();
    return Ground::LandingSelector::IsNightHour(Data::GlobalSettings::HourOfDay());
}

// Only tests the flag; the callers set it after their request, even when no loader was found. No
// method of the class clears it, so later calls on the same object do nothing.
bool MainMenuSceneLoader::Begin() {
    if (isSceneLoading) return false;
    if (engine::Object* icon = navigationIcon.get()) icon->SetActive(false);
    return true;
}

void MainMenuSceneLoader::LoadFirstScene() {
    if (!Begin()) return;
    engine::Log::Message("Load first scene");
    if (SceneLoader* loader = SceneLoader::Instance()) {
        loader->SetIntroInt(0);
        loader->LoadScene(SceneLoader::SceneIndex::Launch);
    } else {
        engine::Log::Warning("MainMenuSceneLoader: no product scene loader");
    }
    isSceneLoading = true;
}

void MainMenuSceneLoader::LoadExploreShuttleScene() {
    if (!Begin()) return;
    engine::Log::Message("starting Explore Shuttle Scene");
    // GetExtendedIndex yields ExploreShuttle, and SetIntroInt then sets its card. The load itself
    // bypasses LoadScene, so the main menu fallback for an unset index does not apply.
    if (SceneLoader* loader = SceneLoader::Instance())
        loader->SetIntroInt(loader->GetExtendedIndex(SceneLoader::kShuttleTourBuild));
    if (auto* framework = Framework()) framework->LoadNewSceneWithFade(SceneLoader::kShuttleTourBuild);
    isSceneLoading = true;
}

void MainMenuSceneLoader::LoadSceneByIndex(int buildIndex) {
    if (!Begin()) return;
    // GetExtendedIndex also stores currentSceneIndex, so the intro clip and the card come from the
    // same index although LoadScene is not used.
    if (SceneLoader* loader = SceneLoader::Instance()) loader->SetIntroInt(loader->GetExtendedIndex(buildIndex));
    if (Ground::PersistentLandingSettings::SelectionSettings && NightTime())
        buildIndex = SceneLoader::kNightLandingBuild;
    if (auto* framework = Framework()) framework->LoadNewSceneWithFade(buildIndex);
    isSceneLoading = true;
}

}  // namespace VXA::UI

namespace VXA::Ground {

using ZELT::Input::S_InputManager;

void SkipLaunch::OnEnable() {
    S_InputManager::TryRegisterAction(InputButtonType::Button1, InputPressType::Down, this, &SkipLaunch::OnCircleDown,
                                      true);
    S_InputManager::TryRegisterAction(InputButtonType::Button1, InputPressType::Up, this, &SkipLaunch::OnCircleUp,
                                      true);
}

void SkipLaunch::OnDisable() {
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Button1, InputPressType::Down, this, &SkipLaunch::OnCircleDown, false);
        hub->RegisterAction(InputButtonType::Button1, InputPressType::Up, this, &SkipLaunch::OnCircleUp, false);
    }
}

// Restarting the count at each press keeps short presses from adding up: 1.5 s, a release and
// another 1.5 s do not fire the skip.
void SkipLaunch::OnCircleDown() {
    if (fired_) return;
    holdTime_ = 0.0f;
    held_ = true;
    if (canUseInGameMenu) canUseInGameMenu->SetValue(false);
}

void SkipLaunch::OnCircleUp() {
    if (fired_) return;
    holdTime_ = 0.0f;
    // A release whose press was not seen here, as when the button was already down at OnEnable,
    // must not unblock the menu.
    if (held_) {
        held_ = false;
        if (canUseInGameMenu) canUseInGameMenu->SetValue(true);
    }
}

// Time counts only while skipping is allowed: with the button down from 0 s and permission given
// at 5 s, the skip fires at about 7 s. The frame's time is added before the test, so with frames
// of 0.5 s the fourth reaches 2.0 and fires.
void SkipLaunch::Update() {
    if (!AreWeAllowedToSkip || !held_ || fired_) return;
    holdTime_ += engine::Time::deltaTime();
    if (holdTime_ < kHoldSeconds) return;
    held_ = false;
    // From here both button handlers return early, so letting go of the button cannot unblock the
    // menu while the main menu loads.
    fired_ = true;
    if (SceneLoader* loader = SceneLoader::Instance()) loader->LoadScene(SceneLoader::SceneIndex::MainMenu);
    if (canUseInGameMenu) canUseInGameMenu->SetValue(false);
}

}  // namespace VXA::Ground
