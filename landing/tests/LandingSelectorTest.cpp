// The landing selector's menu operations against its selection, the held selection and the
// holder's flags: approach, location, hour of day, toggles, difficulty presets, the quick flight and
// the hand-over when the menu goes; and the small menu and landing components.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "landing/LandingMenuParts.h"
#include "landing/data/LandingSelector.h"
#include "landing/data/PersistentLandingSettings.h"
#include "landing/data/tests/HolderReset.h"
#include "shell/GlobalSettings.h"
#include "shell/interaction/SceneLoader.h"

namespace {

namespace fs = std::filesystem;
using VXA::Ground::LandingSelector;
using VXA::Ground::PersistentLandingSettings;
using Selection = LandingSelector::SelectionSettings;
using Difficulty = LandingSelector::DifficultyLevel;
using Side = KORV::ApproachPreset::HAC_SIDE;

// A per-process saved-settings folder, the holder back at its initial state, and a selector with
// six location entries (two runways per site) and a held selection of its own.
class LandingSelectorTest : public testing::Test {
protected:
    // The folder and the store come first, then the holder's static state, then the selector. Each
    // step replaces something an earlier test may have left behind in the same process.
    void SetUp() override {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(testing::TempDir()) /
                 ("landing-selector-" + std::to_string(::getpid()) + "-" + std::string(info->name()));
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
        ResetHolder();
        // The held selection is a different object from the one the selector edits. This lets a
        // test tell the setters that write through at once from those whose result waits for the
        // hand-over.
        held = std::make_shared<Selection>();
        PersistentLandingSettings::SelectionSettings = held;

        selector = &world.CreateObject("Selector").AddComponent<LandingSelector>();
        const char* sites[] = {"Kennedy", "Edwards", "WhiteSands"};
        // Integer division picks the site and the remainder picks the runway: entry 5 is site 5 /
        // 2 = 2, WhiteSands, with runway 5 % 2 = 1.
        for (int i = 0; i < 6; ++i) {
            LandingSelector::LandingLocation entry;
            entry.name = std::string(sites[i / 2]) + " " + std::to_string(i % 2);
            entry.sceneryDay = std::string(sites[i / 2]) + " Day";
            entry.sceneryNight = std::string(sites[i / 2]) + " Night";
            entry.runwayIndex = i % 2;
            selector->possibleLandingSelections.push_back(entry);
        }
    }
    // The world is a member and is destroyed only after this returns. Whatever the selector still
    // writes to the holder on its way out is cleared by the reset in the next SetUp.
    void TearDown() override {
        ResetHolder();
        engine::DataFolders::SetPersistentDataPath({});
        engine::SavedSettings::ResetDefault();
        fs::remove_all(folder);
    }
    static void ResetHolder() { landing_testing::ResetHolder(); }
    // The selection the selector edits, as opposed to `held`. References taken from it stay good
    // only while the selector keeps the same settings object.
    Selection& mine() { return *selector->_currentSettings; }

