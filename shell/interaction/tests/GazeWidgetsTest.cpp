// Gaze buttons on meshes and images, and the option group, driven by the gaze ray and the hub.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "input/tests/GazeFixture.h"
#include "shell/interaction/GazeButton.h"
#include "shell/interaction/GazeImage.h"
#include "shell/interaction/GazeToggle.h"

namespace {

using engine::Color;
using inputtest::GazeFixture;
using ZELT::UI::GazeButton;
using ZELT::UI::GazeImage;
using ZELT::UI::GazeToggle;

// Compares each channel, alpha included, so a failure names the one that differs.
void ExpectColor(Color a, Color b, float tol = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

struct WidgetFixture : GazeFixture {
    // Tests here stop the static time scale; restoring it in the destructor also covers a test
    // that leaves early on a failed assertion.
    ~WidgetFixture() override { engine::Time::SetTimeScale(1.0f); }

    GazeButton& MeshButton(const std::string& name, float x) {
        engine::Object& o = Target(name, 0.5f, x);
        auto& overlay = o.AddComponent<engine::MeshRenderer>();
        overlay.SetSharedMaterial(std::make_shared<engine::Material>("Unlit/Color"));
        auto& b = o.AddComponent<GazeButton>();
        // The button tints the renderer it is given here, which sits on the same object as the
        // gaze target.
        b.overlay.Reset(&overlay);
        return b;
    }
    void Look(float x) { LookAt(engine::Vector3{x, 0, 0.5f}); }
    // Aims 5 units up at the buttons' depth, well clear of every target.
    void Away() { LookAt(engine::Vector3{0, 5, 0.5f}); }
    // Each edge is queued just before the frame that is to read it, so the trigger is down for one
    // frame and up in the next. The caller's counter moves on by two.
    void Press(int& read) {
        timeline->At(Read(read++), "right.trigger", 1.0f);
        world.RunFrame();
        timeline->At(Read(read++), "right.trigger", 0.0f);
        world.RunFrame();
    }
};

TEST_F(WidgetFixture, MomentaryButtonFlashesAndEndsHighlightedWhilePaused) {
    GazeButton& b = MeshButton("Start", 0.0f);
    world.RunFrame();  // gaze start: highlighted
    ExpectColor(b.overlayColor(), b.highlightColor);
    // Time is stopped before the press, so the flash below can only progress on unscaled time.
    engine::Time::SetTimeScale(0.0f);
    timeline->At(Read(1), "right.trigger", 1.0f);
    world.RunFrame();
    float peak = 0.0f;
    for (int i = 0; i < 21; ++i) {
        world.RunFrame();
        const Color c = b.overlayColor();
        // Measures the flash on the blue channel as the share of the way from highlight (0) to
        // pressed (1). It needs those two colours to differ in blue, or it would divide by zero.
        peak = std::max(peak, (c.b - b.highlightColor.b) / (b.pressedColor.b - b.highlightColor.b));
    }
    EXPECT_GT(peak, 0.95f) << "rises towards the pressed colour";
    // By now 24 frames have run since the press was queued, about 0.27 s, and the flash has
    // returned to the highlight colour.
    world.RunFrames(2);
    ExpectColor(b.overlayColor(), b.highlightColor);
    EXPECT_FALSE(b.selected()) << "a momentary button is never selected";
    EXPECT_EQ(Played("confirm"), 1);
}

TEST_F(WidgetFixture, OptionGroupKeepsTheChoicePressedAndReturnsTheOthersToDefault) {
    std::vector<GazeButton*> options;
    engine::Object& groupObject = world.CreateObject("Subtitles");
    // The group stays inactive while its options and callback are filled in, so it wakes with the
    // complete list.
    groupObject.SetActive(false);
    auto& group = groupObject.AddComponent<GazeToggle>();
    for (int i = 0; i < 3; ++i) {
        options.push_back(&MeshButton("Option" + std::to_string(i), -0.3f + 0.3f * static_cast<float>(i)));
        group.toggleOptions.emplace_back(options.back());
    }
    std::vector<int> chosen;
    group.OnOptionSelectedInt = [&](int i) { chosen.push_back(i); };
    groupObject.SetActive(true);
    // MeshButton does not set this flag; the group sets it on its options when it becomes active.
    for (GazeButton* o : options) EXPECT_TRUE(o->staySelected());

    int read = 0;
    Look(-0.3f);
    world.RunFrame();
    read = 1;
    Press(read);
    // Thirty frames let the press animation finish, so the later colour check sees a settled
    // state.
    world.RunFrames(30);
    Away();
    world.RunFrame();
    ++read;
    EXPECT_TRUE(options[0]->selected());
    ExpectColor(options[0]->overlayColor(), options[0]->pressedColor);
    EXPECT_EQ(group.currentSelection, 0);

    Look(0.3f);
    world.RunFrames(2);
    read += 2;
    Press(read);
    world.RunFrames(30);
    Away();
    world.RunFrame();
    EXPECT_TRUE(options[2]->selected());
    EXPECT_FALSE(options[0]->selected());
    ExpectColor(options[0]->overlayColor(), options[0]->defaultColor);
    ExpectColor(options[2]->overlayColor(), options[2]->pressedColor);
    EXPECT_EQ(chosen, (std::vector<int>{0, 2}));

    // Sets only the buttons, as when showing a stored choice: option 1 replaces option 2 as
    // selected, while currentSelection and the callback are untouched.
    group.SetOptionInitial(1);
    EXPECT_TRUE(options[1]->selected());
    EXPECT_FALSE(options[2]->selected());
    EXPECT_EQ(group.currentSelection, 2) << "left alone";
    EXPECT_EQ(chosen.size(), 2u) << "no callback";

    engine::LogCapture capture;
    // With three options the valid indices are 0 to 2. Both 7 and -1 log a warning and change
    // nothing, so option 1 stays selected.
    group.OnOptionSelected(7);
    group.SetOptionInitial(-1);
    EXPECT_EQ(capture.Count("is outside its 3 options"), 2);
    EXPECT_EQ(group.currentSelection, 2);
    EXPECT_TRUE(options[1]->selected());

    // A deselect of an inactive button changes nothing.
    options[1]->object().SetActive(false);
    options[1]->Deselect();
    EXPECT_TRUE(options[1]->selected());
}

TEST_F(WidgetFixture, GazeImageCrossFadesOnScaledTime) {
    engine::Object& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<engine::ui::Canvas>();
    engine::Object& o = Target("Image Button", 0.5f);
    o.transform().SetParent(&canvasObject.transform());
    o.AddComponent<engine::ui::Image>();
    auto& b = o.AddComponent<GazeImage>();
    // The test never assigns the image; the component finds the one added to its object just
    // before.
    ASSERT_NE(b.m_Image.get(), nullptr);
    engine::ui::CanvasRenderer& cr = b.m_Image->canvasRenderer();
    Away();
    world.RunFrames(6);
    ExpectColor(cr.GetColor(), b.defaultColor);
    Look(0.0f);
    world.RunFrames(6);  // 0.067 s > 0.05 s
    ExpectColor(cr.GetColor(), b.highlightColor);
    engine::Time::SetTimeScale(0.0f);
    // The gaze leaves while time is stopped, so the fade to the default colour is pending and
    // completes only after the scale returns to 1.
    Away();
    world.RunFrames(5);
    ExpectColor(cr.GetColor(), b.highlightColor);  // scaled time stands still while paused
    engine::Time::SetTimeScale(1.0f);
    world.RunFrames(6);
    ExpectColor(cr.GetColor(), b.defaultColor);
    // Selected and stay-selected: pressed after the gaze leaves.
    b.SetStaySelected(true);
    b.Select();
    world.RunFrames(6);
    // Called directly because the gaze is already away; a selected button that stays selected must
    // settle on the pressed colour, not the default.
    b.HighlightOff();
    world.RunFrames(6);
    ExpectColor(cr.GetColor(), b.pressedColor);
    b.Deselect();
    world.RunFrames(6);
    EXPECT_FALSE(b.selected());
    ExpectColor(cr.GetColor(), b.defaultColor);
}

}  // namespace
