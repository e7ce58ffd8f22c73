// The gaze ray (modes, crosshair, receivers), the gaze button receiver's edges and select
// matching, the fade receivers and the interceptor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "input/GazeEventInterceptor.h"
#include "input/ImageFadeOnGaze.h"
#include "input/ImageFillOnGaze.h"
#include "input/MaterialFadeOnGaze.h"
#include "input/TriggerEventOnGaze.h"
#include "input/tests/GazeFixture.h"

namespace {

using inputtest::GazeFixture;
using inputtest::PhaseProbe;
using ZELT::Input::Gaze::CameraGazeBehaviour;
using ZELT::Input::Gaze::CrosshairMode;
using ZELT::Input::Gaze::GazeRayCastMode;
using ZELT::Input::Gaze::IGazedThisFrame;
using ZELT::Input::Gaze::TriggerEventOnGaze;
using V = std::vector<std::string>;

// Counts its gazes.
class CountingReceiver : public engine::Component, public IGazedThisFrame {
public:
    int gazes = 0;
    void OnGaze() override { ++gazes; }
};

// Adds a gaze button to the object and writes its four events to the fixture's log under the given
// name, so that a test can compare their order as well as their number.
TriggerEventOnGaze& Button(GazeFixture& f, engine::Object& o, const std::string& name) {
    auto& b = o.AddComponent<TriggerEventOnGaze>();
    b.OnGazeStart.Add(f.Note(name + " start"));
    b.OnGazeContinue.Add(f.Note(name + " continue"));
    b.OnGazeEnd.Add(f.Note(name + " end"));
    b.OnGazeSelectDown.Add(f.Note(name + " select"));
    return b;
}

TEST_F(GazeFixture, ThreeFramesOfGazeGiveStartContinueAndEndInTheirSteps) {
    engine::Object& target = Target("Button", 0.5f);
    Button(*this, target, "b");
    // The probe's execution order of 1000 puts its marks behind the steps of components with a
    // lower order, so an entry before a mark belongs to that step of the frame.
    world.CreateObject("Probe").AddComponent<PhaseProbe>().f = this;
    world.RunFrame();  // hub started; the ray already sees the button
    log.clear();
    LookAt(engine::Vector3{0, 5, 0.5f});  // away
    world.RunFrame();
    // The first look and the look away leave the button ungazed with one hover sound already
    // counted; their log entries are dropped.
    log.clear();
    LookAt(engine::Vector3{0, 0, 0.5f});
    world.RunFrames(3);
    LookAt(engine::Vector3{0, 5, 0.5f});
    world.RunFrame();
    // Continue comes from the ray's call in the update step, start and end from the late step,
    // which compares this frame's gaze with the last one. That is why the first gazed frame logs
    // continue before start, and why the frame that looks away logs end without a continue.
    EXPECT_EQ(log, (V{"b continue", "|update hover=1 confirm=0", "b start", "|late hover=2 confirm=0", "b continue",
                      "|update hover=2 confirm=0", "|late hover=2 confirm=0", "b continue", "|update hover=2 confirm=0",
                      "|late hover=2 confirm=0", "|update hover=2 confirm=0", "b end", "|late hover=2 confirm=0"}))
        << "the first frame's gaze (before the look away) played the first hover sound";
}

// The select press is matched against the previous frame's gaze, whether the hub reads before
// or after the ray.
struct HubAfterRay : GazeFixture {
    // Passing false creates the hub after the camera and its ray; the plain fixture creates it
    // first.
    HubAfterRay() : GazeFixture(false) {}
};

// Runs one sequence of gazes and presses that must give the same log in both creation orders. Its
// frames read at Read(0) to Read(5).
void SelectIsMatchedAgainstTheLastLateStep(GazeFixture& f) {
    engine::Object& target = f.Target("Button", 0.5f);
    Button(f, target, "b");
    f.LookAt(engine::Vector3{0, 5, 0.5f});
    f.world.RunFrame();
    f.log.clear();
    // Gaze arrives in the frame the trigger goes down: nothing is selected.
    f.LookAt(engine::Vector3{0, 0, 0.5f});
    f.timeline->At(f.Read(1), "right.trigger", 1.0f).At(f.Read(2), "right.trigger", 0.0f);
    f.world.RunFrame();
    EXPECT_EQ(f.log, (V{"b continue", "b start"}));
    EXPECT_EQ(f.Played("confirm"), 0);
    // This frame releases the trigger, so that the press at Read(3) is a new one, and ends with
    // the button still gazed at, which is the state that press is matched against.
    f.world.RunFrame();
    // The gaze leaves; the trigger goes down in the next frame: the press still counts.
    f.LookAt(engine::Vector3{0, 5, 0.5f});
    f.timeline->At(f.Read(3), "right.trigger", 1.0f);
    f.log.clear();
    f.world.RunFrame();
    // Select comes first because the press is handled in the update step, when the previous late
    // step's gaze still holds; the late step then finds the gaze gone and raises end.
    EXPECT_EQ(f.log, (V{"b select", "b end"}));
    EXPECT_EQ(f.Played("confirm"), 1);
    f.timeline->At(f.Read(4), "right.trigger", 0.0f).At(f.Read(5), "right.trigger", 1.0f);
    f.log.clear();
    // The first of these frames releases the trigger and the second presses it. By then a whole
    // frame has passed without a gaze, so nothing is left to match.
    f.world.RunFrames(2);
    EXPECT_EQ(f.log, V{}) << "two frames after the gaze left, a press does nothing";
}

TEST_F(GazeFixture, SelectIsMatchedAgainstTheLastLateStepWithTheHubFirst) {
    SelectIsMatchedAgainstTheLastLateStep(*this);
}
TEST_F(HubAfterRay, SelectIsMatchedAgainstTheLastLateStepWithTheHubLast) {
    SelectIsMatchedAgainstTheLastLateStep(*this);
}

TEST_F(GazeFixture, DisabledButtonNoLongerHearsSelect) {
    engine::Object& target = Target("Button", 0.5f);
    TriggerEventOnGaze& b = Button(*this, target, "b");
    world.RunFrames(2);
    b.SetEnabled(false);
    timeline->At(Read(2), "left.trigger", 1.0f);
    // Cleared after the disabling, so the log holds only what the coming frame adds.
    log.clear();
    world.RunFrame();
    EXPECT_EQ(log, (V{"b continue"})) << "the ray still calls OnGaze; the press is not heard";
}

TEST_F(GazeFixture, CrosshairSitsShortOfTheHitAndHidesOnAMiss) {
    engine::Object& wall = Target("Wall", 0.6f);  // no receiver
    (void)wall;
    world.RunFrame();
    EXPECT_TRUE(gaze->hitting);
    EXPECT_TRUE(crossHair->activeSelf());
    // The box's front face is 0.01 in front of its centre.
    EXPECT_NEAR(crossHair->transform().localPosition().z, 0.59f - 0.05f, 1e-4f);
    EXPECT_NEAR(crossHair->transform().localPosition().x, 0.0f, 1e-5f);
    // NORMAL: faces along the surface normal (towards the camera).
    EXPECT_NEAR(engine::Vector3::Dot(crossHair->transform().forward(), engine::Vector3::back()), 1.0f, 1e-4f);

    // The crosshair is a child of the camera, so in UNIFORM mode an identity local rotation means
    // that it turns with the view and not with the surface. The 5 degree turn moves the hit about
    // 0.05 m sideways at 0.59 m, still within the wall's half width of 0.1 m.
    gaze->crosshairMode = CrosshairMode::UNIFORM;
    camera->transform().SetRotation(engine::Quaternion::Euler(0, 5, 0));
    world.RunFrame();
    EXPECT_TRUE(engine::Quaternion::Angle(crossHair->transform().localRotation(), engine::Quaternion::identity()) <
                1e-3f);

    LookAt(engine::Vector3{0, 5, 0});
    world.RunFrame();
    EXPECT_FALSE(gaze->hitting);
    EXPECT_FALSE(crossHair->activeSelf());

    gaze->raycastDistance = 0.5f;  // too short to reach the wall
    LookAt(engine::Vector3{0, 0, 1});
    world.RunFrame();
    EXPECT_FALSE(gaze->hitting);
    // With the reach back at 1 m the same view hits the wall again, which shows that the miss came
    // from the distance alone.
    gaze->raycastDistance = 1.0f;
    world.RunFrame();
    EXPECT_TRUE(crossHair->activeSelf());
    // Both switches take effect at once, as no frame is run between them and the checks.
    gaze->SetEnabled(false);
    EXPECT_FALSE(crossHair->activeSelf());
    gaze->SetEnabled(true);
    EXPECT_TRUE(crossHair->activeSelf());
}

// The front faces lie at 0.29, 0.49 and 0.69 m, plus 0.39 m for the object off the layer. All are
// within the 1 m ray, so a count of 0 comes from the mode or the mask and not from the reach.
TEST_F(GazeFixture, RayModesDifferOnCollidersWithoutReceivers) {
    Target("Glass", 0.3f);  // no receiver, in front
    auto& near = Target("Near", 0.5f).AddComponent<CountingReceiver>();
    auto& far = Target("Far", 0.7f).AddComponent<CountingReceiver>();
    auto& off = Target("OffLayer", 0.4f).AddComponent<CountingReceiver>();
    // Target puts each object on the gaze layer, so this one has to be moved off it afterwards.
    off.object().SetLayer(0);
    const struct {
        GazeRayCastMode mode;
        int near, far;
        float crossZ;
    } rows[] = {
        {GazeRayCastMode::SINGLE, 0, 0, 0.29f - 0.05f},  // the glass takes the gaze
        {GazeRayCastMode::ALL, 1, 0, 0.29f - 0.05f},     // past the glass, only the nearer receiver
    };
    for (const auto& row : rows) {
        // The same receivers serve both rows, so their counts start from zero each time.
        near.gazes = far.gazes = off.gazes = 0;
        gaze->raycastMode = row.mode;
        world.RunFrame();
        EXPECT_EQ(near.gazes, row.near) << static_cast<int>(row.mode);
        EXPECT_EQ(far.gazes, row.far);
        EXPECT_EQ(off.gazes, 0) << "a layer outside the mask is not hit";
        EXPECT_NEAR(crossHair->transform().localPosition().z, row.crossZ, 1e-4f) << "first hit of the list";
    }
}

TEST_F(GazeFixture, TriggerCollidersAreHitToo) {
    engine::Object& t = Target("Trigger", 0.5f);
    // A trigger collider would be passed over by a ray set to ignore triggers; the two gazes in
    // two frames show that this one is not.
    t.GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
    auto& r = t.AddComponent<CountingReceiver>();
    world.RunFrames(2);
    EXPECT_EQ(r.gazes, 2);
}

TEST_F(GazeFixture, ImageFadeMovesAlphaByFrameTimeTimesSpeed) {
    engine::Object& t = Target("Panel", 0.5f);
    auto& fade = t.AddComponent<ZELT::Input::Gaze::ImageFadeOnGaze>();
    auto& image = world.CreateObject("Image").AddComponent<engine::ui::Image>();
    image.SetColor(engine::Color{0.2f, 0.4f, 0.6f, 0.0f});
    fade.imagesToFade.emplace_back(&image);
    // At 90 frames a second k is 3 / 90, about 0.0333. Each frame moves the alpha by the share k
    // of the distance left to its goal: from 0 towards 1 that gives 0.0333, and from there back
    // towards 0 it gives 0.0333 x (1 - 0.0333), about 0.0322.
    const float k = world.frameDelta() * 3.0f;
    world.RunFrame();
    EXPECT_NEAR(image.color().a, k, 1e-5f);
    EXPECT_NEAR(image.color().r, 0.2f, 1e-6f) << "only the alpha moves";
    LookAt(engine::Vector3{0, 5, 0});
    world.RunFrame();
    EXPECT_NEAR(image.color().a, k * (1 - k), 1e-5f);
}

TEST_F(GazeFixture, MaterialFadeUsesItsOnAndOffSpeeds) {
    engine::Object& t = Target("Hull", 0.5f);
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetFloat("_Alpha", 0.0f);
    t.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    // Added after the renderer has its material, because the list of materials is already expected
    // to be filled when AddComponent returns.
    auto& fade = t.AddComponent<ZELT::Input::Gaze::MaterialFadeOnGaze>();
    ASSERT_EQ(fade.matsToFade.size(), 1u);
    fade.gazeOnAlphaValue = 1.0f;
    const float dt = world.frameDelta();
    world.RunFrame();
    const float on = fade.matsToFade[0]->GetFloat("_Alpha");
    // With a frame of 1 / 90 s the gaze raises the alpha from 0 to 2 / 90, about 0.0222; looking
    // away then takes off 12 / 90 of that and leaves about 0.0193.
    EXPECT_NEAR(on, 2.0f * dt, 1e-5f);
    EXPECT_EQ(material->GetFloat("_Alpha"), 0.0f) << "the renderer's own copy fades, not the shared one";
    LookAt(engine::Vector3{0, 5, 0});
    world.RunFrame();
    EXPECT_NEAR(fade.matsToFade[0]->GetFloat("_Alpha"), on * (1 - 12.0f * dt), 1e-5f);
}

// The receiver's object has no collider, so the ray cannot reach it directly and the gazes it
// counts have come through the interceptor.
TEST_F(GazeFixture, InterceptorForwardsToTheReceiverOnItsTarget) {
    engine::Object& hull = world.CreateObject("Far Away Hull");
    auto& receiver = hull.AddComponent<CountingReceiver>();
    auto& interceptor = Target("Proxy", 0.5f).AddComponent<ZELT::Input::Gaze::GazeEventInterceptor>();
    world.RunFrame();
    EXPECT_EQ(interceptor.Reciever(), nullptr) << "no target: nothing happens";
    interceptor.Target.Reset(&hull);
    // The receiver is looked up once there is a target, so a target set after the first gaze still
    // works.
    world.RunFrames(2);
    EXPECT_EQ(receiver.gazes, 2);
    EXPECT_EQ(interceptor.Reciever(), &receiver);
    // Pointing at its own object does not make it call itself.
    interceptor.Target.Reset(&interceptor.object());
    interceptor.OnGaze();
    EXPECT_EQ(receiver.gazes, 3) << "the cached receiver stays";
    // This one has no receiver cached from before, so pointing it at itself must leave it with
    // none.
    auto& lone = world.CreateObject("Lone").AddComponent<ZELT::Input::Gaze::GazeEventInterceptor>();
    lone.Target.Reset(&lone.object());
    lone.OnGaze();
    EXPECT_EQ(lone.Reciever(), nullptr);
}

// ---- Dwell fill ----

struct FillFixture : GazeFixture {
    ZELT::Input::Gaze::ImageFillOnGaze* fill = nullptr;
    engine::ui::Image* image = nullptr;
    int clicks = 0;
    FillFixture() {
        engine::Object& t = Target("Dwell", 0.5f);
        // The button goes on before the fill component, which is expected to have found it by the
        // time the fixture is built.
        t.AddComponent<engine::ui::Button>().onClick.AddListener([this] { ++clicks; });
        fill = &t.AddComponent<ZELT::Input::Gaze::ImageFillOnGaze>();
        image = &world.CreateObject("Ring").AddComponent<engine::ui::Image>();
        image->SetType(engine::ui::Image::Type::Filled);
        image->SetFillAmount(0.0f);
        fill->imageToFill.Reset(image);
    }
    void Away() { LookAt(engine::Vector3{0, 5, 0.5f}); }
};

// Frames last 1 / 90 s, so the four second fill takes 360 of them and the drain, three times as
// fast, takes 120. The frame counts stop a few frames to either side of these limits to leave room
// for rounding.
TEST_F(FillFixture, DwellClicksOnceAfterFourSecondsAndDrainsThreeTimesFaster) {
    ASSERT_NE(fill->myButton.get(), nullptr) << "found on the same object";
    world.RunFrames(355);  // 3.94 s
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(image->fillAmount(), 355.0f / 360.0f, 1e-3f);
    // Frame 362 lies just past the full mark, so the click has come, and the fill stays at 1 for
    // as long as the gaze does.
    world.RunFrames(7);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->fillAmount(), 1.0f);
    world.RunFrames(100);
    EXPECT_EQ(clicks, 1) << "a non-repeating fill clicks once";
    Away();
    world.RunFrames(117);  // 1.3 s of the 4/3 s drain
    EXPECT_GT(image->fillAmount(), 0.0f);
    // 122 frames of draining are two more than needed, and the amount must stop at exactly 0 and
    // not go below it.
    world.RunFrames(5);
    EXPECT_EQ(image->fillAmount(), 0.0f);
    LookAt(engine::Vector3{0, 0, 0.5f});
    // Enough to fill the image a second time, so the unchanged count shows that the fill as a
    // whole clicks once, not once per gaze.
    world.RunFrames(370);
    EXPECT_EQ(clicks, 1) << "once in its lifetime";
}

