// The product scene loader: it maps the logical scenes of the experience to the built scenes that
// play them, hands a scene what it needs before it loads (an orbital mission's variables, a story
// landing's selection), chooses the intro card and intro music, and asks the framework loader
// (S_SceneLoader) for the change with a fade. The main menu, the scenes' ends and the launch skip
// all go through it.
//
// Build indices: 0 boot, 1 loading, 2 main menu, 3 launch, 4 orbital mission, 5 space
// exploration, 6 day landing, 7 scale of stars, 8 photo viewer, 9 night landing, 10 shuttle tour.
//
// Card and clip lists are indexed with a bounds check: a missing entry reads as none with one
// warning. A preset path that names no preset asset logs an error naming it and hands nothing
// over.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "missions/data/OrbitalMissionVariables.h"
#include "shell/BoolVariable.h"
#include "shell/IntroCard.h"
#include "shell/SceneIndex.h"

namespace VXA {

class SceneLoader : public engine::Component, public SceneLoaderBase {
public:
    // The build indices of the built scenes the logical scenes play on.
    static constexpr int kMainMenuBuild = 2;
    static constexpr int kLaunchBuild = 3;
    static constexpr int kOrbitalBuild = 4;
    static constexpr int kSpaceVisualizationBuild = 5;
    static constexpr int kDayLandingBuild = 6;
    static constexpr int kScaleOfStarsBuild = 7;
    static constexpr int kPhotoViewerBuild = 8;
    static constexpr int kNightLandingBuild = 9;
    static constexpr int kShuttleTourBuild = 10;
    // Entry of the card shown while a story landing loads.
    static constexpr int kStoryLandingCard = 18;
    // Scaled seconds from a landing's LoadScene to its hand-over (the fade to black).
    static constexpr float kHandOverDelay = 3.0f;

    static SceneLoader* Instance() { return instance_.get(); }

    std::shared_ptr<Data::OrbitalMissionVariables> omvDeploy;
    std::shared_ptr<Data::OrbitalMissionVariables> omvService1;
    std::shared_ptr<Data::OrbitalMissionVariables> omvService3B;
    std::shared_ptr<Data::OrbitalMissionVariables> omvService4;

    // Asset names of the approach presets of the six story landings.
    std::string landingDayEdwards;
    std::string landingNightKSC;
    std::string landingDayKSC;
    std::string landingNightEdwards;
    std::string landingDayWhiteSands;
    std::string landingNightWhiteSands;

    // The current logical scene; -1 until one is chosen.
    int currentSceneIndex = -1;
    // The user plays the full sequence; cleared by every return to the main menu.
    bool HasFullExperienceBeenStarted = false;
    // One card per logical scene 0-17 and entry 18, the card of a story landing.
    std::vector<std::shared_ptr<Data::IntroCard>> introCards;
    // Intro music per logical scene 0-17.
    std::vector<std::shared_ptr<engine::AudioClip>> introAudioClips;

    void LoadScene(SceneIndex index);
    void LoadScene(int index) { LoadScene(static_cast<SceneIndex>(index)); }
    // For 0-17: currentSceneIndex and the framework loader's card; other values do nothing.
    void SetIntroInt(int index);
    // The logical scene of a build index, also stored in currentSceneIndex.
    int GetExtendedIndex(int buildIndex);
    // The intro music of currentSceneIndex, or none; logs the index.
    std::shared_ptr<engine::AudioClip> GetIntroClip();
    void AssignOrbitalMissionVariables(SceneIndex index);
    // Starts the delayed landing hand-over for a story landing.
    void AssignLandingPreset(SceneIndex index);
    // Loads the orbital scene again, keeping the mission and the card.
    void ReloadOrbitalScene();

    // The story's next logical scene after `index`: the next in story order, the main menu after
    // the last.
    static SceneIndex NextInStory(int index);

    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<Data::IntroCard> CardAt(int index) const;
    void SetCard(int index);
    void LoadBuild(int buildIndex);
    engine::Routine LandingHandOver(SceneIndex index);
    // Builds the selection from the preset and holds it; false (error logged) without the asset.
    bool HandOver(const std::string& presetPath, SceneIndex next);

    inline static engine::Handle<SceneLoader> instance_;
};

// Entry points for bindings made on scene objects.
class StaticsAccessor : public engine::Component {
public:
    // The framework loader's change with a fade to the build index.
    void LoadScene(int buildIndex);
    void SetMissionVariables(const std::shared_ptr<Data::OrbitalMissionVariables>& vars);
    // LoadScene of the product loader; a warning and nothing else without one.
    void LoadGameScene(int index);
};

// Loads build 7, the scale of stars, as soon as it is created, replacing every loaded scene and
// bypassing both loaders.
class RerouteToScaleOfStars : public engine::Component {
public:
    static constexpr int kTargetBuild = SceneLoader::kScaleOfStarsBuild;
    void Awake() override;
};

}  // namespace VXA

namespace VXA::UI {

// The main menu's scene changes: each operation does nothing while isSceneLoading; otherwise it
// hides navigationIcon, does its work and sets isSceneLoading, so a menu starts one change only.
class MainMenuSceneLoader : public engine::Component {
public:
    bool isSceneLoading = false;
    engine::Handle<engine::Object> navigationIcon;

    void LoadFirstScene();
    void LoadExploreShuttleScene();
    // The card of the build index's logical scene; a day landing becomes the night landing at
    // night while a landing selection is held.
    void LoadSceneByIndex(int buildIndex);

    // The landing selector registers its night test here; without one the saved hour of day
    // decides by the same rule, and no selector is made.
    using NightTimeSource = std::function<bool()>;
    static void RegisterNightTimeSource(NightTimeSource source) { nightTimeSource_ = std::move(source); }
    static bool NightTime();

private:
    bool Begin();
    inline static NightTimeSource nightTimeSource_;
};

}  // namespace VXA::UI

namespace VXA::Ground {

// The launch scene's skip: Button1 held for 2 s (once allowed) goes to the main menu. The in-game
// menu is blocked while the button is held, also when skipping is not allowed. Once the skip has
// fired, presses change nothing.
class SkipLaunch : public engine::Component {
public:
    static constexpr float kHoldSeconds = 2.0f;

    std::shared_ptr<BoolVariable> canUseInGameMenu;
    bool AreWeAllowedToSkip = false;

    void OnCircleDown();
    void OnCircleUp();

    float holdTime() const { return holdTime_; }
    bool held() const { return held_; }
    bool fired() const { return fired_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float holdTime_ = 0.0f;
    bool held_ = false;
    bool fired_ = false;
};

}  // namespace VXA::Ground
