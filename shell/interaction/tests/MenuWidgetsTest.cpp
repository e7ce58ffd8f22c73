// The menu canvases' components: the main-menu and option buttons, the pointer navigator and its
// panels, the settings screen, the sound hooks, the launch-skip prompt and the credits.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "shell/GlobalSettings.h"
#include "shell/interaction/GazeToggle.h"
#include "shell/interaction/MainMenuButton.h"
#include "shell/interaction/MenuWidgets.h"
#include "shell/interaction/UIManager.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using VXA::UI::MainMenuButton;
using VXA::UI::MenuOptionButton;

// Compares channel by channel, so a failure names the channel that is off. The tolerance absorbs
// float rounding.
void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}

// The world is a member, so each test gets a new one. The time scale is global, which is why the
// tear-down puts it back to 1 for whatever runs next.
struct Widgets : testing::Test {
    engine::World world;
    void RunSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame. At a frame of 0.02 s, 0.3 s gives 15
        // frames even if the division comes out at 14.9999; plain truncation would run 14.
        const int frames = static_cast<int>(seconds / world.frameDelta() + 0.5f);
        for (int i = 0; i < frames; ++i) world.RunFrame();
    }
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

// Borrowed pointers into objects that belong to the world, good only as long as that world lives.
struct MenuButtonParts {
    engine::ui::RectTransform* rect = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::ui::Image* overlay = nullptr;
    MainMenuButton* button = nullptr;
};

// Builds the button under a deferred activation, so it wakes with its size, flags and overlay
// already set. The batch ends as the function returns, so the caller receives a button that is
// awake. The overlay is handed back even when it isn't wired, which lets a test show that it
// stayed untouched.
MenuButtonParts MakeMenuButton(engine::World& world, bool hidden, bool withOverlay = true, bool isLeft = false) {
    MenuButtonParts p;
    auto batch = world.DeferActivation();
    engine::Object& o = world.CreateObject("MenuButton");
    p.rect = &o.AddComponent<engine::ui::RectTransform>();
    // 80 is the resting width that the growth to 100 starts from and returns to.
    p.rect->SetSizeDelta(engine::Vector2{80.0f, 24.0f});
    p.box = &o.AddComponent<engine::BoxCollider>();
    engine::Object& overlayObject = world.CreateObject("Overlay", &o.transform());
    p.overlay = &overlayObject.AddComponent<engine::ui::Image>();
    p.button = &o.AddComponent<MainMenuButton>();
    p.button->isHidden = hidden;
    p.button->isLeft = isLeft;
    if (withOverlay) p.button->m_colorOverlay = p.overlay;
    return p;
}

TEST_F(Widgets, MainMenuButtonGrowsAndShrinksFromWhereItIs) {
    MenuButtonParts p = MakeMenuButton(world, false);
    world.RunFrame();
    p.button->OnGazeStart.Raise();
    ExpectColor(p.overlay->color(), MainMenuButton::HIGHLIGHT_COLOR);
    // The collider takes its highlighted shape within the call, while the visible width needs 0.25
    // s to get there. Its centre lies half of the new width, 50, to the left.
    EXPECT_EQ(p.box->size(), (engine::Vector3{100.0f, 24.0f, 1.0f}));
    EXPECT_EQ(p.box->center(), (engine::Vector3{-50.0f, 17.5f, 0.0f}));
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(p.rect->sizeDelta().x, 100.0f);
    EXPECT_FLOAT_EQ(p.rect->sizeDelta().y, 24.0f);

    // Off, then on again within 0.25 s: the growth starts from the width reached.
    p.button->OnGazeEnd.Raise();
    ExpectColor(p.overlay->color(), MainMenuButton::DEFAULT_COLOR);
    EXPECT_EQ(p.box->size(), (engine::Vector3{80.0f, 35.0f, 1.0f}));
    // 0.1 s of a 0.25 s shrink leaves the width somewhere between 100 and 80, which is the point
    // to interrupt it.
    RunSeconds(0.1f);
    const float reached = p.rect->sizeDelta().x;
    EXPECT_GT(reached, 80.0f);
    EXPECT_LT(reached, 100.0f);
    // Reversing must not jump: the width is unchanged right after the call and does not fall in
    // the next frame. A growth restarted from 80 would fail both checks.
    p.button->HighlightOn();
    EXPECT_NEAR(p.rect->sizeDelta().x, reached, 1e-3f);
    world.RunFrame();
    EXPECT_GE(p.rect->sizeDelta().x, reached);
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(p.rect->sizeDelta().x, 100.0f);
}

