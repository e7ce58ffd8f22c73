// The keyboard, for interactive use: key events handed in from outside (a terminal or window
// front end, or a test) become the keyboard's key controls and, through a mapping, controls of
// the emulated hand controllers. In a headless run nothing hands in key events, so this source
// changes nothing unless it is fed.
//
// Key events are queued and applied at the next read, in order; only the state after the last
// of them counts, so a key pressed and released between two reads is not seen. Tap() is for
// front ends that only learn that a key was typed: the key is down for one read.
//
// Each binding gives a key, a control and a value. While a key is held the control takes the
// sum of the values of its held keys, kept within the control's range (opposite keys cancel);
// when none is held, 0. A mapped control is written only when that result changes, so a
// timeline may drive the same control while the keys are left alone.
//
// Default bindings (DefaultBindings()):
//   w / s, a / d          left.stick.y +1 / -1, left.stick.x -1 / +1
//   up / down, left / right  right.stick.y +1 / -1, right.stick.x -1 / +1
//   space                 right.trigger 1          left shift   left.trigger 1
//   j / k                 right.one / right.two    u / i        left.one / left.two
//   g                     right.grip 1             f            left.grip 1
//   m                     left.start (menu)
//   z                     left.stick.click         c            right.stick.click
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/input/DeviceState.h"

namespace engine {

class KeyboardSource : public InputSource {
public:
    struct Binding {
        KeyCode key;
        ControlId control;
        float value;
    };

    // With DefaultBindings().
    KeyboardSource();
    explicit KeyboardSource(std::vector<Binding> bindings);

    static std::vector<Binding> DefaultBindings();
    // Bindings by names: {"space", "right.trigger", 1}. Throws std::invalid_argument for an
    // unknown key or control.
    static Binding Bind(std::string_view key, std::string_view control, float value);

    const std::vector<Binding>& bindings() const { return bindings_; }
    // Throws std::invalid_argument for a binding to a key control or to a tracking or presence
    // control, or for a value that does not suit the control (CheckControlValue).
    void SetBindings(std::vector<Binding> bindings);

    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down at the next read, up at the read after.
    void Tap(KeyCode key);
    // By key name (KeyName); false, with nothing queued, for an unknown name.
    bool KeyDown(std::string_view key);
    bool KeyUp(std::string_view key);
    bool Tap(std::string_view key);

    // Keys held after the events applied so far.
    bool IsHeld(KeyCode key) const;

    void Feed(DeviceState& state, double clock) override;

private:
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    static void Check(const Binding& binding);

    std::vector<Binding> bindings_;
    std::vector<KeyEvent> queue_;
    std::vector<KeyCode> tapped_;      // tapped since the last read
    std::vector<KeyCode> releaseNow_;  // tapped before the last read: up at the next
    std::vector<KeyCode> held_;
    // What each mapped control was last written as.
    std::map<ControlId, float> written_;
};

}  // namespace engine