    fs::path folder;
    engine::World world;
    std::shared_ptr<Selection> held;
    // Owned by the world, not by the fixture; it dangles once its object has been destroyed.
    LandingSelector* selector = nullptr;
};

// The approach angle is one signed number for the menu but is stored as a side and a size, while a
// location index is clamped and then expanded into scenery and runway.
TEST_F(LandingSelectorTest, ApproachAndLocationTakeOneValueEach) {
    struct AngleCase {
        float value;
        Side side;
        float turnAngle;
    };
    // The sign gives the side and the magnitude gives the turn: -30 is stored as LEFT and 30, and
    // the getter puts the sign back. Zero counts as RIGHT.
    for (const AngleCase c : {AngleCase{-30.0f, Side::LEFT, 30.0f}, AngleCase{0.0f, Side::RIGHT, 0.0f},
                              AngleCase{45.0f, Side::RIGHT, 45.0f}}) {
        SCOPED_TRACE(c.value);
        selector->Angle(c.value);
        EXPECT_EQ(mine().side, c.side);
        EXPECT_FLOAT_EQ(mine().turnAngle, c.turnAngle);
        EXPECT_FLOAT_EQ(selector->Angle(), c.value);
    }
    // The turn-angle image's fill amount, taken as degrees; no image, no change.
    engine::ui::Image& image = world.CreateObject("Fill").AddComponent<engine::ui::Image>();
    image.SetFillAmount(0.25f);
    selector->TurnAngleSlider(&image);
    EXPECT_FLOAT_EQ(mine().turnAngle, 0.25f);
    selector->TurnAngleSlider(nullptr);
    EXPECT_FLOAT_EQ(mine().turnAngle, 0.25f);

    struct LocationCase {
        int value;
        int index;
        const char* scenery;
        int runway;
    };
    // Indexes are clamped to the six entries, so 7 becomes 5 and -1 becomes 0. Entry 3 is the
    // second Edwards entry, which gives runway 1.
    for (const LocationCase c : {LocationCase{7, 5, "WhiteSands Day", 1}, LocationCase{-1, 0, "Kennedy Day", 0},
                                 LocationCase{3, 3, "Edwards Day", 1}}) {
        SCOPED_TRACE(c.value);
        selector->LandingLocationIndex(c.value);
        EXPECT_EQ(selector->LandingLocationIndex(), c.index);
        EXPECT_EQ(mine().landingLocationIndex, c.index);
        EXPECT_EQ(held->landingLocationIndex, c.index) << "the held selection learns the location at once";
        EXPECT_EQ(mine().sceneryObject, c.scenery);
        EXPECT_EQ(mine().runwayIndex, c.runway);
        EXPECT_EQ(held->sceneryObject, "") << "the rest waits for the hand-over";
    }

    // Without entries nothing changes (there is nothing to clamp to).
    selector->possibleLandingSelections.clear();
    selector->LandingLocationIndex(2);
    // Index 3 is what the last case above left behind. The request for 2 is dropped as a whole and
    // not stored for later.
    EXPECT_EQ(selector->LandingLocationIndex(), 3);
    EXPECT_EQ(mine().landingLocationIndex, 3);
    EXPECT_EQ(held->landingLocationIndex, 3);
    EXPECT_EQ(mine().sceneryObject, "Edwards Day");
}

TEST_F(LandingSelectorTest, HourSliderStoresTheTruncatedHourAndPicksDayOrNight) {
    engine::ui::Slider& slider = world.CreateObject("Hour").AddComponent<engine::ui::Slider>();
    // The range is widened before any value is set, because the hours used here go up to 21.
    slider.SetMaxValue(23.0f);
    engine::Object& nightText = world.CreateObject("Night text");
    engine::Object& dayText = world.CreateObject("Day text");
    // Entry 2 is the first Edwards entry, which is where the expected Edwards scenery names come
    // from.
    selector->LandingLocationIndex(2);
    struct Case {
        float value;
        int hour;
        bool night;
    };
    // Day runs from hour 6 to hour 18 with both ends included, so 5 and 19 are night. The fraction
    // is cut off before the comparison: 18.9 becomes 18 and is still day.
    for (const Case c : {Case{5.0f, 5, true}, Case{6.0f, 6, false}, Case{18.0f, 18, false}, Case{19.0f, 19, true},
                         Case{18.9f, 18, false}}) {
        SCOPED_TRACE(c.value);
        slider.SetValue(c.value);
        selector->TimeOfDaySettings(&slider);
        EXPECT_EQ(VXA::Data::GlobalSettings::HourOfDay(), c.hour);
        EXPECT_EQ(selector->nightTime, c.night);
        EXPECT_EQ(mine().nighttime, c.night);
        EXPECT_EQ(mine().sceneryObject, c.night ? "Edwards Night" : "Edwards Day");
        // Despite their names these two calls set the text from nightTime and do not flip it.
        // Hours 6 and 18 follow each other, both day, and the day text stays on.
        selector->ToggleNightText(&nightText);
        selector->ToggleDayText(&dayText);
        EXPECT_EQ(nightText.activeSelf(), c.night);
        EXPECT_EQ(dayText.activeSelf(), !c.night);
    }
    // The night scenery follows a location chosen after the hour too.
    slider.SetValue(21.0f);
    selector->TimeOfDaySettings(&slider);
    selector->LandingLocationIndex(0);
    EXPECT_EQ(mine().sceneryObject, "Kennedy Night");
    // Without a slider the call returns without touching the hour, which stays at the 21 set
    // above.
    selector->TimeOfDaySettings(nullptr);
    EXPECT_EQ(VXA::Data::GlobalSettings::HourOfDay(), 21);
}

// A toggle copies its remembered flag into the selection and then inverts the memory. The corridor
// memory starts false, so the first press writes false and remembers true, and the second writes
// true and remembers false.
TEST_F(LandingSelectorTest, TogglesWriteTheOldMemoryThenInvertIt) {
    // From the start values the corridor goes off, then on.
    selector->ToggleCorridor();
    EXPECT_FALSE(mine().showCorridor);
    selector->ToggleCorridor();
    EXPECT_TRUE(mine().showCorridor);

    // After Extreme (corridor off) the memory is false again, so the next toggle writes off too.
    selector->isCorridorEnabled = false;
    // Presets write the selection's corridor field but not the memory. Level 2 turns the field on
    // and level 4 turns it off, while the memory stays at the false set above.
    selector->SetDifficulty(2);
    EXPECT_TRUE(mine().showCorridor);
    selector->SetDifficulty(4);
    EXPECT_FALSE(mine().showCorridor);
    selector->ToggleCorridor();
    EXPECT_FALSE(mine().showCorridor) << "the memory's old value, the same as Extreme's";
    selector->ToggleCorridor();
    EXPECT_TRUE(mine().showCorridor);

    // Pairs a toggle with the remembered flag on the selector and the field it writes, so that
    // both halves of a press can be checked.
    struct Case {
        const char* name;
        std::function<void(LandingSelector&)> toggle;
        bool* memory;
        bool* field;
    };
    KORV::AutoPilotConfiguration& automation = *mine().autoPilotConfig;
    // The rows hold raw pointers into the selector and its current selection, so neither may be
    // replaced while the loop runs.
    const Case cases[] = {
        {"HUD", [](LandingSelector& l) { l.ToggleHUD(); }, &selector->isHudEnabled, &mine().showHUD},
        {"speedbrake", [](LandingSelector& l) { l.ToggleSpeedbrake(); }, &selector->isSpeedbrake,
         &automation.Speedbrake},
        {"wheelbrake", [](LandingSelector& l) { l.ToggleWheelbrake(); }, &selector->isWheelbrake,
         &automation.Wheelbrakes},
        {"stability", [](LandingSelector& l) { l.ToggleStabilityAugmentation(); }, &selector->isStabilityAugmentation,
         &automation.StabilityAugmentation},
    };
    // Each field is forced to true first. The false written by the first press is then a real
    // change and not a leftover start value.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        *c.field = true;
        c.toggle(*selector);
        EXPECT_FALSE(*c.field) << "the memory starts false";
        EXPECT_TRUE(*c.memory);
        c.toggle(*selector);
        EXPECT_TRUE(*c.field);
        EXPECT_FALSE(*c.memory);
    }

