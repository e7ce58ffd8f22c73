// The menus' small widgets: the pointer ray and its receiver, the navigation icon, stick sliders
// and their label, the gaze tooltip, the pulser and spinner, the timed text routine, and the
// message console.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "input/hitByRay.h"
#include "input/tests/GazeFixture.h"
#include "shell/MessageConsole.h"
#include "shell/interaction/PointerWidgets.h"

namespace {

using engine::Color;
using engine::Vector3;

// Drives each widget through simulated frames on top of the gaze fixture, which supplies the
// world, the input timeline, the gaze behaviour and the crosshair. An event system is added
// because several widgets act only while their object is selected. Tests place objects, select or
// hover them, run a number of frames, and then read back colours, positions and texts. The timed
// text routine and the message console are checked in the same way, the console in a bare world of
// its own.
struct PointerWidgets : inputtest::GazeFixture {
    engine::ui::EventSystem* events = nullptr;
    PointerWidgets() { events = &world.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>(); }
    // Rounds to whole frames at 90 per second, so 0.25 s becomes 23 frames.
    void RunSeconds(double s) { world.RunFrames(static_cast<int>(s * 90.0 + 0.5)); }
};

// The tag decides only whether a hit is passed on to the receiver. The beam is drawn to whatever
// collider the ray meets within its reach.
TEST_F(PointerWidgets, PointerPokesTaggedCollidersAndDrawsItsBeamToAnyHit) {
    engine::Object& pointer = world.CreateObject("Pointer");
    pointer.transform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& ray = pointer.AddComponent<TouchRayCastForMenu>();
    auto& beam = world.CreateObject("Beam").AddComponent<engine::LineRenderer>();
    ray.lineR = &beam;
    engine::Object& start = world.CreateObject("Tip");
    start.transform().SetPosition({0.0f, -0.1f, 0.05f});
    // The beam is drawn from this point, while the ray itself is cast from the pointer, so the two
    // need not share an origin.
    ray.startPoint = &start.transform();

    // Nothing ahead: no beam.
    world.RunFrame();
    EXPECT_FALSE(beam.enabled());

    // An untagged collider: the beam reaches it, nothing is poked.
    engine::Object& wall = world.CreateObject("Wall");
    wall.transform().SetPosition({0.0f, 0.0f, 3.0f});
    // The box is 0.02 deep around z = 3, so its front face, where the beam ends, lies at 2.99.
    wall.AddComponent<engine::BoxCollider>().SetSize(Vector3{1.0f, 1.0f, 0.02f});
    engine::Object& quit = world.CreateObject("Quit");
    auto& button = quit.AddComponent<engine::ui::Button>();
    auto& receiver = wall.AddComponent<hitByRay>();
    // The receiver sits on the wall but names a button on another object, so a poke selects Quit
    // and not the wall.
    receiver.buttonForCollider = &button;
    world.RunFrame();
    EXPECT_TRUE(beam.enabled());
    EXPECT_EQ(beam.GetPosition(0), start.transform().position());
    EXPECT_NEAR(beam.GetPosition(1).z, 2.99f, 1e-3f);
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);

    // Tagged: poked (the button is selected), and with local positions the beam is 0.5 long.
    wall.SetTag("buttonCollider");
    // In this mode the beam's ends are fixed local points, the origin and 0.5 ahead, whatever the
    // distance to the wall.
    ray.useLocalPos = true;
    world.RunFrame();
    world.RunFrame();
    EXPECT_EQ(events->currentSelectedGameObject(), &quit);
    EXPECT_EQ(beam.GetPosition(0), Vector3{});
    EXPECT_EQ(beam.GetPosition(1), (Vector3{0.0f, 0.0f, 0.5f}));

    // Beyond 12.2 units: nothing.
    wall.transform().SetPosition({0.0f, 0.0f, 12.3f});
    world.RunFrame();
    EXPECT_FALSE(beam.enabled());
}