TEST_F(Widgets, MainMenuButtonOnTheLeftMirrorsItsCollider) {
    MenuButtonParts p = MakeMenuButton(world, false, true, true);
    world.RunFrame();
    p.button->HighlightOff();
    // The centre is half of the 80 width again, but on the positive side, where the other button's
    // highlighted centre has a negative x.
    EXPECT_EQ(p.box->center(), (engine::Vector3{40.0f, -17.5f, 0.0f}));
}

TEST_F(Widgets, MainMenuButtonColours) {
    struct Case {
        bool hidden;
        const char* step;
        Color expected;
    };
    // Only highlighting depends on the hidden flag. Select ends in the default colour even for a
    // hidden button, and Deselect in the hidden default even for a visible one, so swapping these
    // rows by intuition would be a mistake. The awake rows carry out no step and see the colour
    // set on waking.
    const std::vector<Case> cases = {
        {true, "awake", MainMenuButton::HIDDEN_DEFAULT_COLOR},
        {true, "on", MainMenuButton::HIDDEN_HIGHLIGHT_COLOR},
        {true, "off", MainMenuButton::HIDDEN_DEFAULT_COLOR},
        {true, "select", MainMenuButton::DEFAULT_COLOR},
        {false, "deselect", MainMenuButton::HIDDEN_DEFAULT_COLOR},
        {false, "on", MainMenuButton::HIGHLIGHT_COLOR},
        {false, "select", MainMenuButton::DEFAULT_COLOR},
        {true, "deselect", MainMenuButton::HIDDEN_DEFAULT_COLOR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step) + (c.hidden ? " hidden" : ""));
        // A world per row, so that each step acts on a button that has just woken and not on the
        // colour left by the row before.
        engine::World w;
        MenuButtonParts p = MakeMenuButton(w, c.hidden);
        // As a std::string the comparisons below look at the text and not at the pointer.
        const std::string step = c.step;
        if (step == "on") p.button->HighlightOn();
        if (step == "off") p.button->HighlightOff();
        if (step == "select") p.button->Select();
        if (step == "deselect") p.button->Deselect();
        ExpectColor(p.overlay->color(), c.expected);
        if (step == "select") {
            EXPECT_TRUE(p.button->selected());
        }
    }
}

// A missing overlay switches off the whole highlight, growth included: after 0.3 s, longer than
// the animation, the width is still 80.
TEST_F(Widgets, MainMenuButtonWithoutOverlayKeepsSizeAndColour) {
    MenuButtonParts p = MakeMenuButton(world, false, false);
    const Color before = p.overlay->color();
    p.button->HighlightOn();
    RunSeconds(0.3f);
    EXPECT_FLOAT_EQ(p.rect->sizeDelta().x, 80.0f);
    ExpectColor(p.overlay->color(), before);
}

TEST_F(Widgets, MainMenuButtonToggles) {
    MenuButtonParts p = MakeMenuButton(world, false);
    p.button->ToggleHidden();
    EXPECT_TRUE(p.button->isHidden);
    // Hiding also disables the collider, so the pointer can no longer hit the button; the second
    // call brings back collider and colour together.
    EXPECT_FALSE(p.box->enabled());
    ExpectColor(p.overlay->color(), MainMenuButton::HIDDEN_DEFAULT_COLOR);
    p.button->ToggleHidden();
    EXPECT_TRUE(p.box->enabled());
    ExpectColor(p.overlay->color(), MainMenuButton::DEFAULT_COLOR);

    // The Button joins after the menu button has woken, and ToggleActive still reaches it.
    auto& control = p.button->object().AddComponent<engine::ui::Button>();
    p.button->ToggleActive();
    EXPECT_FALSE(control.interactable());
    p.button->ToggleActive();
    EXPECT_TRUE(control.interactable());

    engine::Object& other = world.CreateObject("Other");
    // The form with an argument flips the active state of the object passed in.
    p.button->ToggleHidden(other);
    EXPECT_FALSE(other.activeSelf());
    p.button->ToggleHidden(other);
    EXPECT_TRUE(other.activeSelf());
}

