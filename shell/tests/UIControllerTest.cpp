// The interface controller (sounds, the fader and its overlapping fades), the view fade-in, the
// alpha animator, the stay-in-front panel and its base-rotation store, the material fader.
#include "shell/UIController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/DataFolders.h"
#include "engine/data/SavedSettings.h"
#include "engine/data/tests/TempFolder.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shell/FadeUpOnAwake.h"
#include "shell/MaterialFader.h"
#include "shell/PlayerReferenceHolder.h"
#include "shell/SetBaseRotationBehaviour.h"
#include "shell/SetUIAlphaOverTime.h"
#include "shell/StayInFrontOfCameraBehaviour.h"

namespace {

using engine::Color;
using ZELT::UI::UIController;

// The tolerance applies to each channel, alpha included.
void ExpectColor(Color a, Color b, float tol = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, tol);
    EXPECT_NEAR(a.g, b.g, tol);
    EXPECT_NEAR(a.b, b.b, tol);
    EXPECT_NEAR(a.a, b.a, tol);
}

// Each test gets a fresh world with one controller, one audio source and its own overlay material,
// which starts fully transparent. The statics of the controller then reach this instance.
struct UIFixture : ::testing::Test {
    engine::World world;
    engine::Object* uiObject = nullptr;
    engine::AudioSource* source = nullptr;
    UIController* ui = nullptr;
    std::shared_ptr<engine::Material> blackout = std::make_shared<engine::Material>("Unlit/Color");

    UIFixture() {
        // Engine time is global and would otherwise carry over from the test that ran before.
        engine::Time::Reset();
        uiObject = &world.CreateObject("UI");
        source = &uiObject->AddComponent<engine::AudioSource>();
        // Keeps the list of voices empty until a test plays something.
        source->SetPlayOnAwake(false);
        ui = &uiObject->AddComponent<UIController>();
        ui->blackoutMaterial = blackout;
        // The clips are long enough that none runs out while a test still counts the voices.
        ui->hoverSound = engine::AudioClip::WithLength("hover", 10.0);
        ui->confirmSound = engine::AudioClip::WithLength("confirm", 10.0);
        ui->cancelSound = engine::AudioClip::WithLength("cancel", 10.0);
        ui->promptSound = engine::AudioClip::WithLength("prompt", 10.0);
        blackout->SetColor(Color{0.06f, 0.06f, 0.06f, 0.0f});
    }
    // Several tests pause the time scale and may leave early on a failed assertion; resetting it
    // here holds in every case.
    ~UIFixture() override { engine::Time::SetTimeScale(1.0f); }
    float dt() const { return world.frameDelta(); }
};

TEST_F(UIFixture, SoundsPlayOnceOnlyWhileTheAudioObjectIsActive) {
    ui->PlayHoverSound();
    ui->PlayConfirmSound();
    ui->PlayCancelSound();
    ui->PlayPromptSound();
    ASSERT_EQ(source->voices().size(), 4u);
    EXPECT_EQ(source->voices()[0].clip, ui->hoverSound);
    EXPECT_EQ(source->voices()[3].clip, ui->promptSound);
    // Clears the four voices, so that the empty list below proves that the last call added none.
    source->Stop();
    engine::Object& parent = world.CreateObject("Rig");
    uiObject->transform().SetParent(&parent.transform());
    // The audio object itself stays switched on; being inactive through its parent is enough to
    // silence it.
    parent.SetActive(false);
    ui->PlayHoverSound();
    EXPECT_TRUE(source->voices().empty()) << "silent while the audio object is inactive";
}