TEST_F(FillFixture, RepeatingFillClicksEveryFourSeconds) {
    fill->repeating = true;
    world.RunFrames(362);
    EXPECT_EQ(clicks, 1);
    // About two frames into the next round the amount is near 2 / 360, or 0.006.
    EXPECT_LT(image->fillAmount(), 0.05f) << "starts again";
    // Brings the total to 722 frames, just past the second full mark at 720.
    world.RunFrames(360);
    EXPECT_EQ(clicks, 2);
}

TEST_F(FillFixture, SelectClicksWhileTheCursorIsOverAndNoLengthFillsAtOnce) {
    world.RunFrame();
    EXPECT_TRUE(fill->cursorOverButton);
    timeline->At(Read(1), "right.trigger", 1.0f);
    world.RunFrame();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(fill->buttonClicked);
    timeline->At(Read(2), "right.trigger", 0.0f).At(Read(3), "right.trigger", 1.0f);
    // The trigger is released and pressed again while the gaze stays, yet buttonClicked holds back
    // a second click.
    world.RunFrames(2);
    EXPECT_EQ(clicks, 1);
    // Clearing the flag allows one more click. The trigger has been down since the last frame and
    // gives no new press, so the click that follows comes from the fill.
    fill->buttonClicked = false;
    fill->timeToFill = 0.0f;
    world.RunFrame();
    EXPECT_EQ(image->fillAmount(), 1.0f) << "no division by zero";
    EXPECT_EQ(clicks, 2);
    // A zero length also empties the image within a single frame.
    Away();
    world.RunFrame();
    EXPECT_EQ(image->fillAmount(), 0.0f);
    EXPECT_FALSE(fill->cursorOverButton);
}

}  // namespace
