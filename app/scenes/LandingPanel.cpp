/*
 * Builds the main menu's landing controls as gaze options and wires them to one LandingSelector on
 * the panel object. Option groups pass the index of the chosen option to the selector, press
 * options call one method each, and the hour slider reports through its change listener. The
 * callbacks hold engine handles and test the selector or loader before use, so a callback that
 * outlives its target does nothing. The selector gets its location entries first, then day or
 * night, then its first location. The board of best landings is built last as an object of its
 * own, outside the panel.
 */
#include "app/scenes/LandingPanel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/LandingOptions.h"
#include "app/RunCommand.h"
#include "app/scenes/LandingScenes.h"
#include "app/scenes/SceneParts.h"
#include "engine/physics/Collider.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "landing/BestScoreMenuLoader.h"
#include "landing/LandingMenuParts.h"
#include "landing/data/LandingSelector.h"
#include "shell/interaction/GazeToggle.h"
#include "shell/interaction/MainMenuButton.h"
#include "shell/interaction/PointerWidgets.h"
#include "shell/interaction/SceneLoader.h"
#include "shell/interaction/UIManager.h"

namespace app {

namespace {

using VXA::Ground::LandingSelector;
using SelectorHandle = engine::Handle<LandingSelector>;

// A stay-selected option of the panel in `direction`, with its label.
VXA::UI::MenuOptionButton& Option(engine::World& world, engine::Object& panel, const std::string& label,
                                  GazeDirection direction) {
    return BuildOptionButton(world, panel, label, direction, true);
}

// A one-of-n group of options; choosing option i runs `chosen(i)`.
ZELT::UI::GazeToggle& OptionGroup(engine::World& world, engine::Object& panel, const std::string& name,
                                  const std::vector<std::pair<std::string, GazeDirection>>& options,
                                  std::function<void(int)> chosen) {
    engine::Object& group = world.CreateObject(name, &panel.transform());
    auto& toggle = group.AddComponent<ZELT::UI::GazeToggle>();
    // Options are appended in list order, so the index handed to `chosen` is the position in
    // `options`: with "HUD off" first and "HUD on" second, choosing "HUD on" gives 1. The lambdas
    // in BuildLandingPanel compare against these positions, so reordering a list changes what they
    // mean.
    for (const auto& [label, direction] : options)
        toggle.toggleOptions.emplace_back(&Option(world, group, label, direction));
    toggle.OnOptionSelectedInt = std::move(chosen);
    return toggle;
}

// A press-only option: selecting it runs `pressed`.
void Press(engine::World& world, engine::Object& panel, const std::string& label, GazeDirection direction,
           std::function<void()> pressed) {
    VXA::UI::MenuOptionButton& button = Option(world, panel, label, direction);
    // The button belongs to no GazeToggle, so no index is reported; the action hangs on the
    // button's own select event, and the function is moved into the delegate, which then owns what
    // it captured.
    button.OnGazeSelectDown.Add(engine::Delegate<>(std::move(pressed)));
}

// The six entries, two runways per site, in the order the scene flow maps location indices.
std::vector<LandingSelector::LandingLocation> LocationEntries() {
    std::vector<LandingSelector::LandingLocation> entries;
    const Site sites[] = {Site::Kennedy, Site::Edwards, Site::WhiteSands};
    for (size_t i = 0; i < kLandingLocationLabels.size(); ++i) {
        // Two labels in a row share a site: i = 3 gives sites[1], Edwards, and runway 1, which is
        // the label "Edwards 04". The order of `sites` must follow kLandingLocationLabels, and a
        // seventh label would need a fourth site here, or the index runs past the array.
        const SiteInfo& site = GetSiteInfo(sites[i / 2]);
        LandingSelector::LandingLocation entry;
        entry.name = kLandingLocationLabels[i];
        // The same form as TemplateName in LandingScenes.cpp, under which the site templates are
        // registered. A change to either suffix has to be made in both places.
        entry.sceneryDay = std::string(site.sceneryName) + " Day";
        entry.sceneryNight = std::string(site.sceneryName) + " Night";
        // Follows the order in which BuildSite adds the runways: 0 lies along the site's heading,
        // 1 is the reciprocal.
        entry.runwayIndex = static_cast<int>(i % 2);
        entries.push_back(entry);
    }
    return entries;
}

// The board of best landings: a row template with the texts and stars the board fills in.
void BuildBestScoreBoard(engine::World& world) {
    engine::Object& board = world.CreateObject("Best Scores");
    const engine::Quaternion facing = Facing(kBestScoreBoardDirection);
    // Turning the forward vector by `facing` and scaling it puts the board kGazeTargetDistance
    // from the origin in that direction. The same rotation then turns the board itself.
    board.transform().SetPosition(facing * engine::Vector3::forward() * kGazeTargetDistance);
    board.transform().SetRotation(facing);
    // Scales the whole board from text units to metres, so its children are laid out in text
    // units.
    board.transform().SetLocalScale(engine::Vector3{kTextMetresPerUnit, kTextMetresPerUnit, kTextMetresPerUnit});
    board.AddComponent<engine::ui::Canvas>();
    world.CreateObject("Best Scores Title", &board.transform())
        .AddComponent<engine::ui::Text>()
        .SetText("Best landings");
    engine::Object& rows = world.CreateObject("Best Score Rows", &board.transform());

    // The row lives in the template scene and not under the board. The loader gets it as the
    // pattern, and `rows` as the parent for the rows it fills.
    engine::Object& row = world.CreateObject("Best Score Row", engine::kTemplateScene);
    row.SetTag("BestScoreContainer");
    for (const char* name : {"Score", "UsedGyro", "LocationText", "InformationText", "Time", "Date"})
        world.CreateObject(name, &row.transform()).AddComponent<engine::ui::Text>();
    for (int i = 1; i <= 3; ++i)
        world.CreateObject("PerformanceStar" + std::to_string(i), &row.transform()).AddComponent<engine::ui::Image>();

    // The loader is added while the board is inactive, and the board is switched on only after the
    // template, parent and star are set, so activation finds them filled.
    board.SetActive(false);
    auto& loader = board.AddComponent<BestScoreMenuLoader>();
    loader._ScoreContainerTemplate = &row;
    loader._ScoreContainerParent = &rows;
    loader._RatingStar = engine::ui::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), "RatingStar");
    board.SetActive(true);
}

}  // namespace