// Each fade is a routine of its own that writes the same colour every frame, and starting one does
// not stop another. While two run they overwrite each other, and the colour left at the end
// belongs to the one that finishes last.
TEST_F(UIFixture, FadeRunsOnUnscaledTimeEndsExactlyAndOverlappingFadesLetTheLastEndingWin) {
    // Stays at 0 for the whole test, so all progress below must come from unscaled time.
    engine::Time::SetTimeScale(0.0f);
    const Color clear{0.06f, 0.06f, 0.06f, 0.0f};
    const int frames = 9;  // 0.1 s
    UIController::FadeToBlack(frames * dt());
    world.RunFrame();
    EXPECT_NEAR(ui->blackoutColor().a, 1.0f / frames, 1e-3f) << "paused: still fading";
    // A second, longer fade to white starts while the first runs.
    UIController::FadeToWhite(2 * frames * dt());
    // The white fade needs 18 frames and gets 20 here, while the black one ends after its 9.
    world.RunFrames(frames + 2);
    world.RunFrames(frames);
    ExpectColor(ui->blackoutColor(), UIController::kWhite);
    // The other order: the longer fade started first ends last and wins.
    blackout->SetColor(clear);
    // 18 frames against 9. The checks fall after 7 frames, when both run, after 11, when only the
    // longer is left, and after 22, when neither is.
    engine::RoutineHandle longer = ui->FadeTo(UIController::darkColor, 2 * frames * dt());
    engine::RoutineHandle shorter = ui->FadeTo(UIController::kWhite, frames * dt());
    world.RunFrames(frames - 2);
    EXPECT_TRUE(longer.IsRunning());
    EXPECT_TRUE(shorter.IsRunning());
    world.RunFrames(4);
    EXPECT_FALSE(shorter.IsRunning());
    EXPECT_TRUE(longer.IsRunning());
    world.RunFrames(frames + 2);
    EXPECT_FALSE(longer.IsRunning());
    ExpectColor(ui->blackoutColor(), UIController::darkColor);
}

TEST_F(UIFixture, FadesOfNoLengthReachTheirTargetOnTheNextFrame) {
    for (float seconds : {0.0f, -1.0f}) {
        blackout->SetColor(Color{0.06f, 0.06f, 0.06f, 0.0f});
        engine::RoutineHandle h = ui->FadeTo(UIController::darkColor, seconds);
        // Even a fade with no length changes nothing in the call itself; the target colour comes
        // with the next frame.
        EXPECT_EQ(ui->blackoutColor().a, 0.0f) << seconds;
        world.RunFrame();
        EXPECT_EQ(ui->blackoutColor().a, 1.0f) << seconds;
        // The routine may need one more frame after reaching its target before it counts as ended.
        world.RunFrame();
        EXPECT_FALSE(h.IsRunning()) << "a negative fade ends too: " << seconds;
    }
    UIController::CutToBlack();
    ExpectColor(ui->blackoutColor(), UIController::darkColor);
}

TEST_F(UIFixture, FrontTextFadesAndTakesItsText) {
    auto& text = world.CreateObject("Front").AddComponent<engine::ui::Text>();
    ui->frontText.Reset(&text);
    ui->SetFrontText("Hello");
    EXPECT_EQ(text.text(), "Hello");
    text.SetColor(Color{1, 1, 1, 0});
    ui->FadeTextTo(Color{1, 1, 1, 1}, 2 * dt());
    // The fade lasts two frames, so the first brings half the alpha and the second the exact end
    // value.
    world.RunFrame();
    EXPECT_NEAR(text.color().a, 0.5f, 1e-3f);
    world.RunFrame();
    EXPECT_EQ(text.color().a, 1.0f);
    EXPECT_EQ(UIController::GetSpriteFor(0), nullptr);
    EXPECT_EQ(UIController::GetMovementSprite(), nullptr);
    EXPECT_EQ(UIController::GetRecentreSprites(), nullptr);
}

// Disabling resets the overlay, so a view left black does not stay black without a controller to
// clear it. The instance survives disabling and is dropped only on destruction.
TEST_F(UIFixture, DisablingClearsTheViewAndAGoneControllerIsNotTheInstance) {
    blackout->SetColor(UIController::darkColor);
    ui->SetEnabled(false);
    EXPECT_EQ(ui->blackoutColor().a, 0.0f);
    EXPECT_EQ(UIController::Instance(), ui) << "kept while disabled";
    // No frame runs before the destruction, so the controller is destroyed while this fade has yet
    // to reach its target.
    UIController::FadeToBlack(0.0f);  // starts on the disabled, still live controller
    world.DestroyImmediate(*uiObject);
    EXPECT_EQ(UIController::Instance(), nullptr);
    UIController::FadeToBlack(1.0f);  // nothing to fade, no crash
    UIController::CutToBlack();
}