    // Cloudy and clear exclude each other and reach the held selection at once.
    selector->ToggleCloudy();
    EXPECT_TRUE(mine().cloudy && !mine().clear);
    EXPECT_TRUE(held->cloudy && !held->clear);
    selector->ToggleClear();
    EXPECT_TRUE(mine().clear && !mine().cloudy);
    EXPECT_TRUE(held->clear && !held->cloudy);
    // Another press writes cloudy off and does not switch it on again. The held selection keeps
    // the clear sky that ToggleClear gave it.
    selector->ToggleCloudy();
    EXPECT_FALSE(mine().cloudy);
    EXPECT_TRUE(held->clear);
}

// Three kinds of target are told apart here: fields of the edited selection, memories on the
// selector, and static flags of the holder. The static flags change at once, without waiting for
// the selector to be destroyed.
TEST_F(LandingSelectorTest, SettersReachTheSelectionAndTheHeldFlags) {
    engine::ui::Slider& slider = world.CreateObject("Slider").AddComponent<engine::ui::Slider>();
    // One slider serves every setter in this test, so its range has to cover the wind direction of
    // 270 as well as fractions such as 0.3.
    slider.SetMaxValue(400.0f);
    slider.SetValue(0.6f);
    selector->Visibility(&slider);
    EXPECT_FLOAT_EQ(mine().cloudSettings->cloudOpacity, 0.6f);
    // Ties a wind setter to the one field it should write, with a different value in each row so
    // that a setter writing its neighbour's field would show.
    struct WindCase {
        std::function<void(LandingSelector&, engine::ui::Slider*)> set;
        float* field;
        float value;
    };
    KORV::WindParameters& wind = *mine().windParams;
    const WindCase windCases[] = {
        {[](LandingSelector& l, engine::ui::Slider* v) { l.WindDirectionSettings(v); }, &wind.Direction, 270.0f},
        {[](LandingSelector& l, engine::ui::Slider* v) { l.WindSpeedSettings(v); }, &wind.Speed, 12.0f},
        {[](LandingSelector& l, engine::ui::Slider* v) { l.WindGustSettings(v); }, &wind.Gust, 4.0f},
        {[](LandingSelector& l, engine::ui::Slider* v) { l.WindTurbulenceSettings(v); }, &wind.Turbulence, 0.3f},
    };
    for (const WindCase& c : windCases) {
        slider.SetValue(c.value);
        c.set(*selector, &slider);
        EXPECT_FLOAT_EQ(*c.field, c.value);
        // A null slider must leave the value from the call before in place, neither clearing it
        // nor crashing.
        c.set(*selector, nullptr);
        EXPECT_FLOAT_EQ(*c.field, c.value);
    }

    selector->CockpitLayout(2);
    EXPECT_EQ(mine().cockpit, KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::MODERN);
    selector->CockpitLayout(0);
    EXPECT_EQ(mine().cockpit, KORV::ApproachPreset::FLIGHTDECK_PANEL_LAYOUT::OLD);
    selector->FullAproach();
    EXPECT_FLOAT_EQ(mine().turnAngle, 360.0f);
    selector->FinalApproach();
    EXPECT_FLOAT_EQ(mine().turnAngle, 0.0f);

    selector->ShowCorridor(false);
    EXPECT_FALSE(mine().showCorridor);
    // The held flag is the inverse of the argument: hiding the corridor sets it to true, showing
    // the corridor sets it back to false.
    EXPECT_TRUE(PersistentLandingSettings::glideslopedisabled);
    selector->ShowCorridor(true);
    EXPECT_TRUE(mine().showCorridor);
    EXPECT_FALSE(PersistentLandingSettings::glideslopedisabled);
    selector->ToggleGyro(false);
    EXPECT_FALSE(selector->usingGyro);
    EXPECT_FALSE(PersistentLandingSettings::usingGyro);
    selector->ToggleTwoDReplays(false);
    EXPECT_FALSE(selector->TwoDReplays);
    EXPECT_FALSE(PersistentLandingSettings::twoDReplays);
    // One call updates three places: the toggle's memory, the automation settings of the edited
    // selection, and the holder's static flag.
    selector->SetStabilityAugemtation(false);
    EXPECT_FALSE(selector->isStabilityAugmentation);
    EXPECT_FALSE(mine().autoPilotConfig->StabilityAugmentation);
    EXPECT_FALSE(PersistentLandingSettings::stabilityAugmentation);
    // Unlike a difficulty preset, this setter also updates the memory, so a following ToggleHUD
    // would write true again before it inverts.
    selector->SetHUD(true);
    EXPECT_TRUE(selector->isHudEnabled);
    EXPECT_TRUE(mine().showHUD);
    EXPECT_FALSE(held->showHUD) << "the HUD waits for the hand-over";
}