// Covers the four colours, from selected or not and highlighted or not, with gaze events and
// direct calls mixed, as both have to lead to the same result.
TEST_F(Widgets, MenuOptionButtonColours) {
    engine::Object& o = world.CreateObject("Option");
    auto& overlay = world.CreateObject("Overlay", &o.transform()).AddComponent<engine::ui::Image>();
    auto& option = o.AddComponent<MenuOptionButton>();
    option.m_colorOverlay = &overlay;
    option.OnGazeStart.Raise();
    ExpectColor(overlay.color(), MenuOptionButton::DESELECTED_HIGHLIGHT_COLOR);
    // Selecting while highlighted drops to the selected default; the highlight colour returns only
    // with the next HighlightOn.
    option.OnGazeSelectDown.Raise();
    EXPECT_TRUE(option.selected());
    ExpectColor(overlay.color(), MenuOptionButton::SELECTED_DEFAULT_COLOR);
    option.HighlightOn();
    ExpectColor(overlay.color(), MenuOptionButton::SELECTED_HIGHLIGHT_COLOR);
    option.OnGazeEnd.Raise();
    ExpectColor(overlay.color(), MenuOptionButton::SELECTED_DEFAULT_COLOR);
    option.Deselect();
    ExpectColor(overlay.color(), MenuOptionButton::DESELECTED_DEFAULT_COLOR);
    // Removing a highlight that is already gone leaves the colour alone.
    option.HighlightOff();
    ExpectColor(overlay.color(), MenuOptionButton::DESELECTED_DEFAULT_COLOR);
}

// A UI manager with a pointer at the origin and elements 2 m ahead.
struct Navigator : Widgets {
    VXA::UI::UIManager* manager = nullptr;
    engine::Object* pointer = nullptr;
    engine::Object* icon = nullptr;

    // The manager is created under a deferred activation, so it wakes with pointer and icon in
    // place. The pointer stays at the origin; tests only turn it.
    void SetUp() override {
        pointer = &world.CreateObject("Pointer");
        icon = &world.CreateObject("NavIcon");
        engine::Object& o = world.CreateObject("UIManager");
        auto batch = world.DeferActivation();
        manager = &o.AddComponent<VXA::UI::UIManager>();
        manager->pointerXForm = &pointer->transform();
        manager->navigationIcon = &icon->transform();
    }
    // A collider without a UIElement: something the pointer can hit but not highlight. The tests
    // place boxes 3 m apart so that a ray meets one at a time, and at x = 10 or more to keep them
    // out of the pointer's way.
    engine::Object& Box(const std::string& name, float x) {
        engine::Object& o = world.CreateObject(name);
        o.transform().SetPosition(engine::Vector3{x, 0.0f, 2.0f});
        o.AddComponent<engine::BoxCollider>();
        return o;
    }
    VXA::UI::UIElement& Element(const std::string& name, float x) {
        return Box(name, x).AddComponent<VXA::UI::UIElement>();
    }
    // Turns the pointer so that its forward ray passes through the centre of a box placed at the
    // same x.
    void Point(float x) { pointer->transform().LookAt(engine::Vector3{x, 0.0f, 2.0f}); }
};