TEST_F(UIFixture, FadeUpOnAwakeFadesToClearOverTwoSecondsEachTimeItIsEnabled) {
    blackout->SetColor(UIController::darkColor);
    auto& up = world.CreateObject("Intro").AddComponent<ZELT::UI::FadeUpOnAwake>();
    // 90 frames are one second, half of the two-second fade; the 92 that follow go just past its
    // end at 180.
    world.RunFrames(90);
    EXPECT_NEAR(ui->blackoutColor().a, 0.5f, 0.02f);
    world.RunFrames(92);
    EXPECT_EQ(ui->blackoutColor().a, 0.0f);
    blackout->SetColor(UIController::darkColor);
    up.SetEnabled(false);
    up.SetEnabled(true);
    // One frame is enough to show that enabling began a new fade: the alpha has already dropped
    // below 1.
    world.RunFrame();
    EXPECT_LT(ui->blackoutColor().a, 1.0f);
}

TEST_F(UIFixture, AlphaCurvePlaysOnScaledTimeEachTimeItIsEnabled) {
    engine::Object& o = world.CreateObject("Panel");
    // The curve is read when the component is enabled, so it has to be in place before the object
    // becomes active.
    o.SetActive(false);
    auto& anim = o.AddComponent<ZELT::UI::SetUIAlphaOverTime>();
    anim.alphaOverTime = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    o.SetActive(true);
    engine::ui::CanvasRenderer* r = anim.m_canvasRenderer.get();
    ASSERT_NE(r, nullptr);
    EXPECT_FLOAT_EQ(r->GetAlpha(), 0.2f);
    world.RunFrames(45);
    // The alpha lags one frame behind the elapsed time: the first of the 45 frames still shows the
    // start of the curve, so 44 steps are visible.
    EXPECT_NEAR(r->GetAlpha(), 0.2f + 0.8f * 44 * dt(), 1e-3f);
    engine::Time::SetTimeScale(0.0f);
    world.RunFrames(20);
    // One step more than before the pause: the last running frame's time shows up in the first
    // paused frame, and after that nothing is added.
    EXPECT_NEAR(r->GetAlpha(), 0.2f + 0.8f * 45 * dt(), 1e-3f) << "stands still while paused";
    engine::Time::SetTimeScale(1.0f);
    world.RunFrames(60);
    EXPECT_NEAR(r->GetAlpha(), 1.0f, 0.01f);
    // A curve whose last key is at 0: its start value, at once.
    engine::Object& flash = world.CreateObject("Flash");
    flash.SetActive(false);
    auto& once = flash.AddComponent<ZELT::UI::SetUIAlphaOverTime>();
    // With its only key at 0 the curve has no length, so the value must be set on enabling and
    // stay there.
    once.alphaOverTime = engine::AnimationCurve({engine::Keyframe(0.0f, 0.4f)});
    flash.SetActive(true);
    EXPECT_FLOAT_EQ(once.m_canvasRenderer->GetAlpha(), 0.4f);
    world.RunFrames(3);
    EXPECT_FLOAT_EQ(once.m_canvasRenderer->GetAlpha(), 0.4f);
    // An empty curve: alpha 0, and it ends.
    anim.alphaOverTime = engine::AnimationCurve();
    anim.SetEnabled(false);
    anim.SetEnabled(true);
    EXPECT_FLOAT_EQ(r->GetAlpha(), 0.0f);
}

// ---- Stay in front ----

struct FrontFixture : UIFixture {
    engine::Object* camera = nullptr;
    engine::Object* pivot = nullptr;
    engine::testing::TempFolder temp;
    FrontFixture() {
        // Settings go to a temporary folder, and the default store is reset afterwards so that it
        // does not keep values from another location.
        engine::DataFolders::SetPersistentDataPath(temp.path());
        engine::SavedSettings::ResetDefault();
        pivot = &world.CreateObject("Pivot");
        camera = &world.CreateObject("Camera", &pivot->transform());
        camera->transform().SetPosition(engine::Vector3{1, 1.5f, 0});
        auto& holder = world.CreateObject("Holder").AddComponent<ZELT::PlayerReferenceHolder>();
        holder.playerPivot.Reset(&pivot->transform());
        holder.m_camera.Reset(&camera->transform());
        // Adding the component already ran this once with empty references. Calling it again by
        // hand copies the pivot and camera that were set since.
        holder.Awake();
    }
    ~FrontFixture() override {
        // The store is dropped while the temporary folder is still the data path, and only then is
        // the path cleared.
        engine::SavedSettings::ResetDefault();
        engine::DataFolders::SetPersistentDataPath({});
    }
    void Yaw(float deg) { camera->transform().SetRotation(engine::Quaternion::Euler(0, deg, 0)); }
};