TEST_F(LandingSelectorTest, DifficultyPresetsSetTheirTwelveColumnsOnly) {
    // One line of the preset table. The angle column is checked twice, as the turn angle and as
    // the wind direction.
    struct Row {
        Difficulty level;
        bool corridor;
        float angle, speed, gust, turbulence;
        bool armChute, armGear, deployGear, jettison, wheelbrakes, speedbrake;
    };
    // The rows are in the order of the level index, since the loop uses the same number for
    // SetDifficulty and for the row.
    const Row rows[] = {
        {Difficulty::Beginner, true, 0.0f, 0.0f, 0.0f, 0.0f, true, false, false, false, true, true},
        {Difficulty::Novice, true, 90.0f, 3.0f, 3.0f, 0.2f, true, false, false, false, true, true},
        {Difficulty::Intermediate, true, 180.0f, 7.5f, 5.0f, 0.5f, true, false, false, false, true, true},
        {Difficulty::Expert, true, 300.0f, 10.0f, 8.0f, 0.8f, false, false, false, false, true, true},
        {Difficulty::Extreme, false, 360.0f, 15.0f, 10.0f, 1.0f, true, false, false, true, false, false},
    };
    KORV::AutoPilotConfiguration& a = *mine().autoPilotConfig;
    EXPECT_FALSE(a.FullAutoland) << "the menu's user flies";
    // These four fields get known values before the loop, so that a preset which wrote to them
    // would be noticed at the end of a round.
    mine().side = Side::RIGHT;
    a.FullAutoland = true;
    a.DeployChute = KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::LATE_DEPLOY;
    a.StabilityAugmentation = false;
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        const Row& r = rows[level];
        // A new capture for each round, so that the index message has to come from this call and
        // not from an earlier level.
        engine::LogCapture log;
        selector->SetDifficulty(level);
        EXPECT_TRUE(log.Contains("Difficulty index is " + std::to_string(level)));
        EXPECT_EQ(mine().difficultyLevel, r.level);
        EXPECT_EQ(mine().showCorridor, r.corridor);
        EXPECT_FLOAT_EQ(mine().turnAngle, r.angle);
        EXPECT_FLOAT_EQ(mine().windParams->Direction, r.angle);
        EXPECT_FLOAT_EQ(mine().windParams->Speed, r.speed);
        EXPECT_FLOAT_EQ(mine().windParams->Gust, r.gust);
        EXPECT_FLOAT_EQ(mine().windParams->Turbulence, r.turbulence);
        EXPECT_EQ(a.ArmChute, r.armChute);
        EXPECT_EQ(a.ArmGear, r.armGear);
        EXPECT_EQ(a.DeployGear, r.deployGear);
        EXPECT_EQ(a.JettisonChute, r.jettison);
        EXPECT_EQ(a.Wheelbrakes, r.wheelbrakes);
        EXPECT_EQ(a.Speedbrake, r.speedbrake);
        // Not the preset's: side, full autoland, chute deploy, stability, the memories, the flags.
        EXPECT_EQ(mine().side, Side::RIGHT);
        EXPECT_TRUE(a.FullAutoland);
        EXPECT_EQ(a.DeployChute, KORV::AutoPilotConfiguration::CHUTE_AUTO_MODE::LATE_DEPLOY);
        EXPECT_FALSE(a.StabilityAugmentation);
        // The memories stay false even where the preset turned the corridor or a brake on. The
        // next toggle of such a field would therefore write false.
        EXPECT_FALSE(selector->isCorridorEnabled || selector->isSpeedbrake || selector->isWheelbrake);
        // Extreme hides the corridor in the selection but does not raise this flag, which
        // ShowCorridor does.
        EXPECT_FALSE(PersistentLandingSettings::glideslopedisabled);
    }
    // Out of range: printed, nothing else.
    for (int level : {5, -1}) {
        engine::LogCapture log;
        selector->SetDifficulty(level);
        EXPECT_TRUE(log.Contains("Difficulty index is " + std::to_string(level)));
        // Level 4 ran last, so the Extreme values, with a wind speed of 15, are what an ignored
        // index has to leave in place.
        EXPECT_EQ(mine().difficultyLevel, Difficulty::Extreme);
        EXPECT_FLOAT_EQ(mine().windParams->Speed, 15.0f);
    }
}

