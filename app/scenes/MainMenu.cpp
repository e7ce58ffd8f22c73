/*
 * Builds the main menu's world: a shared menu object with the loaders, sounds and pointer manager,
 * two closed panels, and one gaze button for each entry of kMenuEntries. Selecting a button runs
 * the action its entry names, which either changes the scene, toggles a panel or quits. Two kinds
 * of control live side by side: the menu buttons sit on the gaze layer, while the music slider
 * sits on the pointer layer that the UIManager is told to use. The menu object and the panels must
 * exist before the button loop, because the actions capture pointers and handles to them.
 */
#include <memory>
#include <string>

#include "app/RunCommand.h"
#include "app/scenes/BuildList.h"
#include "app/scenes/LandingPanel.h"
#include "app/scenes/SceneParts.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/S_SceneLoader.h"
#include "shell/interaction/GazeToggle.h"
#include "shell/interaction/MainMenuButton.h"
#include "shell/interaction/MenuWidgets.h"
#include "shell/interaction/SceneLoader.h"
#include "shell/interaction/UIManager.h"

namespace app {

namespace {

// Canvas units to metres: a 100-unit-wide button is 0.3 m wide.
constexpr float kCanvasScale = 0.003f;
// The layer of the pointer's controls (apart from the gaze targets).
constexpr int kPointerLayer = 6;

// A main-menu button growing to the right, placed so that the middle of its collider lies in
// `direction` at the gaze distance.
VXA::UI::MainMenuButton& MenuButton(engine::World& world, const std::string& label, GazeDirection direction) {
    engine::Object& button = world.CreateObject(label);
    button.SetLayer(kGazeLayer);
    const engine::Quaternion facing = Facing(direction);
    // The collider's middle in metres: 40 * 0.003 = 0.12 to the right and 17.5 * 0.003 = 0.0525
    // down. Taking it off before the rotation puts that middle, and not the object's corner, on
    // the line of sight from the origin. It must agree with SetCenter below.
    const engine::Vector3 aim{40.0f * kCanvasScale, -17.5f * kCanvasScale, 0.0f};
    button.transform().SetPosition(facing * (engine::Vector3::forward() * kGazeTargetDistance - aim));
    button.transform().SetRotation(facing);
    button.transform().SetLocalScale(engine::Vector3{kCanvasScale, kCanvasScale, kCanvasScale});
    button.AddComponent<engine::ui::Canvas>();
    button.AddComponent<engine::ui::RectTransform>().SetSizeDelta(engine::Vector2{80.0f, 24.0f});
    auto& box = button.AddComponent<engine::BoxCollider>();
    box.SetCenter(engine::Vector3{40.0f, -17.5f, 0.0f});
    // In canvas units, which the object's scale turns into 0.24 m by 0.105 m. With this centre the
    // box runs from 0 to 80 across and from 0 to -35 down, so it reaches lower than the 24-unit
    // rectangle.
    box.SetSize(engine::Vector3{80.0f, 35.0f, 1.0f});
    auto& overlay = world.CreateObject(label + " Overlay", &button.transform()).AddComponent<engine::ui::Image>();
    overlay.SetColor(VXA::UI::MainMenuButton::DEFAULT_COLOR);
    world.CreateObject(label + " Label", &button.transform()).AddComponent<engine::ui::Text>().SetText(label);
    auto& target = button.AddComponent<VXA::UI::MainMenuButton>();
    target.isLeft = true;
    target.m_colorOverlay = &overlay;
    // The label is captured by value, because the delegate is called long after the caller's
    // string may be gone.
    target.OnGazeStart.Add(engine::Delegate<>([label] { Checkpoint("gaze " + label); }));
    return target;
}

VXA::UI::MenuOptionButton& OptionButton(engine::World& world, engine::Object& panel, const std::string& label,
                                        GazeDirection direction) {
    return BuildOptionButton(world, panel, label, direction, false);
}

// Opens the panel with a fade when it is closed, closes it when open.
void TogglePanel(engine::ui::CanvasGroup* panel) {
    // Both are looked at on each press: without a manager, or with a panel whose handle has gone
    // empty, the press does nothing.
    VXA::UI::UIManager* manager = VXA::UI::UIManager::Instance();
    if (manager == nullptr || panel == nullptr) return;
    if (panel->object().activeSelf())
        manager->RemovePanelWithFade(*panel);
    else
        manager->AddPanelWithFade(*panel);
}

}  // namespace

// The main menu: gaze buttons for the full experience, the landing, the missions and tours, the
// space exploration, the photos, the settings (subtitles, music, the pointer's controls), the
// credits and "Quit". Scene changes go through the main-menu loader (one change per menu) or the
// product loader.
void BuildMainMenu(engine::World& world) {
    const std::string scene = kBuildList[2].name;
    engine::Object& rig = BuildRig(world, scene);
    BuildAudioPool(world, scene);
    BuildAmbience(world, scene);

    engine::Object& menuObject = world.CreateObject("Main Menu");
    // One icon shared by three components: the menu loader, the resetter and the UI manager all
    // point to this object.
    engine::Object& icon = world.CreateObject("Navigation Icon", &menuObject.transform());
    auto& menu = menuObject.AddComponent<VXA::UI::MainMenuSceneLoader>();
    menu.navigationIcon = &icon;
    auto& accessor = menuObject.AddComponent<VXA::StaticsAccessor>();
    auto& resetter = menuObject.AddComponent<MainMenuButtonResetter>();
    resetter.UIItemsToReset.emplace_back(&icon);

    auto& sounds = menuObject.AddComponent<VXA::UI::UISoundManager>();
    // This source is fetched again below as the settings' sound source, so it must be added before
    // the settings controller is wired.
    menuObject.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    sounds.hoverSound = engine::AudioClip::WithLength("menu hover", 0.2);
    sounds.clickSound = engine::AudioClip::WithLength("menu click", 0.3);
    sounds.sliderSound = engine::AudioClip::WithLength("menu slider", 0.1);

    // The pointer follows the head; its controls are the settings panel's slider.
    auto& manager = menuObject.AddComponent<VXA::UI::UIManager>();
    manager.navigationIcon = &icon.transform();
    // Without a PlayerReferenceHolder on the rig, pointerXForm is not set here.
    if (auto* holder = rig.GetComponent<ZELT::PlayerReferenceHolder>()) manager.pointerXForm = holder->m_camera;
    // The mask holds the pointer's layer alone, so a control made for the pointer has to be put on
    // kPointerLayer to be reached.
    manager.interactionLayers = engine::LayerMask::LayerBit(kPointerLayer);

    // Settings: subtitles off / on, the music slider.
    engine::Object& settingsPanel = world.CreateObject("Settings Panel");
    auto& settingsGroup = settingsPanel.AddComponent<engine::ui::CanvasGroup>();
    settingsPanel.AddComponent<engine::ui::Canvas>();
    auto& toggle = settingsPanel.AddComponent<ZELT::UI::GazeToggle>();
    // The order carries meaning: the handler below takes option 1 as "on", so "off" has to stay
    // first.
    toggle.toggleOptions.emplace_back(&OptionButton(world, settingsPanel, "Subtitles off", kSubtitlesOffDirection));
    toggle.toggleOptions.emplace_back(&OptionButton(world, settingsPanel, "Subtitles on", kSubtitlesOnDirection));
    engine::Object& sliderObject = world.CreateObject("Music Slider", &settingsPanel.transform());
    sliderObject.SetLayer(kPointerLayer);
    sliderObject.transform().SetPosition(Facing({30.0f, 30.0f}) * engine::Vector3::forward() * kGazeTargetDistance);
    // The slider object is not scaled like the menu buttons, so this size is in metres: 0.4 wide
    // and 0.1 high.
    sliderObject.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.4f, 0.1f, 0.01f});
    auto& slider = sliderObject.AddComponent<engine::ui::Slider>();
    slider.SetValue(0.5f);
    auto& sliderElement = sliderObject.AddComponent<VXA::UI::UIElement>();
    auto& sliderSounds = sliderObject.AddComponent<VXA::UI::UISoundPlayback>();
    sliderSounds.slider = &slider;
    auto& music = settingsPanel.AddComponent<engine::AudioSource>();
    music.SetPlayOnAwake(false);
    auto& settings = settingsPanel.AddComponent<VXA::UI::SettingsController>();
    settings.m_subtitleSetting = &toggle;
    settings.m_musicSlider = &slider;
    settings.m_musicSource = &music;
    settings.m_soundSource = menuObject.GetComponent<engine::AudioSource>();
    // A raw pointer is enough, since the toggle that keeps the handler and the settings controller
    // sit on the same object.
    VXA::UI::SettingsController* settingsPtr = &settings;
    toggle.OnOptionSelectedInt = [settingsPtr](int option) {
        settingsPtr->SetSubtitles(option == 1);
        Checkpoint(option == 1 ? "subtitles on" : "subtitles off");
    };
    // Closed once everything is wired. TogglePanel reads this active flag, so the first press on
    // the settings button opens the panel.
    settingsPanel.SetActive(false);

    // Credits: a text rising and starting again.
    engine::Object& creditsPanel = world.CreateObject("Credits Panel");
    auto& creditsGroup = creditsPanel.AddComponent<engine::ui::CanvasGroup>();
    creditsPanel.AddComponent<engine::ui::Canvas>();
    engine::Object& content = world.CreateObject("Credits Content", &creditsPanel.transform());
    content.AddComponent<engine::ui::Text>().SetText("Made by the shuttle team");
    auto& credits = creditsPanel.AddComponent<CreditScrollView>();
    credits.contentTransform = &content.transform();
    credits.scrollSpeed = 0.1f;
    credits.endPosition = engine::Vector3{0.0f, 1.0f, 0.0f};
    creditsPanel.SetActive(false);

    // The menu's components are captured as raw pointers, the panels' groups as handles, which
    // TogglePanel's null test can then check at the time of the press.
    VXA::UI::MainMenuSceneLoader* menuPtr = &menu;
    VXA::StaticsAccessor* accessorPtr = &accessor;
    engine::Handle<engine::ui::CanvasGroup> settingsHandle(&settingsGroup);
    engine::Handle<engine::ui::CanvasGroup> creditsHandle(&creditsGroup);
    for (const MenuEntry& entry : kMenuEntries) {
        auto& button = MenuButton(world, entry.label, entry.direction);
        const int index = entry.index;
        // Each action needs a case that sets this; a new MenuAction without one would give the
        // button an empty function.
        std::function<void()> onSelect;
        switch (entry.action) {
            case MenuAction::FullExperience: onSelect = [menuPtr] { menuPtr->LoadFirstScene(); }; break;
            // Both load by build index through the menu loader; the index comes from the entry and
            // is captured by value.
            case MenuAction::Landing:
            case MenuAction::BuildScene: onSelect = [menuPtr, index] { menuPtr->LoadSceneByIndex(index); }; break;
            case MenuAction::GameScene:
                onSelect = [accessorPtr, index] {
                    // The intro number is set before the load starts, with the same index. The
                    // product loader is fetched at the press, and if there is none the scene is
                    // still loaded, without the number being set.
                    if (auto* product = VXA::SceneLoader::Instance()) product->SetIntroInt(index);
                    accessorPtr->LoadGameScene(index);
                };
                break;
            case MenuAction::Settings: onSelect = [settingsHandle] { TogglePanel(settingsHandle.get()); }; break;
            case MenuAction::Credits: onSelect = [creditsHandle] { TogglePanel(creditsHandle.get()); }; break;
            case MenuAction::Quit:
                onSelect = [] {
                    // Fetched at the press as well; with no loader the button does nothing.
                    if (auto* loader = ZELT::SceneManagement::S_SceneLoader::Instance()) loader->Quit();
                };
                break;
        }
        button.OnGazeSelectDown.Add(engine::Delegate<>(std::move(onSelect)));
    }
    // Navigation starts at the music slider, the one UIElement made in this function.
    manager.startNavObject = &sliderElement;
    // Takes the same layer that went into the manager's mask, so the landing panel's controls and
    // the slider answer to the same pointer.
    BuildLandingPanel(world, menu, kPointerLayer);
}

}  // namespace app