// 15 / 10 = 1.5 and 25 / 10 = 2.5 both round to 2, hence 20 for each, and -1.5 goes to -2. A step
// of 0 returns the value unchanged instead of dividing by it.
TEST_F(FrontFixture, RoundToNearestGoesToTheEvenMultipleOnAHalf) {
    using ZELT::UI::StayInFrontOfCameraBehaviour;
    const struct {
        float v, step, out;
    } rows[] = {{14, 10, 10}, {15, 10, 20}, {25, 10, 20}, {16, 10, 20}, {-15, 10, -20}, {7.3f, 0, 7.3f}};
    for (const auto& r : rows) EXPECT_FLOAT_EQ(StayInFrontOfCameraBehaviour::RoundToNearest(r.v, r.step), r.out);
}

TEST_F(FrontFixture, SnapsAFrameAfterEnableThenRatchetsItsTarget) {
    Yaw(30);
    pivot->transform().SetRotation(engine::Quaternion::Euler(0, 0, 0));
    auto& panel = world.CreateObject("Panel").AddComponent<ZELT::UI::StayInFrontOfCameraBehaviour>();
    // Following is off at first, so the position after one frame comes from the snap alone.
    panel.update = false;
    EXPECT_EQ(panel.transform().position(), engine::Vector3::zero()) << "waits a frame";
    world.RunFrame();
    // The panel stands 5 in front of the camera. At 30 degrees that is 2.5 along x and about 4.33
    // along z, added to the camera at x = 1.
    const float s = std::sin(30 * engine::Mathf::Deg2Rad) * 5, c = std::cos(30 * engine::Mathf::Deg2Rad) * 5;
    EXPECT_NEAR(panel.transform().position().x, 1 + s, 1e-4f);
    EXPECT_NEAR(panel.transform().position().z, c, 1e-4f);
    EXPECT_NEAR(panel.transform().position().y, 1.5f, 1e-4f) << "level with the camera";
    panel.update = true;
    // With 10-degree steps the target moves only past the half-way mark; with 0 it follows exactly.
    const struct {
        float ratchet, yaw, targetYaw;
    } rows[] = {{10, 34.9f, 30}, {10, 35.1f, 40}, {10, 44, 40}, {0, 34.9f, 34.9f}, {0, 12.5f, 12.5f}};
    for (const auto& row : rows) {
        panel.ratchetDegrees = row.ratchet;
        Yaw(row.yaw);
        world.RunFrame();
        // The target is checked rather than the transform, because the panel only closes part of
        // the gap each frame. 34.9 / 10 rounds to 3 and gives 30, while 35.1 gives 40.
        const float yaw = panel.desiredRot().eulerAngles().y;
        EXPECT_NEAR(yaw, row.targetYaw, 1e-3f) << row.ratchet << " " << row.yaw;
        EXPECT_NEAR(panel.desiredPos.x, 1 + std::sin(row.targetYaw * engine::Mathf::Deg2Rad) * 5, 1e-3f);
    }
}

