/*
 * Holds small menu behaviours: settings that act on audio sources and global settings, interface
 * sounds sent through the shared UISoundManager, the launch prompts, and scrolling credits. They
 * work largely on their own. The most involved is LaunchSkipVisualiser, where two routines fade
 * the prompts while Update measures how long the button is held; SkipPrompt sets showMessage,
 * which lets Update begin.
 */
#include "shell/interaction/MenuWidgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/runtime/Time.h"
#include "input/S_InputManager.h"
#include "shell/GlobalSettings.h"

namespace VXA::UI {

using ZELT::Input::S_InputManager;

void SettingsController::Start() {
    // Option 1 stands for subtitles on and option 0 for off.
    if (auto* toggle = m_subtitleSetting.get()) toggle->SetOptionInitial(Data::GlobalSettings::ShowSubtitles() ? 1 : 0);
}

void SettingsController::OnEnable() {
    // Paired with the removal in OnDisable, so enabling the object again does not leave the
    // listener registered twice.
    if (auto* slider = m_musicSlider.get())
        slider->onValueChanged.AddListener(this, &SettingsController::OnMusicSliderChanged);
}

void SettingsController::OnDisable() {
    if (auto* slider = m_musicSlider.get())
        slider->onValueChanged.RemoveListener(this, &SettingsController::OnMusicSliderChanged);
}

// The slider's value is not used here; SetMusicVolume applies MusicVolume, which has to be up to
// date by then.
void SettingsController::OnMusicSliderChanged(float) { SetMusicVolume(); }

void SettingsController::SetMusicVolume() {
    if (auto* source = m_musicSource.get()) source->SetVolume(MusicVolume);
}

void SettingsController::SetSoundVolume() {
    if (auto* source = m_soundSource.get()) source->SetVolume(SoundVolume);
}

void SettingsController::SetSubtitles(bool on) { Data::GlobalSettings::SetShowSubtitles(on); }

void UISoundManager::Play(std::shared_ptr<engine::AudioClip> clip) {
    auto* source = object().GetComponent<engine::AudioSource>();
    if (source == nullptr) return;
    source->SetClip(std::move(clip));
    source->Play();
}

void UISoundPlayback::Start() {
    if (auto* s = slider.get()) s->onValueChanged.AddListener(this, &UISoundPlayback::OnSliderChanged);
}

void UISoundPlayback::OnSliderChanged(float) {
    if (auto* sounds = UISoundManager::Instance()) sounds->PlaySliderSound();
}

void UISoundPlayback::OnSelect(engine::ui::BaseEventData&) {
    if (auto* sounds = UISoundManager::Instance()) sounds->PlayHoverSound();
}

void UISoundPlayback::OnPointerUp(engine::ui::PointerEventData&) {
    if (auto* sounds = UISoundManager::Instance()) sounds->PlayClickSound();
}

void UISoundPlayback::OnSubmit(engine::ui::BaseEventData&) {
    auto* sounds = UISoundManager::Instance();
    if (sounds == nullptr) return;
    // The extra clip replaces the sound of a submit only; a pointer release still plays the click.
    if (isUsingExtraClip)
        sounds->Play(extraClip);
    else
        sounds->PlayClickSound();
}

namespace {

// Applied only when both graphics of the prompt are set; each keeps its colour.
void ApplyAlpha(engine::ui::Graphic* image, engine::ui::Graphic* text, float value) {
    if (image == nullptr || text == nullptr) return;
    for (engine::ui::Graphic* g : {image, text}) {
        engine::Color c = g->color();
        c.a = value;
        g->SetColor(c);
    }
}

}  // namespace

void LaunchSkipVisualiser::SetVisualAlphas(float value) {
    ApplyAlpha(skipButtonImage.get(), skipButtonText.get(), value);
}

void LaunchSkipVisualiser::SetSubtitlePromptAlphas(float value) {
    ApplyAlpha(subtitleButtonImage.get(), subtitleButtonText.get(), value);
}

void LaunchSkipVisualiser::Start() {
    showMessage = false;
    SetVisualAlphas(alpha);
    SetSubtitlePromptAlphas(0.0f);
    // The two prompts run side by side, each with its own delay and alpha.
    StartRoutine(SkipPrompt());
    StartRoutine(SubtitlePrompt());
}

void LaunchSkipVisualiser::OnEnable() {
    m_canvasRenderer = object().GetComponent<engine::ui::CanvasRenderer>();
    S_InputManager::TryRegisterAction(InputButtonType::Button1, InputPressType::Down, this,
                                      &LaunchSkipVisualiser::OnCircleDown, true);
    S_InputManager::TryRegisterAction(InputButtonType::Button1, InputPressType::Up, this,
                                      &LaunchSkipVisualiser::OnCircleUp, true);
    // Hold time gathered before the object was last disabled does not count towards a new hold.
    circleTimer = 0.0f;
    if (auto* fill = m_fillImage.get()) fill->SetFillAmount(0.0f);
}

void LaunchSkipVisualiser::OnDisable() {
    // Undoes both registrations of OnEnable through the false argument; with no input manager left
    // there is nothing to undo.
    if (S_InputManager* hub = S_InputManager::Instance()) {
        hub->RegisterAction(InputButtonType::Button1, InputPressType::Down, this, &LaunchSkipVisualiser::OnCircleDown,
                            false);
        hub->RegisterAction(InputButtonType::Button1, InputPressType::Up, this, &LaunchSkipVisualiser::OnCircleUp,
                            false);
    }
}

void LaunchSkipVisualiser::Update() {
    // Until SkipPrompt has faded the prompt in, holding the button gathers no time.
    if (!showMessage) return;
    // The alpha runs from 0 to 1 and back, one pulse every two seconds: time 1.25 gives 0.75.
    if (auto* renderer = m_canvasRenderer.get())
        renderer->SetAlpha(engine::Mathf::PingPong(engine::Time::time(), 1.0f));
    // After the trigger the timer and the fill stay as they are, while the pulse above goes on.
    if (loadTriggered) return;
    const float dt = engine::Time::deltaTime();
    if (circleHeld) {
        circleTimer += dt;
        if (circleTimer > LOAD_WAIT_TIME) loadTriggered = true;
    } else {
        // Letting go drains the timer at the speed it filled instead of clearing it: 0.6 s held
        // and 0.2 s released leaves 0.4. The lower clamp stops it at 0.
        circleTimer = std::clamp(circleTimer - dt, 0.0f, 1.0f);
    }
    if (auto* fill = m_fillImage.get()) fill->SetFillAmount(std::clamp(circleTimer, 0.0f, 1.0f));
}

engine::Routine LaunchSkipVisualiser::SkipPrompt() {
    co_await engine::WaitSeconds{showMessageDelay};
    // The fade ends only if showMessageDisplaySpeed is positive. It uses scaled time, so it stands
    // still while the time scale is 0.
    while (alpha < 1.0f) {
        SetVisualAlphas(alpha);
        alpha += showMessageDisplaySpeed * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Skipping is allowed from here on, once the fade-in is over, so nobody can skip before the
    // prompt has appeared.
    showMessage = true;
    if (auto* skip = SkipLaunchRef.get()) skip->AreWeAllowedToSkip = true;
    co_await engine::WaitSeconds{showMessageDisplayTime};
    while (alpha >= 0.0f) {
        SetVisualAlphas(alpha);
        alpha -= showMessageDisplaySpeed * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The last alpha drawn may still be a little above 0, so the text's object is switched off to
    // hide the rest.
    if (auto* text = skipButtonText.get()) text->object().SetActive(false);
}

// Follows the same course as SkipPrompt on subtitleAlpha, but permits nothing and leaves
// showMessage alone.
engine::Routine LaunchSkipVisualiser::SubtitlePrompt() {
    co_await engine::WaitSeconds{kSubtitlePromptDelay};
    while (subtitleAlpha < 1.0f) {
        SetSubtitlePromptAlphas(subtitleAlpha);
        subtitleAlpha += showMessageDisplaySpeed * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{showMessageDisplayTime};
    while (subtitleAlpha >= 0.0f) {
        SetSubtitlePromptAlphas(subtitleAlpha);
        subtitleAlpha -= showMessageDisplaySpeed * engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
}

}  // namespace VXA::UI

// Switches the listed items back on when this object is disabled, so any that were hidden
// meanwhile are active again the next time it is shown.
void MainMenuButtonResetter::OnDisable() {
    for (auto& item : UIItemsToReset)
        if (engine::Object* o = item.get()) o->SetActive(true);
}

// Position and scroll go back together: Update writes y from scroll, so an old scroll value would
// throw the content straight back to the end.
void CreditScrollView::Reset() {
    if (engine::Transform* content = contentTransform.get()) content->SetLocalPosition(startPosition);
    scroll = 0.0f;
}

void CreditScrollView::Update() {
    engine::Transform* content = contentTransform.get();
    if (content == nullptr) return;
    const float y = content->localPosition().y;
    // Tests the position left by an earlier frame, even while canMove is false. A reset uses up
    // the frame, and scrolling goes on in the next one.
    if (y > endPosition.y) {
        Reset();
        return;
    }
    if (canMove) {
        // scroll is the absolute y, not an offset from startPosition: at speed 20 a frame of 0.05
        // s raises it by 1.
        scroll += engine::Time::deltaTime() * scrollSpeed;
        content->SetLocalPosition(engine::Vector3{0.0f, scroll, 0.0f});
    }
}