TEST_F(Navigator, PointerMovesTheHighlightBetweenElements) {
    auto& a = Element("A", 0.0f);
    auto& b = Element("B", 3.0f);
    Box("Plain", -3.0f);
    Point(0.0f);
    RunSeconds(0.1f);
    EXPECT_TRUE(a.highlighed());
    EXPECT_EQ(manager->currentTarget.get(), &a);

    Point(3.0f);
    world.RunFrame();
    // Old and new highlight change hands within a single frame, so two elements are never seen lit
    // together here.
    EXPECT_FALSE(a.highlighed());
    EXPECT_TRUE(b.highlighed());
    EXPECT_EQ(manager->currentTarget.get(), &b);

    // A hit on a collider without an element clears the target just as a miss does.
    Point(-3.0f);
    world.RunFrame();
    EXPECT_FALSE(b.highlighed());
    EXPECT_EQ(manager->currentTarget.get(), nullptr);

    // Returns to B first, so that the miss has a highlight to take away; straight up there is
    // nothing to hit.
    Point(3.0f);
    world.RunFrame();
    pointer->transform().LookAt(engine::Vector3{0.0f, 5.0f, 0.0f});
    world.RunFrame();
    EXPECT_FALSE(b.highlighed());
    EXPECT_EQ(manager->currentTarget.get(), nullptr);
}

TEST_F(Navigator, StartHighlightsTheFirstElementWithAWarning) {
    auto& start = Element("Start", 10.0f);
    // Set before the first frame, in which the manager starts and reads it.
    manager->startNavObject = &start;
    // Facing backwards, the ray cannot reach the element, so its highlight has to come from the
    // manager's start.
    pointer->transform().LookAt(engine::Vector3{0.0f, 0.0f, -2.0f});
    engine::LogCapture log;
    world.RunFrame();
    EXPECT_TRUE(log.Contains("Manually Highlighting Start"));
    EXPECT_TRUE(start.highlighed());
}

TEST_F(Navigator, IconGlidesToTheSelectedControl) {
    engine::Object& target = world.CreateObject("Target");
    target.transform().SetPosition(engine::Vector3{1.0f, 0.0f, 0.0f});
    manager->UpdateHighlightLocation(target.transform());
    // Slightly more than a second, so the glide has finished and the icon rests on the control.
    RunSeconds(1.05f);
    EXPECT_NEAR(icon->transform().position().x, 1.0f, 1e-4f);
    manager->SetNavIconActive(false);
    EXPECT_FALSE(icon->activeSelf());
}

TEST_F(Navigator, PanelsFadeToExactlyOneAndZero) {
    engine::Object& panelObject = world.CreateObject("Panel");
    auto& panel = panelObject.AddComponent<engine::ui::CanvasGroup>();
    // Starts inactive to show that adding the panel activates it, and that its alpha is 0 within
    // the same call; otherwise it could flash up fully visible for a frame.
    panelObject.SetActive(false);
    manager->AddPanelWithFade(panel);
    EXPECT_TRUE(panelObject.activeSelf());
    EXPECT_EQ(panel.alpha(), 0.0f);
    // At 0.12 s the fade is about half-way and at 0.32 s it is over. The end value is compared
    // exactly, so stopping a little short of 1 fails.
    RunSeconds(0.12f);
    EXPECT_GT(panel.alpha(), 0.3f);
    EXPECT_LT(panel.alpha(), 0.7f);
    RunSeconds(0.2f);
    EXPECT_EQ(panel.alpha(), 1.0f);

    manager->RemovePanelWithFade(panel);
    RunSeconds(0.12f);
    EXPECT_LT(panel.alpha(), 0.7f);
    // The panel stays active through its fade-out and is deactivated only at the end; switching it
    // off earlier would cut the fade short.
    EXPECT_TRUE(panelObject.activeSelf());
    RunSeconds(0.2f);
    EXPECT_EQ(panel.alpha(), 0.0f);
    EXPECT_FALSE(panelObject.activeSelf());
}

TEST_F(Navigator, ClickRaisesTheControlAndFlipsTheToggle) {
    auto& element = Element("Clickable", 10.0f);
    auto& button = element.object().AddComponent<engine::ui::Button>();
    int clicks = 0;
    button.onClick.AddListener(engine::Delegate<>([&clicks] { ++clicks; }));
    // The element passes its click on to the Button beside it, and the click alone does not
    // highlight it.
    element.OnClick();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(element.highlighed());

    auto& toggleElement = Element("Toggle", 12.0f);
    auto& toggle = toggleElement.object().AddComponent<engine::ui::Toggle>();
    // Reading the state first keeps the test independent of what a new toggle starts with.
    const bool before = toggle.isOn();
    toggleElement.OnClick();
    EXPECT_NE(toggle.isOn(), before);
}