// A quick flight fills the selection from the random generator and then asks the menu's scene
// loader to load. The flag isQuickPlayLoading blocks any further press on the same selector.
TEST_F(LandingSelectorTest, QuickFlightStartsOncePerSelector) {
    engine::Object& menuObject = world.CreateObject("Menu");
    // The loader has to exist before the press; without one the quick flight gives up and leaves
    // the selection alone.
    auto& menu = menuObject.AddComponent<VXA::UI::MainMenuSceneLoader>();
    // Noon is inside the day range, which is why the scenery is compared with the entry's day name
    // below.
    VXA::Data::GlobalSettings::SetHourOfDay(12);
    engine::Random::InitState(7);
    selector->QuickFlight(6);
    EXPECT_TRUE(selector->isQuickPlayLoading);
    EXPECT_TRUE(menu.isSceneLoading) << "the loader was asked to load";
    const Selection first = mine();
    EXPECT_GE(first.landingLocationIndex, 0);
    EXPECT_LE(first.landingLocationIndex, 4);
    EXPECT_EQ(held->landingLocationIndex, first.landingLocationIndex);
    EXPECT_EQ(first.sceneryObject,
              selector->possibleLandingSelections[static_cast<size_t>(first.landingLocationIndex)].sceneryDay);
    EXPECT_EQ(first.difficultyLevel, Difficulty::Beginner);
    EXPECT_GE(first.turnAngle, 0.0f);
    EXPECT_LE(first.turnAngle, 359.0f);
    // The draw is a whole number of degrees: casting to int and back must not change it.
    EXPECT_EQ(first.turnAngle, static_cast<float>(static_cast<int>(first.turnAngle)));
    // Taken out by value, so the later comparisons do not read through the pointer the selection
    // holds.
    const KORV::WindParameters wind = *first.windParams;
    EXPECT_GE(wind.Direction, 0.0f);
    EXPECT_LE(wind.Direction, 359.0f);
    EXPECT_GE(wind.Speed, 0.0f);
    EXPECT_LE(wind.Speed, 15.0f);
    EXPECT_GE(wind.Gust, 0.0f);
    EXPECT_LE(wind.Gust, 10.0f);
    EXPECT_GE(wind.Turbulence, 0.0f);
    EXPECT_LE(wind.Turbulence, 1.0f);

    // A second press while the first loads changes nothing, not even the generator.
    menu.isSceneLoading = false;
    // An unchanged generator state shows that the second press returns before its first draw. A
    // draw that is later thrown away would still change it.
    const auto state = engine::Random::state();
    selector->QuickFlight(6);
    EXPECT_EQ(engine::Random::state(), state);
    EXPECT_FALSE(menu.isSceneLoading);
    EXPECT_EQ(mine().landingLocationIndex, first.landingLocationIndex);
    EXPECT_FLOAT_EQ(mine().turnAngle, first.turnAngle);
    EXPECT_FLOAT_EQ(mine().windParams->Speed, wind.Speed);

    // The same start value gives the same flight on a fresh selector.
    auto& again = world.CreateObject("Selector 2").AddComponent<LandingSelector>();
    // A selector added in code starts without entries, so it gets the same list as the first;
    // otherwise the same draw could not lead to the same location.
    again.possibleLandingSelections = selector->possibleLandingSelections;
    menu.isSceneLoading = false;
    // Seeding again with 7 repeats the sequence of draws. The results match only as long as
    // QuickFlight draws the same values in the same order.
    engine::Random::InitState(7);
    again.QuickFlight(6);
    EXPECT_EQ(again._currentSettings->landingLocationIndex, first.landingLocationIndex);
    EXPECT_FLOAT_EQ(again._currentSettings->turnAngle, first.turnAngle);
    EXPECT_FLOAT_EQ(again._currentSettings->windParams->Turbulence, wind.Turbulence);
}

