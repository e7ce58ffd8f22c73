// The typewriter reveal of an intro card on the loading scene's card display: the card's lines
// appear letter by letter with a typing click, the text flickers between two colours, the card's
// picture shows and, after the first second, the intro music of the current logical scene starts
// on the music channel.
//
// The intro clip comes from the product scene loader, which lives above this library and
// registers a provider (RegisterIntroClipProvider); without one there is no music.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/runtime/Component.h"
#include "engine/runtime/Handle.h"
#include "engine/runtime/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/IntroCard.h"

namespace VXA::UI {

class TypeFX : public engine::Component {
public:
    // The clip of the current logical scene, or none.
    using IntroClipProvider = std::function<std::shared_ptr<engine::AudioClip>()>;
    // Seconds after which the card's music starts, and its fade-in.
    static constexpr float kMusicDelay = 1.0f;
    static constexpr float kMusicFadeTime = 3.0f;

    // Set by the scene builder: the text and picture displays, and the sources of the click and
    // of the card's music.
    engine::Handle<engine::ui::Text> titlePro;
    engine::Handle<engine::ui::Image> image;
    bool reversed = false;
    bool displayAllTextAtOnce = false;
    engine::Handle<engine::AudioSource> clickSource;
    engine::Handle<engine::AudioSource> banterSource;
    engine::AnimationCurve _monitorCurve;
    engine::Color _textColor1{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color _textColor2{1.0f, 1.0f, 1.0f, 1.0f};
    // Seconds the finished text stays, at the end of the reveal and again after it.
    float staticTime = 4.0f;

    std::vector<std::string> _textlines;
    // The text last shown.
    std::string text;
    // Letters (characters, not bytes) of all lines, and the number of lines.
    int _letterCount = 0;
    int _lineCount = 0;

    TypeFX() = default;
    TypeFX(const TypeFX&) = delete;

    static void RegisterIntroClipProvider(IntroClipProvider provider);

    // Shows the picture, copies the lines, takes the intro clip and starts the reveal.
    void Init(const Data::IntroCard& card);
    // The text with n letters revealed, lines walked from the last when reversed. A line is
    // followed by "\n" only once a letter beyond it shows.
    std::string GenString(int n) const;
    // The reveal over `duration` scaled seconds, then staticTime more.
    engine::Routine ShowTextRoutine(float duration);
    // Flicker only, for `duration` scaled seconds.
    engine::Routine TextFlash(float duration);

private:
    void ShowText();
    void ApplyColor(float timer);

    inline static IntroClipProvider introClipProvider_;
};

}  // namespace VXA::UI