// Uses the plain fixture, where no UIManager exists. Both the click and the activation hook then
// have to do nothing; the click does not even reach the Button.
TEST_F(Widgets, ElementHooksSkipWithoutAManager) {
    engine::Object& o = world.CreateObject("Lonely");
    auto& element = o.AddComponent<VXA::UI::UIElement>();
    auto& button = o.AddComponent<engine::ui::Button>();
    int clicks = 0;
    button.onClick.AddListener(engine::Delegate<>([&clicks] { ++clicks; }));
    element.OnClick();
    EXPECT_EQ(clicks, 0);
    engine::Object& a = world.CreateObject("Activator");
    auto& activation = a.AddComponent<VXA::UI::SelectUIElementOnActivation>();
    activation.m_uiElement = &element;
    // With this type the disabling below is what fires the hook, so its silence comes from the
    // missing manager and not from a trigger that never happened.
    activation.m_activationType = VXA::UI::SelectUIElementOnActivation::ActivationType::OnDisable;
    engine::LogCapture log;
    a.SetActive(false);
    EXPECT_FALSE(log.Contains("Manually Highlighting"));
}

TEST_F(Navigator, ActivationHighlightsOneFrameLaterOrAtOnce) {
    auto& element = Element("Target", 10.0f);
    manager->pointerXForm = nullptr;  // no ray: the highlight stays where it is put
    world.RunFrame();
    engine::Object& onEnable = world.CreateObject("OnEnable");
    // Inactive while it is being wired, so that the later activation finds its element set.
    onEnable.SetActive(false);
    auto& enableActivation = onEnable.AddComponent<VXA::UI::SelectUIElementOnActivation>();
    enableActivation.m_uiElement = &element;
    engine::LogCapture log;
    onEnable.SetActive(true);
    EXPECT_FALSE(log.Contains("Manually Highlighting Target"));
    // Nothing may be logged within the activation itself; after two frames the delayed highlight
    // must have come, and with no ray to replace it the target stays.
    world.RunFrame();
    world.RunFrame();
    EXPECT_TRUE(log.Contains("Manually Highlighting Target"));
    EXPECT_EQ(manager->currentTarget.get(), &element);
}

// Points the saved settings at a folder of its own under the temp directory, so these tests
// neither read nor change real settings. The process id in the folder's name keeps parallel runs
// apart.
class SettingsTest : public Widgets {
protected:
    void SetUp() override {
        folder = fs::path(testing::TempDir()) / (std::to_string(::getpid()) + "-menu-settings");
        // Leftovers from an earlier run with the same process id would be loaded as saved values,
        // so they go before the path is set; the reset then drops settings loaded from elsewhere.
        fs::remove_all(folder);
        engine::DataFolders::SetPersistentDataPath(folder);
        engine::SavedSettings::ResetDefault();
    }
    void TearDown() override {
        Widgets::TearDown();
        // The path is cleared and the settings are reset before the folder is deleted, so nothing
        // loaded from it is carried into the next test.
        engine::DataFolders::SetPersistentDataPath({});
        engine::SavedSettings::ResetDefault();
        fs::remove_all(folder);
    }
    fs::path folder;
};

TEST_F(SettingsTest, SubtitlesSavedOffShowOptionZero) {
    // Saved before the controller exists, because the controller reads the value as it starts.
    VXA::Data::GlobalSettings::SetShowSubtitles(false);
    std::vector<MenuOptionButton*> options;
    engine::Object& toggleObject = world.CreateObject("SubtitleToggle");
    auto& toggle = toggleObject.AddComponent<ZELT::UI::GazeToggle>();
    for (int i = 0; i < 2; ++i) {
        auto& option = world.CreateObject("Option" + std::to_string(i)).AddComponent<MenuOptionButton>();
        // The order gives the meaning: option 0 stands for off and option 1 for on.
        toggle.toggleOptions.emplace_back(&option);
        options.push_back(&option);
    }
    engine::Object& settingsObject = world.CreateObject("Settings");
    // Held by a pointer so that it can be ended in the middle of the test: the reset activates the
    // controller once its toggle is assigned.
    auto batch = std::make_unique<engine::ActivationBatch>(world);
    auto& settings = settingsObject.AddComponent<VXA::UI::SettingsController>();
    settings.m_subtitleSetting = &toggle;
    batch.reset();
    world.RunFrame();
    EXPECT_TRUE(options[0]->selected());
    EXPECT_FALSE(options[1]->selected());

    settings.SetSubtitles(true);
    EXPECT_TRUE(VXA::Data::GlobalSettings::ShowSubtitles());
    settings.SetSubtitles(false);
    // Drops the settings held in memory, so the false read next has to come from what SetSubtitles
    // stored.
    engine::SavedSettings::ResetDefault();
    EXPECT_FALSE(VXA::Data::GlobalSettings::ShowSubtitles());
}