// The loader is looked for before anything is drawn or stored, so the scenery is still empty
// afterwards and the selector stays free for another press.
TEST_F(LandingSelectorTest, QuickFlightWithoutAMenuLoaderChangesNothing) {
    engine::LogCapture log;
    selector->QuickFlight(6);
    EXPECT_FALSE(selector->isQuickPlayLoading);
    EXPECT_TRUE(log.Contains("no main-menu scene loader"));
    EXPECT_EQ(mine().sceneryObject, "");
}

TEST_F(LandingSelectorTest, SelectionIsHandedOverWhenTheSelectorIsDestroyed) {
    selector->LandingLocationIndex(1);
    selector->SetHUD(true);
    selector->SetDifficulty(3);
    // A second owner keeps the selection alive after the selector is gone and allows the
    // comparison by identity below.
    const std::shared_ptr<Selection> menuSelection = selector->_currentSettings;
    EXPECT_EQ(menuSelection->nextSceneIndex, VXA::SceneLoaderBase::SceneIndex::MainMenu);
    // Up to here the holder must still have its own selection, or the check after the destruction
    // would prove nothing about the hand-over.
    ASSERT_EQ(PersistentLandingSettings::SelectionSettings, held);
    // From this line on `selector` dangles, so the rest goes through menuSelection. The same
    // object is handed over, not a copy.
    world.DestroyImmediate(selector->object());
    EXPECT_EQ(PersistentLandingSettings::SelectionSettings, menuSelection);
    EXPECT_EQ(menuSelection->sceneryObject, "Kennedy Day");
    EXPECT_EQ(menuSelection->runwayIndex, 1);
    EXPECT_TRUE(menuSelection->showHUD);
    EXPECT_EQ(menuSelection->difficultyLevel, Difficulty::Expert);
    EXPECT_EQ(LandingSelector::Instance(), nullptr) << "the single-component bookkeeping ran first";
}