// Selecting a button sends the shared icon gliding to it; deselecting stops the glide and resets
// the button's state.
TEST_F(PointerWidgets, NavigationIconArrivesWithinHalfItsLerpTime) {
    engine::Object& icon = world.CreateObject("NavigationIcon");
    engine::Object& a = world.CreateObject("A");
    a.transform().SetPosition({2.0f, 1.0f, 0.0f});
    auto& ext = a.AddComponent<UIButtonExtension>();
    a.AddComponent<engine::ui::Button>();
    world.RunFrame();
    // The test never assigns the icon. The extension has found it by the end of its first frame,
    // so the icon must exist by then.
    EXPECT_EQ(ext.navigationIcon.get(), &icon);
    events->SetSelectedGameObject(&a);
    EXPECT_TRUE(ext.lerpButton);
    RunSeconds(0.25);
    // After 23 frames the icon is still on its way; 0.3 s later it is within a ten-thousandth of a
    // unit.
    EXPECT_GT((icon.transform().position() - a.transform().position()).magnitude(), 1e-3f);
    RunSeconds(0.3);
    EXPECT_LT((icon.transform().position() - a.transform().position()).magnitude(), 1e-4f);
    // An enlarged scale set by hand shows that deselection puts it back to one. No frame runs
    // before the checks, so the reset happens inside the deselection itself.
    a.transform().SetLocalScale({2.0f, 2.0f, 2.0f});
    events->SetSelectedGameObject(nullptr);
    EXPECT_FALSE(ext.lerpButton);
    EXPECT_EQ(ext.currentLerpTime, 0.0f);
    EXPECT_EQ(a.transform().localScale(), (Vector3{1.0f, 1.0f, 1.0f}));
}

// The stick moves the slider only while its object is selected, and a step that would overshoot
// the end is refused whole.
TEST_F(PointerWidgets, SliderStepsByItsRangeAndStaysAStepFromTheEnd) {
    engine::Object& o = world.CreateObject("Slider");
    auto& slider = o.AddComponent<engine::ui::Slider>();
    slider.SetMinValue(0.0f);
    slider.SetMaxValue(250.0f);
    slider.SetValue(248.5f);
    // Added after the limits are set, because the controller takes its range from them as it is
    // added: 250 is expected before any frame has run.
    auto& control = o.AddComponent<UISliderController>();
    EXPECT_FLOAT_EQ(control.sliderRange, 250.0f);
    world.RunFrame();
    events->SetSelectedGameObject(&o);
    const double t = Read(static_cast<int>(input.readCount()));
    // The stick is not moved again until the -1 further down, so it is still pushed right when the
    // value is set to 249.5.
    timeline->At(t, "right.stick.x", 1.0f);
    world.RunFrame();
    world.RunFrame();
    const float after = slider.value();
    EXPECT_GT(after, 248.5f);
    EXPECT_LE(after, 250.0f);
    // A step that would pass the maximum is not taken (no clamping to it).
    slider.SetValue(249.5f);
    // From 249.5 there is only 0.5 left to the maximum. The value stays put, so a step here is
    // larger than that, while from 248.5 there was room for one.
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(slider.value(), 249.5f);
    // Not selected: nothing.
    timeline->At(Read(static_cast<int>(input.readCount())), "right.stick.x", -1.0f);
    events->SetSelectedGameObject(nullptr);
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(slider.value(), 249.5f);

    engine::Object& needle = world.CreateObject("Needle");
    control.UpdateSlider(&needle);
    // The needle's z rotation is the slider value in degrees. Comparing by angle difference
    // accepts the same direction written another way, such as -110.5 for 249.5.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(needle.transform().localEulerAngles().z, 249.5f), 0.0f, 1e-2f);

    auto& label = world.CreateObject("Label").AddComponent<engine::ui::Text>();
    auto& value = o.AddComponent<UISliderValue>();
    value.sliderValue = &label;
    value.UpdateSliderValueText(0.125f);
    EXPECT_EQ(label.text(), "0.125");
    // The label shows seven significant digits, so the fraction is rounded away and 1234567.8
    // reads 1234568.
    value.UpdateSliderValueText(1234567.8f);
    EXPECT_EQ(label.text(), "1234568");
    // The suffix joins the number last written to the label, not the slider's own value, which is
    // still 249.5.
    value.UpdateSliderWithAppendText(" km");
    EXPECT_EQ(label.text(), "1234568 km");
}

