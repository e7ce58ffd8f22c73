/*
 * Plays interface one-shots through one guarded helper and drives colour fades through one
 * coroutine, Fade, which knows its subject only as a getter and a setter. FadeTo binds that pair
 * to the blackout material and FadeTextTo to the front text. The static fades and the cut find
 * their controller through the shared _instance handle, which OnEnable fills, and do nothing while
 * it is empty.
 */
#include "shell/UIController.h"

#include "engine/runtime/Object.h"
#include "engine/runtime/Remap.h"
#include "engine/runtime/Time.h"

namespace ZELT::UI {

void UIController::OnEnable() {
    _instance.Reset(this);
    aSource.Reset(object().GetComponent<engine::AudioSource>());
}

// Only the alpha differs from darkColor, so a later fade to darkColor from here changes nothing
// but the alpha.
void UIController::OnDisable() { SetBlackout(engine::Color{darkColor.r, darkColor.g, darkColor.b, 0.0f}); }

void UIController::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    engine::AudioSource* source = aSource.get();
    if (source == nullptr || !source->object().activeInHierarchy()) return;
    source->PlayOneShot(clip);
}

void UIController::PlayHoverSound() { PlayOnce(hoverSound); }
void UIController::PlayConfirmSound() { PlayOnce(confirmSound); }
void UIController::PlayCancelSound() { PlayOnce(cancelSound); }
void UIController::PlayPromptSound() { PlayOnce(promptSound); }

void UIController::FadeToBlack(float seconds) {
    if (UIController* c = Instance()) c->FadeTo(darkColor, seconds);
}

void UIController::FadeToClear(float seconds) {
    // The target keeps darkColor's red, green and blue, so a view coming from kWhite darkens as it
    // clears: halfway it is (0.38, 0.38, 0.43) at alpha 0.5.
    if (UIController* c = Instance()) c->FadeTo(engine::Color{darkColor.r, darkColor.g, darkColor.b, 0.0f}, seconds);
}

void UIController::FadeToWhite(float seconds) {
    if (UIController* c = Instance()) c->FadeTo(kWhite, seconds);
}

void UIController::CutToBlack() {
    if (UIController* c = Instance()) c->SetBlackout(darkColor);
}

void UIController::SetBlackout(engine::Color color) {
    if (blackoutMaterial) blackoutMaterial->SetColor(color);
}

engine::Color UIController::blackoutColor() const {
    return blackoutMaterial ? blackoutMaterial->color() : engine::Color::clear();
}

engine::RoutineHandle UIController::FadeTo(engine::Color target, float seconds) {
    // The callbacks test the material at each call, so a fade without one still runs its full
    // time, reading clear and writing nothing.
    return StartRoutine(
        Fade([this] { return blackoutColor(); }, [this](engine::Color c) { SetBlackout(c); }, target, seconds));
}

engine::RoutineHandle UIController::FadeTextTo(engine::Color target, float seconds) {
    return StartRoutine(Fade([this] { return frontText ? frontText->color() : engine::Color::clear(); },
                             [this](engine::Color c) {
                                 if (frontText) frontText->SetColor(c);
                             },
                             target, seconds));
}

engine::Routine UIController::Fade(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                                   engine::Color target, float seconds) {
    // Read once when the routine starts; each step blends from this colour and not from the
    // current one, so another fade writing the same colour does not bend this one's path.
    const engine::Color start = get();
    float t = 0.0f;
    set(engine::Color::Lerp(start, target, t));
    for (;;) {
        // Waiting before the time advances leaves the start colour up for one frame. With seconds
        // = 2 and frames of 0.5 s, t goes 0.25, 0.5, 0.75 and the fourth frame ends the loop.
        co_await engine::NextFrame{};
        // A fade of no length (or a negative one) completes on the next frame.
        t = seconds > 0.0f ? t + engine::Time::unscaledDeltaTime() / seconds : 1.0f;
        // Leaving before the blend keeps an overshoot such as t = 1.02 out of Lerp; the exact
        // target is written below.
        if (t >= 1.0f) break;
        set(engine::Color::Lerp(start, target, t));
    }
    set(target);
    // A routine awaiting this fade, such as the one that moves the player, resumes only after the
    // target colour has stood for a frame.
    co_await engine::NextFrame{};
}

void UIController::SetFrontText(const std::string& text) {
    if (frontText) frontText->SetText(text);
}

std::shared_ptr<engine::ui::Sprite> UIController::GetSpriteFor(int button) {
    (void)button;
    return nullptr;
}
std::shared_ptr<engine::ui::Sprite> UIController::GetMovementSprite() { return nullptr; }
std::shared_ptr<engine::ui::Sprite> UIController::GetRecentreSprites() { return nullptr; }

void UIController::RemapReferences(const engine::RemapTable& table) {
    table.Remap(frontText);
    table.Remap(aSource);
}

}  // namespace ZELT::UI