TEST_F(Widgets, MusicSliderAppliesTheVolumeAndLeavesOthersListeners) {
    engine::Object& sliderObject = world.CreateObject("Slider");
    auto& slider = sliderObject.AddComponent<engine::ui::Slider>();
    int others = 0;
    // A listener that does not belong to the controller; it must keep counting after the
    // controller has removed its own.
    slider.onValueChanged.AddListener(engine::Delegate<float>([&others](float) { ++others; }));
    engine::Object& sources = world.CreateObject("Sources");
    auto& music = sources.AddComponent<engine::AudioSource>();
    engine::Object& settingsObject = world.CreateObject("Settings");
    // Inactive until slider and source are assigned, since the controller attaches its listener
    // when enabled.
    settingsObject.SetActive(false);
    auto& settings = settingsObject.AddComponent<VXA::UI::SettingsController>();
    settings.m_musicSlider = &slider;
    settings.m_musicSource = &music;
    settingsObject.SetActive(true);
    settings.MusicVolume = 0.25f;
    // The slider's change is only the trigger: the source receives MusicVolume, 0.25, and not the
    // slider's 0.9.
    slider.SetValue(0.9f);
    EXPECT_FLOAT_EQ(music.volume(), 0.25f);
    EXPECT_EQ(others, 1);
    settingsObject.SetActive(false);
    // Disabling removes the controller's listener and nothing else. The next change therefore
    // raises others to 2 while the source keeps 0.25, although MusicVolume is now 0.75.
    EXPECT_EQ(slider.onValueChanged.listenerCount(), 1);
    settings.MusicVolume = 0.75f;
    slider.SetValue(0.1f);
    EXPECT_FLOAT_EQ(music.volume(), 0.25f);
    EXPECT_EQ(others, 2);

    auto& sound = sources.AddComponent<engine::AudioSource>();
    settings.m_soundSource = &sound;
    settings.SetSoundVolume();
    // No sound volume is set in this test, so 0.7 is the value the controller starts with.
    EXPECT_FLOAT_EQ(sound.volume(), 0.7f);
}

TEST_F(Widgets, SoundHooksPlayTheirClipsOnTheManagersSource) {
    engine::Object& o = world.CreateObject("UISounds");
    auto& source = o.AddComponent<engine::AudioSource>();
    // Keeps the source silent until a hook starts it, so that isPlaying at the end means
    // something.
    source.SetPlayOnAwake(false);
    auto& sounds = o.AddComponent<VXA::UI::UISoundManager>();
    // Clips of 5 s cannot run out during the test, and as different objects they show by the
    // source's clip which hook acted last.
    sounds.hoverSound = engine::AudioClip::WithLength("hover", 5.0);
    sounds.clickSound = engine::AudioClip::WithLength("click", 5.0);
    sounds.sliderSound = engine::AudioClip::WithLength("slider", 5.0);
    ASSERT_EQ(VXA::UI::UISoundManager::Instance(), &sounds);

    engine::Object& control = world.CreateObject("Control");
    auto& slider = control.AddComponent<engine::ui::Slider>();
    auto& playback = control.AddComponent<VXA::UI::UISoundPlayback>();
    playback.slider = &slider;
    playback.extraClip = engine::AudioClip::WithLength("extra", 5.0);
    // Gives the playback component a frame to start and attach itself to the slider before the
    // value changes.
    world.RunFrame();
    engine::ui::PointerEventData data(nullptr);
    slider.SetValue(0.5f);
    EXPECT_EQ(source.clip(), sounds.sliderSound);
    playback.OnSelect(data);
    EXPECT_EQ(source.clip(), sounds.hoverSound);
    playback.OnPointerUp(data);
    EXPECT_EQ(source.clip(), sounds.clickSound);
    // With the extra clip switched on, submitting plays it in place of the click sound.
    playback.isUsingExtraClip = true;
    playback.OnSubmit(data);
    EXPECT_EQ(source.clip(), playback.extraClip);
    EXPECT_TRUE(source.isPlaying());
}

