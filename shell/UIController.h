// The interface controller: the shared player of interface sounds and the full-screen fader,
// which darkens the view through the colour of a blackout material on a view-filling surface.
//
// Fades run as routines on the live controller, on unscaled time (they go on while the game is
// paused): the colour goes from where it stands to the target over the given seconds, is set to
// the target exactly on the first frame the fade is complete, and the routine ends one frame
// later. A new fade does not stop a running one; both set the colour every frame, so the one
// that ends last decides. A fade of 0 seconds or less reaches its target on the frame after it
// starts.
//
// Instance() is the controller enabled last; it reads empty once that component is gone. When
// the controller is disabled the view is cleared (the blackout colour becomes darkColor with
// alpha 0).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace ZELT::UI {

class UIController : public engine::Component {
public:
    static constexpr engine::Color darkColor{0.06f, 0.06f, 0.06f, 1.0f};
    static constexpr engine::Color kWhite{0.7f, 0.7f, 0.8f, 1.0f};

    // Set by the scene builder.
    std::shared_ptr<engine::Material> blackoutMaterial;
    std::shared_ptr<engine::AudioClip> confirmSound;
    std::shared_ptr<engine::AudioClip> cancelSound;
    std::shared_ptr<engine::AudioClip> hoverSound;
    std::shared_ptr<engine::AudioClip> promptSound;
    engine::Handle<engine::ui::Text> frontText;
    // The audio source on the controller's own object, fetched when it is enabled.
    engine::Handle<engine::AudioSource> aSource;

    static UIController* Instance() { return _instance.get(); }

    // One-shots on aSource, only while it exists and its object is active in the hierarchy.
    void PlayHoverSound();
    void PlayConfirmSound();
    void PlayCancelSound();
    void PlayPromptSound();

    // Fades on the live controller; nothing without one.
    static void FadeToBlack(float seconds);
    static void FadeToClear(float seconds);
    static void FadeToWhite(float seconds);
    // The blackout colour becomes darkColor at once.
    static void CutToBlack();

    // The fade routine on the blackout material's colour.
    engine::RoutineHandle FadeTo(engine::Color target, float seconds);
    // The same routine on the front text's colour.
    engine::RoutineHandle FadeTextTo(engine::Color target, float seconds);
    void SetFrontText(const std::string& text);

    // The blackout material's colour (clear when there is no material).
    engine::Color blackoutColor() const;

    // No pictures are shown for buttons, movement or recentring.
    static std::shared_ptr<engine::ui::Sprite> GetSpriteFor(int button);
    static std::shared_ptr<engine::ui::Sprite> GetMovementSprite();
    static std::shared_ptr<engine::ui::Sprite> GetRecentreSprites();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const engine::RemapTable& table) override;

private:
    void PlayOnce(const std::shared_ptr<engine::AudioClip>& clip);
    void SetBlackout(engine::Color color);
    engine::Routine Fade(std::function<engine::Color()> get, std::function<void(engine::Color)> set,
                         engine::Color target, float seconds);

    inline static engine::Handle<UIController> _instance;
};

}  // namespace ZELT::UI
