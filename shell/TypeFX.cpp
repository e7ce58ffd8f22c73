/*
 * Types out an intro card's lines over time, with clicks, pulsing colour and delayed music. Init
 * stores the lines, counts their characters and starts ShowTextRoutine. That routine turns elapsed
 * time into a character count, has GenString build the visible text and passes it to the display
 * through ShowText.
 */
#include "shell/TypeFX.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Object.h"
#include "engine/runtime/Time.h"
#include "shell/AmbientAudioManager.h"

namespace VXA::UI {

namespace {

// UTF-8 bytes after the first of a character have the form 10xxxxxx; counting the others counts
// characters.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Characters of a UTF-8 text.
int CharacterCount(const std::string& s) {
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}

// Bytes of the first `count` characters.
size_t PrefixBytes(const std::string& s, int count) {
    // Stops at the first byte of the character after the last one wanted, so no character is cut:
    // two characters of "aéb" take 3 bytes.
    size_t i = 0;
    for (int taken = 0; i < s.size(); ++i) {
        if (!IsContinuation(s[i])) {
            if (taken == count) break;
            ++taken;
        }
    }
    return i;
}

}  // namespace

void TypeFX::RegisterIntroClipProvider(IntroClipProvider provider) { introClipProvider_ = std::move(provider); }

void TypeFX::Init(const Data::IntroCard& card) {
    if (card.image) {
        if (engine::ui::Image* picture = image.get()) {
            picture->object().SetActive(true);
            picture->SetSprite(card.image);
        }
    }
    _textlines = card._textlines;
    _lineCount = static_cast<int>(_textlines.size());
    text.clear();
    ShowText();
    _letterCount = 0;
    // Line breaks are not counted; GenString adds them without using up any of n.
    for (const auto& line : _textlines) _letterCount += CharacterCount(line);
    if (engine::AudioSource* banter = banterSource.get())
        banter->SetClip(introClipProvider_ ? introClipProvider_() : nullptr);
    StartRoutine(ShowTextRoutine(card.duration));
}

std::string TypeFX::GenString(int n) const {
    std::string out;
    int count = 0;
    bool partial = false;
    const int lines = static_cast<int>(_textlines.size());
    for (int k = 0; k < lines && !partial; ++k) {
        const std::string& line = _textlines[static_cast<size_t>(reversed ? lines - 1 - k : k)];
        const int length = CharacterCount(line);
        // The comparison is strict, so a line that exactly uses up n gets no trailing break. For
        // "ab" and "cd", n = 2 gives "ab", and n = 3 gives "ab", a break and "c".
        if (length < n - count) {
            out += line;
            count += length;
            out += '\n';
        } else {
            out.append(line, 0, PrefixBytes(line, std::max(0, n - count)));
            count = n;
            partial = true;
        }
    }
    return out;
}

engine::Routine TypeFX::ShowTextRoutine(float duration) {
    // No real count equals -1, so the first pass updates the display even at 0 characters.
    int shown = -1;
    bool musicStarted = false;
    engine::Time::SetTimeScale(1.0f);
    float timer = 0.0f;
    const float revealTime = duration - staticTime;
    while (timer < duration) {
        if (timer > kMusicDelay && !musicStarted) {
            engine::AudioSource* banter = banterSource.get();
            if (banter != nullptr && banter->clip())
                ZELT::Audio::AmbientAudioManager::PlayNewMusic(banter->clip(), kMusicFadeTime);
            // Set even when there was no clip, so the music is tried only once.
            musicStarted = true;
        }
        // With no time to reveal in (a duration at or below staticTime) the whole text shows at once.
        float exact = revealTime > 0.0f ? timer / revealTime * static_cast<float>(_letterCount)
                                        : static_cast<float>(_letterCount);
        exact = std::clamp(exact, 0.0f, static_cast<float>(_letterCount));
        const int n = static_cast<int>(std::nearbyint(exact));  // halves to the even neighbour
        // Text and click follow changes of the count, so several characters revealed in one frame
        // share one click, and a trailing space makes none.
        if (n != shown) {
            shown = n;
            text = GenString(n);
            ShowText();
            if (!text.empty() && text.back() != ' ') {
                if (engine::AudioSource* click = clickSource.get()) {
                    click->SetPitch(engine::Random::Range(0.6f, 0.65f));
                    click->Play();
                }
            }
        }
        if (!displayAllTextAtOnce) {
            ApplyColor(timer);
            co_await engine::NextFrame{};
            timer += engine::Time::deltaTime();
        } else {
            // This branch does not yield while frame time is positive, so the loop runs through
            // the whole duration within one frame.
            const float dt = engine::Time::deltaTime();
            timer += dt;
            // A frame without scaled time (started while paused) cannot move the reveal on.
            if (dt <= 0.0f) co_await engine::NextFrame{};
        }
    }
    co_await engine::WaitSeconds{staticTime};
}

engine::Routine TypeFX::TextFlash(float duration) {
    for (float elapsed = 0.0f; elapsed < duration; elapsed += engine::Time::deltaTime()) {
        ApplyColor(elapsed);
        co_await engine::NextFrame{};
    }
}

void TypeFX::ShowText() {
    if (engine::ui::Text* display = titlePro.get()) display->SetText(text);
}

void TypeFX::ApplyColor(float timer) {
    // The fractional part restarts the colour curve every second: 2.25 s evaluates it at 0.25.
    const float phase = timer - std::floor(timer);
    if (engine::ui::Text* display = titlePro.get())
        display->SetColor(engine::Color::Lerp(_textColor1, _textColor2, _monitorCurve.Evaluate(phase)));
}

}  // namespace VXA::UI