// The launch-skip prompt with its graphics, at the construction values (delay 2 s, speed 1,
// hold 3 s) and a start alpha of 0.
struct SkipPrompt : Widgets {
    VXA::UI::LaunchSkipVisualiser* vis = nullptr;
    VXA::Ground::SkipLaunch* skip = nullptr;
    engine::ui::Image* fill = nullptr;
    engine::ui::Image* skipImage = nullptr;
    engine::ui::Text* skipText = nullptr;
    engine::ui::Image* subImage = nullptr;
    engine::ui::Text* subText = nullptr;
    engine::ui::CanvasRenderer* renderer = nullptr;

    void SetUp() override {
        // One batch spans the whole set-up, so the visualiser wakes only after all its references
        // have been assigned.
        auto batch = world.DeferActivation();
        engine::Object& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        // The return type is spelled out because a deduced one would drop the reference and ask
        // for a copy of the object.
        auto graphic = [&](const char* name) -> engine::Object& {
            return world.CreateObject(name, &canvas.transform());
        };
        fill = &graphic("Fill").AddComponent<engine::ui::Image>();
        skipImage = &graphic("SkipImage").AddComponent<engine::ui::Image>();
        skipText = &graphic("SkipText").AddComponent<engine::ui::Text>();
        subImage = &graphic("SubImage").AddComponent<engine::ui::Image>();
        subText = &graphic("SubText").AddComponent<engine::ui::Text>();
        engine::Object& o = world.CreateObject("Visualiser", &canvas.transform());
        renderer = &o.AddComponent<engine::ui::CanvasRenderer>();
        skip = &world.CreateObject("Skip").AddComponent<VXA::Ground::SkipLaunch>();
        vis = &o.AddComponent<VXA::UI::LaunchSkipVisualiser>();
        vis->m_fillImage = fill;
        vis->skipButtonImage = skipImage;
        vis->skipButtonText = skipText;
        vis->subtitleButtonImage = subImage;
        vis->subtitleButtonText = subText;
        vis->SkipLaunchRef = skip;
    }
};

TEST_F(SkipPrompt, PromptFadesInAllowsTheSkipAndFadesOut) {
    // With a delay of 2 s and a speed of 1, the alpha is about 0.5 at 2.5 s and reaches 1 at 3 s.
    // Only then does the message count as shown and the skip become allowed, both together.
    RunSeconds(2.5f);
    EXPECT_FALSE(vis->showMessage);
    EXPECT_GT(skipImage->color().a, 0.3f);
    EXPECT_LT(skipImage->color().a, 0.7f);
    EXPECT_FALSE(skip->AreWeAllowedToSkip);
    RunSeconds(0.6f);
    EXPECT_TRUE(vis->showMessage);
    EXPECT_TRUE(skip->AreWeAllowedToSkip);
    // The subtitle prompt fades with its own value from 5 s on.
    EXPECT_EQ(subImage->color().a, 0.0f);
    // At 5.6 s the subtitle's own fade stands at about 0.6, well apart from the first prompt.
    RunSeconds(2.5f);
    EXPECT_GT(subText->color().a, 0.3f);
    // Full at 3 s and held for 3 s, the prompt is gone by about 7 s, so at 8.6 s its text is
    // inactive. The permission to skip outlasts the prompt.
    RunSeconds(3.0f);
    EXPECT_FALSE(skipText->object().activeSelf());
    EXPECT_TRUE(skip->AreWeAllowedToSkip);
}