void BuildLandingPanel(engine::World& world, VXA::UI::MainMenuSceneLoader& menu, int pointerLayer) {
    engine::Object& panel = world.CreateObject("Landing Panel");
    panel.AddComponent<engine::ui::Canvas>();
    auto& selector = panel.AddComponent<LandingSelector>();
    // Must come before LandingLocationIndex(0), which picks from this list.
    selector.possibleLandingSelections = LocationEntries();
    // Follows the settings pointer straight after AddComponent, so the selector must already own
    // its settings at this point.
    selector._currentSettings->_menu = &menu;
    // Day or night from the saved hour, then the first entry's scenery for it.
    selector.SetDayNight();
    selector.LandingLocationIndex(0);
    const SelectorHandle s(&selector);
    const engine::Handle<VXA::UI::MainMenuSceneLoader> loader(&menu);

    std::vector<std::pair<std::string, GazeDirection>> locations;
    // The same labels in the same order as LocationEntries, so option i selects entry i. The yaw
    // is 65 + 15 * i degrees: 65 for the first and 140 for the sixth.
    for (size_t i = 0; i < kLandingLocationLabels.size(); ++i)
        locations.emplace_back(kLandingLocationLabels[i], LandingLocationDirection(static_cast<int>(i)));
    OptionGroup(world, panel, "Landing Locations", locations, [s](int i) {
        if (s) s->LandingLocationIndex(i);
    });

    std::vector<std::pair<std::string, GazeDirection>> levels;
    // The five levels use the same yaw steps one row lower, from 65 to 125 degrees.
    for (size_t i = 0; i < kLandingDifficultyLabels.size(); ++i)
        levels.emplace_back(kLandingDifficultyLabels[i], LandingDifficultyDirection(static_cast<int>(i)));
    OptionGroup(world, panel, "Landing Difficulty", levels, [s](int i) {
        if (s) s->SetDifficulty(i);
    });

    OptionGroup(world, panel, "Landing HUD", {{"HUD off", kLandingHudOffDirection}, {"HUD on", kLandingHudOnDirection}},
                [s](int i) {
                    // "HUD on" stands second in the list, hence the test for 1; the corridor group
                    // works the same way.
                    if (s) s->SetHUD(i == 1);
                });

    // The corridor choice; its two marks show the held choice when the menu starts.
    auto& corridor = OptionGroup(
        world, panel, "Landing Corridor",
        {{"Corridor off", kLandingCorridorOffDirection}, {"Corridor on", kLandingCorridorOnDirection}}, [s](int i) {
            if (s) s->ShowCorridor(i == 1);
        });
    auto& corridorMarks = corridor.object().AddComponent<VXA::Ground::SetUiButtons>();
    corridorMarks.glideSlopeOnButton = &world.CreateObject("Corridor shown", &corridor.object().transform());
    corridorMarks.glideSlopeOffButton = &world.CreateObject("Corridor hidden", &corridor.object().transform());

    // Attitude by the controller (gyro) or by the stick; the label of the other is removed.
    auto& controls = OptionGroup(world, panel, "Landing Controls",
                                 {{"Gyro", kLandingGyroDirection}, {"Stick", kLandingStickDirection}}, [s](int i) {
                                     // Here the choice that means true, "Gyro", stands first, so
                                     // the test is for 0 and not for 1 as in the two groups above.
                                     if (s) s->ToggleGyro(i == 0);
                                 });
    auto& controlStart = controls.object().AddComponent<VXA::Ground::SetControlStart>();
    // Index 0 is "Gyro" and 1 is "Stick" because OptionGroup keeps the list order. If the options
    // above are swapped, these two lines have to be swapped as well.
    controlStart.gyroButton = &controls.toggleOptions[0]->object();
    controlStart.joystickButton = &controls.toggleOptions[1]->object();
    auto& labels = controls.object().AddComponent<VXA::Ground::ControllerUILabelsSetup>();
    labels.RollPitchLabel = &world.CreateObject("Roll and pitch by stick", &controls.object().transform());
    labels.RollPitchLabel->AddComponent<engine::ui::Text>().SetText("Roll and pitch with the stick");
    labels.GyroLabel = &world.CreateObject("Attitude by controller", &controls.object().transform());
    labels.GyroLabel->AddComponent<engine::ui::Text>().SetText("Tilt the controller to fly");

    Press(world, panel, "Full approach", kLandingFullApproachDirection, [s] {
        if (s) s->FullAproach();
    });
    Press(world, panel, "Final approach", kLandingFinalApproachDirection, [s] {
        if (s) s->FinalApproach();
    });
    Press(world, panel, "Cloudy", kLandingCloudyDirection, [s] {
        if (s) s->ToggleCloudy();
    });
    Press(world, panel, "Clear", kLandingClearDirection, [s] {
        if (s) s->ToggleClear();
    });

    // The hour of day: a slider the pointer selects and the right stick moves, showing the saved
    // hour when the menu starts.
    engine::Object& hourObject = world.CreateObject("Hour Slider", &panel.transform());
    hourObject.SetLayer(pointerLayer);
    const engine::Quaternion hourFacing = Facing(kLandingHourSliderDirection);
    hourObject.transform().SetPosition(hourFacing * engine::Vector3::forward() * kGazeTargetDistance);
    hourObject.transform().SetRotation(hourFacing);
    // The collider gives the pointer something to hit: a thin plate 0.4 wide and 0.1 high, on the
    // layer set above.
    hourObject.AddComponent<engine::BoxCollider>().SetSize(engine::Vector3{0.4f, 0.1f, 0.01f});
    auto& hour = hourObject.AddComponent<engine::ui::Slider>();
    hour.SetMinValue(0.0f);
    // The range runs from the first hour of the day, 0, to the last, 23.
    hour.SetMaxValue(23.0f);
    hourObject.AddComponent<VXA::UI::UIElement>();
    hourObject.AddComponent<UISliderController>();
    hourObject.AddComponent<VXA::Ground::HourSliderSetter>().slider = &hour;
    engine::Object& nightText = world.CreateObject("Night", &hourObject.transform());
    nightText.AddComponent<engine::ui::Text>().SetText("Night");
    engine::Object& dayText = world.CreateObject("Day", &hourObject.transform());
    dayText.AddComponent<engine::ui::Text>().SetText("Day");
    const engine::Handle<engine::ui::Slider> hourHandle(&hour);
    const engine::Handle<engine::Object> nightHandle(&nightText), dayHandle(&dayText);
    // The new value is ignored, because the selector is given the slider itself. The time is set
    // first, so that the two texts are toggled for the hour just chosen.
    hour.onValueChanged.AddListener(engine::Delegate<float>([s, hourHandle, nightHandle, dayHandle](float) {
        if (!s) return;
        s->TimeOfDaySettings(hourHandle.get());
        s->ToggleNightText(nightHandle.get());
        s->ToggleDayText(dayHandle.get());
    }));
    // The listener runs on a change of the slider, so the texts are set once by hand here to suit
    // the time chosen by SetDayNight.
    selector.ToggleNightText(&nightText);
    selector.ToggleDayText(&dayText);

    // Start goes straight to the menu's scene loader, while "Quick flight" goes through the
    // selector, which receives the build index as an argument.
    Press(world, panel, "Start landing", kLandingStartDirection, [loader] {
        if (loader) loader->LoadSceneByIndex(kLandingDayBuildIndex);
    });
    Press(world, panel, "Quick flight", kLandingQuickFlightDirection, [s] {
        if (s) s->QuickFlight(kLandingDayBuildIndex);
    });

    BuildBestScoreBoard(world);
}

}  // namespace app