TEST_F(LandingSelectorTest, MenuPartsShowTheSavedChoicesWhenTheyStart) {
    VXA::Data::GlobalSettings::SetHourOfDay(20);
    engine::Object& sliderObject = world.CreateObject("Hour");
    auto& slider = sliderObject.AddComponent<engine::ui::Slider>();
    slider.SetMaxValue(23.0f);
    sliderObject.AddComponent<VXA::Ground::HourSliderSetter>().slider = &slider;
    // The setter does its work when it starts, so a frame has to run before the slider shows the
    // saved hour.
    world.RunFrame();
    EXPECT_FLOAT_EQ(slider.value(), 20.0f);

    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        // Both flags have to be set before the components start, because that is when they are
        // read.
        PersistentLandingSettings::glideslopedisabled = flag;
        PersistentLandingSettings::usingGyro = flag;
        engine::Object& on = world.CreateObject("On");
        engine::Object& off = world.CreateObject("Off");
        engine::Object& rollPitch = world.CreateObject("RollPitch");
        engine::Object& gyro = world.CreateObject("Gyro");
        engine::Object& holder = world.CreateObject("Holder");
        auto& buttons = holder.AddComponent<VXA::Ground::SetUiButtons>();
        buttons.glideSlopeOnButton = &on;
        buttons.glideSlopeOffButton = &off;
        auto& labels = holder.AddComponent<VXA::Ground::ControllerUILabelsSetup>();
        labels.RollPitchLabel = &rollPitch;
        labels.GyroLabel = &gyro;
        // One of the two labels gets destroyed, and a plain reference to it would dangle. A handle
        // turns false instead and can still be asked.
        engine::Handle<engine::Object> rollPitchHandle(&rollPitch), gyroHandle(&gyro);
        world.RunFrame();
        world.RunFrame();
        // The buttons are only switched on and off, so unlike the labels they can be read
        // directly.
        EXPECT_EQ(on.activeSelf(), !flag);
        EXPECT_EQ(off.activeSelf(), flag);
        EXPECT_EQ(static_cast<bool>(rollPitchHandle), !flag) << "the roll-and-pitch label goes with the gyro";
        EXPECT_EQ(static_cast<bool>(gyroHandle), flag);
    }

    // Unset buttons and labels are skipped.
    world.CreateObject("Empty").AddComponent<VXA::Ground::SetUiButtons>();
    world.CreateObject("Empty labels").AddComponent<VXA::Ground::ControllerUILabelsSetup>();
    world.RunFrame();
}

TEST_F(LandingSelectorTest, CollisionLoggerNamesTerrainAndWater) {
    auto& logger = world.CreateObject("Body").AddComponent<VXA::Ground::ShuttleCollisionDetection>();
    struct Case {
        const char* tag;
        const char* line;
    };
    // A null line stands for a tag that must print nothing at all, which the last branch checks
    // against an empty log.
    for (const Case c : {Case{"Terrain", "Collision detected between Shuttle body and TERRAIN"},
                         Case{"Water", "Collision between shuttle body and WATER"}, Case{"Runway", nullptr}}) {
        SCOPED_TRACE(c.tag);
        engine::Object& other = world.CreateObject(c.tag);
        other.SetTag(c.tag);
        engine::Collision contact;
        contact.collider = &other.AddComponent<engine::BoxCollider>();
        // The capture starts after the object and its collider exist, so that only output from the
        // collision itself can fill it.
        engine::LogCapture log;
        logger.OnCollisionEnter(contact);
        if (c.line != nullptr)
            EXPECT_TRUE(log.Contains(c.line));
        else
            EXPECT_TRUE(log.Entries().empty());
    }
}

}  // namespace