TEST_F(SkipPrompt, CircleFillsOnlyOnceShownFreezesFullAndDrains) {
    // Pressing before the prompt is shown must not count, or the circle would appear already
    // filled. The button is released again so that the real press starts from zero.
    vis->OnCircleDown();
    RunSeconds(2.5f);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    vis->OnCircleUp();
    RunSeconds(0.6f);
    ASSERT_TRUE(vis->showMessage);
    vis->OnCircleDown();
    RunSeconds(0.5f);
    const float half = fill->fillAmount();
    // The circle fills at 1 per second, so half a second gives about 0.5; the tolerance allows for
    // whole frames.
    EXPECT_NEAR(half, 0.5f, 0.03f);
    vis->OnCircleUp();
    // Draining runs at the same rate, from 0.5 to about 0.25. Another 0.5 s would take it below
    // zero, so the exact 0 shows the clamp.
    RunSeconds(0.25f);
    EXPECT_NEAR(fill->fillAmount(), half - 0.25f, 0.03f);
    RunSeconds(0.5f);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
    vis->OnCircleDown();
    // Slightly more than the second a full circle takes. The press begins at about 4.35 s and ends
    // at about 5.45 s, before the prompt's hold runs out at 6 s; longer waits above would move it
    // into the fade-out.
    RunSeconds(1.1f);
    EXPECT_TRUE(vis->loadTriggered);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    // Once the load is triggered a release no longer drains the circle; it stays at exactly 1.
    vis->OnCircleUp();
    RunSeconds(0.5f);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_GE(renderer->GetAlpha(), 0.0f);
    EXPECT_LE(renderer->GetAlpha(), 1.0f);
}

TEST_F(Widgets, CreditsScrollUpAndStartAgain) {
    engine::Object& content = world.CreateObject("Content");
    engine::Object& view = world.CreateObject("Credits");
    // Inactive while it is being set up, so the activation below is the event that puts the
    // content back to 0 from the 5 given here.
    view.SetActive(false);
    auto& credits = view.AddComponent<CreditScrollView>();
    credits.contentTransform = &content.transform();
    credits.endPosition = engine::Vector3{0.0f, 2.0f, 0.0f};
    credits.scrollSpeed = 2.0f;
    content.transform().SetLocalPosition(engine::Vector3{0.0f, 5.0f, 0.0f});
    view.SetActive(true);
    EXPECT_EQ(content.transform().localPosition().y, 0.0f);
    // A speed of 2 for 0.5 s moves the content up by 1.
    RunSeconds(0.5f);
    EXPECT_NEAR(content.transform().localPosition().y, 1.0f, 0.05f);
    bool past = false;
    // Stops at the first frame above the end height of 2. The limit of 200 frames turns a stuck
    // scroll into a failure instead of an endless loop.
    for (int i = 0; i < 200 && !past; ++i) {
        world.RunFrame();
        past = content.transform().localPosition().y > 2.0f;
    }
    ASSERT_TRUE(past);
    // The return to the start comes one frame after the end was passed, so the content is briefly
    // beyond it. Position and scroll counter have to be reset together, or the next frame would
    // jump back up.
    world.RunFrame();
    EXPECT_EQ(content.transform().localPosition().y, 0.0f);
    EXPECT_EQ(credits.scroll, 0.0f);
    // Checked from 0, where 0.2 s of scrolling would show as a rise of 0.4.
    credits.canMove = false;
    RunSeconds(0.2f);
    EXPECT_EQ(content.transform().localPosition().y, 0.0f);
}

// The reset hangs on being disabled: closing the screen reactivates the listed items, so they are
// ready when it is shown again. The resetter must be active first, or deactivating it would change
// nothing.
TEST_F(Widgets, ResetterActivatesItsItemsWhenDisabled) {
    engine::Object& item = world.CreateObject("Item");
    item.SetActive(false);
    engine::Object& o = world.CreateObject("Resetter");
    o.AddComponent<MainMenuButtonResetter>().UIItemsToReset.emplace_back(&item);
    o.SetActive(false);
    EXPECT_TRUE(item.activeSelf());
}

}  // namespace