// A hover must last about a second before the tooltip appears. It then fades in to the alphas its
// parts were given, and is switched off only when the fade out is done.
TEST_F(PointerWidgets, TooltipShowsAfterTheWaitFadesAndFollowsTheCrosshair) {
    engine::Object& holder = world.CreateObject("Tooltips");
    engine::Object& tip = world.CreateObject("Tooltip");
    auto& image = world.CreateObject("Back", &tip.transform()).AddComponent<engine::ui::Image>();
    // Colours are set before the tooltip component starts, because it remembers these alphas as
    // fade targets before it clears them to zero.
    image.SetColor(Color{0.2f, 0.3f, 0.4f, 0.8f});
    auto& text = world.CreateObject("Label", &image.transform()).AddComponent<engine::ui::Text>();
    text.SetColor(Color{1.0f, 1.0f, 0.0f, 1.0f});
    auto& tips = holder.AddComponent<UITooltips>();
    tips.tooltip = &tip;
    tips.cameraGazeBehaviour = gaze;
    world.RunFrame();
    EXPECT_FALSE(tip.activeSelf());
    EXPECT_EQ(image.color().a, 0.0f);

    // Blank texts are ignored; a hover shorter than the wait never shows.
    tips.Activate("   ");
    EXPECT_FALSE(tips.mouseOver());
    // Three hovers of 0.95 s add up to far more than the wait, yet nothing shows, so leaving must
    // restart the count from zero.
    for (int i = 0; i < 3; ++i) {
        tips.Activate("Thrusters");
        RunSeconds(0.95);
        EXPECT_FALSE(tip.activeSelf());
        tips.Deactivate();
        RunSeconds(0.3);
        EXPECT_FALSE(tip.activeSelf());
    }
    // The text is written on activation, even though the tooltip never became visible.
    EXPECT_EQ(text.text(), "Thrusters");

    tips.Activate("Orbit");
    // Only 0.1 s longer than the hovers above, which places the wait between 0.95 s and 1.05 s.
    RunSeconds(1.05);
    EXPECT_TRUE(tip.activeSelf());
    RunSeconds(0.5);
    EXPECT_NEAR(image.color().a, 0.8f, 1e-3f);
    EXPECT_NEAR(text.color().a, 1.0f, 1e-3f);
    EXPECT_EQ(tip.transform().position(), crossHair->transform().position());
    tips.Deactivate();
    // After 0.2 s the image is nearly clear but the object is still active; 0.1 s later it is off.
    // Switching it off first would cut the fade short.
    RunSeconds(0.2);
    EXPECT_TRUE(tip.activeSelf());
    EXPECT_LT(image.color().a, 0.1f);
    RunSeconds(0.1);
    EXPECT_FALSE(tip.activeSelf());
}

