// The smaller components of the menu canvases: the settings screen, the menu sound player and its
// per-control hook, the launch-skip prompt, and two helpers of the main menu (the reset of items
// when the menu is disabled, and the looping credits).
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "shell/Singleton.h"
#include "shell/interaction/GazeToggle.h"
#include "shell/interaction/SceneLoader.h"

namespace VXA::UI {

// The settings screen: the subtitle toggle shows the saved setting; the music slider applies
// MusicVolume to the music source. Only the subtitle setting is saved.
class SettingsController : public engine::Component {
public:
    engine::Handle<ZELT::UI::GazeToggle> m_subtitleSetting;
    engine::Handle<engine::ui::Slider> m_musicSlider;
    engine::Handle<engine::AudioSource> m_musicSource;
    engine::Handle<engine::AudioSource> m_soundSource;
    float MusicVolume = 0.5f;
    float SoundVolume = 0.7f;

    void SetMusicVolume();
    void SetSoundVolume();
    // Saves the setting at once.
    void SetSubtitles(bool on);

    void Start() override;
    void OnEnable() override;
    // Removes its own slider listener only; others' stay.
    void OnDisable() override;

private:
    void OnMusicSliderChanged(float value);
};

// The menu sounds, played on the audio source of its own object; a new sound cuts off the one
// playing. Nothing plays without a source.
class UISoundManager : public ZELT::Singleton<UISoundManager> {
public:
    std::shared_ptr<engine::AudioClip> hoverSound;
    std::shared_ptr<engine::AudioClip> sliderSound;
    std::shared_ptr<engine::AudioClip> clickSound;

    void PlayHoverSound() { Play(hoverSound); }
    void PlayClickSound() { Play(clickSound); }
    void PlaySliderSound() { Play(sliderSound); }
    void Play(std::shared_ptr<engine::AudioClip> clip);
};

// A control's sounds: slider changes, selection (hover), pointer release (click), submit (the
// extra clip when chosen, else click).
class UISoundPlayback : public engine::Component,
                        public engine::ui::ISelectHandler,
                        public engine::ui::IPointerUpHandler,
                        public engine::ui::ISubmitHandler {
public:
    engine::Handle<engine::ui::Slider> slider;
    std::shared_ptr<engine::AudioClip> extraClip;
    bool isUsingExtraClip = false;

    void Start() override;
    void OnSelect(engine::ui::BaseEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnSubmit(engine::ui::BaseEventData& e) override;

private:
    void OnSliderChanged(float value);
};

// The launch scene's skip prompt: after a delay the prompt fades in; once shown the skip is
// allowed and the circle fills while Button1 is held (1 s fills it and freezes it full), and
// drains at the same rate when released. The subtitle prompt fades in and out later with an alpha
// of its own. Scaled time throughout.
class LaunchSkipVisualiser : public engine::Component {
public:
    static constexpr float LOAD_WAIT_TIME = 1.0f;
    static constexpr float kSubtitlePromptDelay = 5.0f;

    engine::Handle<engine::ui::Image> m_fillImage;
    engine::Handle<engine::ui::Graphic> skipButtonImage;
    engine::Handle<engine::ui::Graphic> skipButtonText;
    engine::Handle<engine::ui::Graphic> subtitleButtonImage;
    engine::Handle<engine::ui::Graphic> subtitleButtonText;
    engine::Handle<Ground::SkipLaunch> SkipLaunchRef;
    float showMessageDisplaySpeed = 1.0f;
    float showMessageDelay = 2.0f;
    float showMessageDisplayTime = 3.0f;

    float alpha = 0.0f;
    float subtitleAlpha = 0.0f;
    float circleTimer = 0.0f;
    bool circleHeld = false;
    bool loadTriggered = false;
    bool showMessage = false;

    void OnCircleDown() { circleHeld = true; }
    void OnCircleUp() { circleHeld = false; }
    void SetVisualAlphas(float value);
    void SetSubtitlePromptAlphas(float value);

    engine::ui::CanvasRenderer* canvasRenderer() const { return m_canvasRenderer.get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    engine::Routine SkipPrompt();
    engine::Routine SubtitlePrompt();
    engine::Handle<engine::ui::CanvasRenderer> m_canvasRenderer;
};

}  // namespace VXA::UI

// Activates every listed item each time it is disabled.
class MainMenuButtonResetter : public engine::Component {
public:
    std::vector<engine::Handle<engine::Object>> UIItemsToReset;
    void OnDisable() override;
};

// The credits: the content rises from the start position at scrollSpeed units per second and
// starts again once past the end height.
class CreditScrollView : public engine::Component {
public:
    float scrollSpeed = 1.0f;
    engine::Handle<engine::Transform> contentTransform;
    engine::Vector3 startPosition{};
    engine::Vector3 endPosition{};
    bool canMove = true;
    float scroll = 0.0f;

    void OnEnable() override { Reset(); }
    void OnDisable() override { Reset(); }
    void Update() override;

private:
    void Reset();
};