TEST_F(FrontFixture, FollowsOnUnscaledTimeAndStoresTheBaseRotation) {
    Yaw(0);
    auto& panel = world.CreateObject("Panel").AddComponent<ZELT::UI::StayInFrontOfCameraBehaviour>();
    world.RunFrame();
    engine::Time::SetTimeScale(0.0f);
    Yaw(90);
    const engine::Vector3 before = panel.transform().position();
    world.RunFrame();
    // Each frame covers this share of the remaining way, about 0.056 at 90 frames a second: x goes
    // from 1 towards 6 and reaches about 1.28.
    const float k = dt() * 5;
    const engine::Vector3 expected = engine::Vector3::Lerp(before, engine::Vector3{6, 1.5f, 0}, k);
    EXPECT_NEAR(panel.transform().position().x, expected.x, 1e-4f) << "moves while paused";
    EXPECT_NEAR(panel.transform().position().z, expected.z, 1e-4f);
    // Besides holding the position, this leaves the desired rotation set by hand further down
    // untouched.
    panel.stayInFront = false;
    const engine::Vector3 held = panel.transform().position();
    world.RunFrame();
    EXPECT_EQ(panel.transform().position(), held);

    auto& base = world.CreateObject("Base").AddComponent<ZELT::Utility::SetBaseRotationBehaviour>();
    base.SetBaseRotation();
    EXPECT_FALSE(engine::SavedSettings::Default().HasKey("f_BaseRot")) << "no panel, nothing stored";
    base.targetFrontRotation.Reset(&panel);
    // The yaw of -90 is read back as 270 and stored with its sign turned, so the saved value is
    // -270 and not 90.
    panel.SetDesiredRot(engine::Quaternion::Euler(0, -90, 0));
    base.SetBaseRotation();
    EXPECT_NEAR(engine::SavedSettings::Default().GetFloat("f_BaseRot"), -270.0f, 1e-3f) << "yaw taken in 0..360";
}

// ---- Material fader ----

struct FaderFixture : UIFixture {
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("Standard");
    engine::MeshRenderer* renderer = nullptr;
    MaterialFader* fader = nullptr;
    FaderFixture() {
        engine::Object& card = world.CreateObject("Score Card");
        renderer = &card.AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(shared);
        fader = &card.AddComponent<MaterialFader>();
    }
    float Alpha() const { return shared->color().a; }
};

// A fade request is dropped while another fade runs. The first call below would turn the renderer
// on and end at alpha 1, so the hidden card after 140 frames shows that it had no effect.
TEST_F(FaderFixture, StartsHiddenFadingOutThenFadesInOnlyWhenIdle) {
    world.RunFrame();
    EXPECT_FALSE(renderer->enabled()) << "the object starts hidden";
    EXPECT_TRUE(fader->fading());
    EXPECT_EQ(fader->material(), shared);
    fader->FadeMaterial(0.5f, 1.0f);  // ignored: the start fade runs
    world.RunFrames(140);
    EXPECT_FALSE(fader->fading());
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(renderer->enabled());
    fader->FadeMaterial(0.5f, 1.0f);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_EQ(Alpha(), 0.0f) << "from 0 for a target other than 0";
    world.RunFrames(22);
    // 22 frames at 90 a second are 0.244 s, or 0.489 of the half-second fade.
    EXPECT_NEAR(Alpha(), 22 * dt() / 0.5f, 1e-3f);
    world.RunFrames(30);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(renderer->enabled()) << "kept on for target 1";
}

TEST_F(FaderFixture, CountsUnscaledTimeUnlessTheTimeScaleIsOneAndFinishesAtOnceWithoutALength) {
    // Lets the start fade finish first; a request made during it would be ignored.
    world.RunFrames(140);
    engine::Time::SetTimeScale(0.0f);
    fader->FadeMaterial(0.5f, 0.0f);
    EXPECT_EQ(Alpha(), 1.0f) << "from 1 for target 0";
    world.RunFrames(22);
    EXPECT_NEAR(Alpha(), 1.0f - 22 * dt() / 0.5f, 1e-3f) << "paused: unscaled time";
    world.RunFrames(30);
    EXPECT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(renderer->enabled());
    // A length of zero or less is finished inside the call, with no frame needed. That also lets
    // the next request through, as no fade is left running.
    for (float t : {0.0f, -2.0f}) {
        fader->FadeMaterial(t, 1.0f);
        EXPECT_FALSE(fader->fading()) << t;
        EXPECT_EQ(Alpha(), 1.0f);
        EXPECT_TRUE(renderer->enabled());
        // The end alpha is rounded to 0 or 1, so 0.4 becomes 0 and the renderer is switched off as
        // for a full fade-out.
        fader->FadeMaterial(t, 0.4f);
        EXPECT_EQ(Alpha(), 0.0f) << "rounded at the end";
        EXPECT_FALSE(renderer->enabled());
    }
}

}  // namespace