TEST_F(PointerWidgets, PulserSpinnerAndMover) {
    engine::LogCapture log;
    auto& text = world.CreateObject("Pulse").AddComponent<engine::ui::Text>();
    text.SetColor(Color{0.0f, 0.0f, 1.0f, 1.0f});
    auto& pulser = text.object().AddComponent<TxtPulser>();
    pulser.tmeshpro = &text;
    engine::Object& spinner = world.CreateObject("Spinner");
    auto& rotate = spinner.AddComponent<UIRotate>();
    // Half a second, in which the spinner turns 45 degrees, so its rate is 90 degrees per second.
    world.RunFrames(45);
    EXPECT_EQ(pulser.startColor, (Color{0.0f, 0.0f, 1.0f, 1.0f}));
    // The sine is shifted from -1..1 to 0..1. The start colour has no red, so the red channel
    // equals the blend itself; at a time of 0.5 s it would be about 0.95.
    const float blend = 0.5f + 0.5f * std::sin(4.0f * engine::Time::time());
    EXPECT_NEAR(text.color().r, blend, 1e-4f);
    EXPECT_NEAR(spinner.transform().localEulerAngles().z, 45.0f, 1e-2f);
    engine::Object& spot = world.CreateObject("Spot");
    spot.transform().SetPosition({1.0f, 2.0f, 3.0f});
    // The move takes effect within the call, with no frame in between.
    rotate.MoveToPosition(&spot.transform());
    EXPECT_EQ(spinner.transform().position(), (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_TRUE(log.Contains("<color=blue>Position Moved</color>"));
}

// A caller that runs the routine.
class TextShow : public engine::Component {};

TEST_F(PointerWidgets, TimedTextFadesInHoldsFadesOutAndZeroFadesShowAtOnce) {
    engine::Object& o = world.CreateObject("Text");
    auto& mesh = o.AddComponent<engine::ui::TextMesh>();
    auto& runner = o.AddComponent<TextShow>();
    ZELT::Data::DisplayText shown;
    shown.textToDisplay = "Main engine cut-off";
    shown.duration = 2.0f;
    shown.fadeInTime = 0.5f;
    shown.fadeOutTime = 0.5f;
    shown.fontSize = 30;
    shown.textColor = Color{1.0f, 0.5f, 0.0f, 1.0f};
    // The routine runs up to its first wait as it is started, so text and font size are in place
    // before any frame.
    engine::RoutineHandle h = runner.StartRoutine(UIHelper::ShowTextForTimeInTextMesh(shown, &mesh));
    EXPECT_EQ(mesh.text(), "Main engine cut-off");
    EXPECT_EQ(mesh.fontSize(), 30);
    // Halfway through the fade in, hence an alpha near 0.5.
    RunSeconds(0.25);
    EXPECT_NEAR(mesh.color().a, 0.5f, 0.05f);
    RunSeconds(0.5);
    EXPECT_EQ(mesh.color(), shown.textColor);
    // Now at about 1.75 s, halfway through the fade out that began at 1.5 s.
    RunSeconds(1.0);
    EXPECT_LT(mesh.color().a, 0.6f);
    RunSeconds(0.3);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_LT(mesh.color().a, 0.05f);

    // Zero fades: full colour at once, and the routine leaves the colour when it ends.
    ZELT::Data::DisplayText instant = shown;
    instant.fadeInTime = 0.0f;
    instant.fadeOutTime = 0.0f;
    instant.duration = 0.5f;
    // Made fully clear first, so that the colour checked next can only have come from the routine.
    mesh.SetColor(Color{0.0f, 0.0f, 0.0f, 0.0f});
    h = runner.StartRoutine(UIHelper::ShowTextForTimeInTextMesh(instant, &mesh));
    EXPECT_EQ(mesh.color(), instant.textColor);
    // Past the 0.5 s duration. With no fade out the text keeps its full colour, so hiding it is
    // left to the caller.
    RunSeconds(0.7);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(mesh.color(), instant.textColor);

    // Invalid: logged, shown all the same.
    engine::LogCapture log;
    ZELT::Data::DisplayText bad = shown;
    // The two fades need 1 s together, more than this duration allows. The log line carries the
    // label passed by the caller.
    bad.duration = 0.5f;
    runner.StartRoutine(UIHelper::ShowTextForTimeInTextMesh(bad, &mesh, "Callout"));
    EXPECT_TRUE(log.Contains("Invalid DisplayImage Object: Callout"));
}

// A text source that keeps what it was given.
class KeptSource : public engine::Component, public MessageSource {
public:
    std::string text;
    // Counts the calls, since an empty text alone would not show that the console cleared its
    // source at the start.
    int clears = 0;
    // Replaces the text, so it holds exactly what the console sent last.
    void Set(const std::string& t) override { text = t; }
    void Clear() override {
        text.clear();
        ++clears;
    }
};

// The console keeps its lines in order and sends the whole joined text to its source after a
// change.
TEST(MessageConsole, KeepsNumberOfLinesPlusOneOldestFirst) {
    engine::World world;
    engine::Object& o = world.CreateObject("Console");
    // The source is on the console's own object before the console is added; the test makes no
    // other link between them.
    auto& source = o.AddComponent<KeptSource>();
    auto& console = o.AddComponent<MessageConsoleBehaviour>();
    world.RunFrame();
    EXPECT_EQ(source.clears, 1) << "cleared when it starts";
    MessageConsole& asInterface = console;
    // Eleven lines fit without loss: the configured number plus one.
    for (int i = 1; i <= 11; ++i) asInterface.AddLine("line " + std::to_string(i));
    EXPECT_EQ(console.Lines.size(), 11u);
    EXPECT_EQ(console.Lines.front(), "line 1");
    // The twelfth drops the first and leaves eleven.
    asInterface.AddLine("line 12");
    ASSERT_EQ(console.Lines.size(), 11u);
    EXPECT_EQ(console.Lines.front(), "line 2");
    std::string expected;
    // Every line ends in a newline, the last one included.
    for (int i = 2; i <= 12; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(source.text, expected);
    asInterface.Clear();
    EXPECT_TRUE(console.Lines.empty());
    EXPECT_EQ(source.text, "");
    // Without a source nothing breaks.
    auto& bare = world.CreateObject("Bare").AddComponent<MessageConsoleBehaviour>();
    // Called before any frame has run for this console, and with no source on its object; the line
    // is still stored.
    bare.AddLine("x");
    EXPECT_EQ(bare.Lines.size(), 1u);
}

}  // namespace
