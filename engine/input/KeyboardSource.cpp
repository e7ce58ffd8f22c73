/*
 * Turns queued key events into control values. KeyDown, KeyUp and Tap only add to queues; Feed
 * does the work at each read. It first updates held_ from the queued events and writes the key
 * controls, then totals the bindings of the held keys and writes the mapped controls whose result
 * changed. Bindings enter through SetBindings, which checks them all, so Feed uses them without
 * further tests.
 */
#include "engine/input/KeyboardSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {

namespace {

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// Applied to the finished sum: two keys bound at 1 to the same trigger add up to 2 and give 1.
// Kinds not listed here pass through without limits.
float ClampToKind(ControlKind kind, float value) {
    switch (kind) {
        case ControlKind::Button:
        case ControlKind::Unit: return std::clamp(value, 0.0f, 1.0f);
        case ControlKind::Signed: return std::clamp(value, -1.0f, 1.0f);
        default: return value;
    }
}

}  // namespace

KeyboardSource::KeyboardSource() : KeyboardSource(DefaultBindings()) {}

// Goes through SetBindings so that bindings given at construction get the same checks as later
// ones.
KeyboardSource::KeyboardSource(std::vector<Binding> bindings) { SetBindings(std::move(bindings)); }

// Only resolves the two names. Whether the value suits the control is tested when the binding
// reaches SetBindings.
KeyboardSource::Binding KeyboardSource::Bind(std::string_view key, std::string_view control, float value) {
    const auto k = KeyFromName(key);
    if (!k) throw std::invalid_argument("there is no key named \"" + std::string(key) + "\"");
    const auto c = FindControl(control);
    if (!c) throw std::invalid_argument("there is no input control named \"" + std::string(control) + "\"");
    return Binding{*k, *c, value};
}

std::vector<KeyboardSource::Binding> KeyboardSource::DefaultBindings() {
    return {
        Bind("w", "left.stick.y", 1.0f),      Bind("s", "left.stick.y", -1.0f),
        Bind("a", "left.stick.x", -1.0f),     Bind("d", "left.stick.x", 1.0f),
        Bind("up", "right.stick.y", 1.0f),    Bind("down", "right.stick.y", -1.0f),
        Bind("left", "right.stick.x", -1.0f), Bind("right", "right.stick.x", 1.0f),
        Bind("space", "right.trigger", 1.0f), Bind("left shift", "left.trigger", 1.0f),
        Bind("j", "right.one", 1.0f),         Bind("k", "right.two", 1.0f),
        Bind("u", "left.one", 1.0f),          Bind("i", "left.two", 1.0f),
        Bind("g", "right.grip", 1.0f),        Bind("f", "left.grip", 1.0f),
        Bind("m", "left.start", 1.0f),        Bind("z", "left.stick.click", 1.0f),
        Bind("c", "right.stick.click", 1.0f),
    };
}

void KeyboardSource::Check(const Binding& binding) {
    if (binding.key == KeyCode::None || static_cast<std::size_t>(binding.key) > kKeyCount) {
        throw std::invalid_argument("a key binding needs a key");
    }
    const ControlInfo& info = ControlInfoOf(binding.control);
    // Searching from position 0 makes this a prefix test. Feed writes the key controls from held_,
    // and a mapped sum written to one of them afterwards would overwrite that state.
    if (info.name.rfind("key.", 0) == 0) {
        throw std::invalid_argument("a key cannot be bound to another key (" + info.name + ")");
    }
    if (info.kind == ControlKind::Tracking || info.kind == ControlKind::Presence) {
        throw std::invalid_argument("a key cannot be bound to " + info.name);
    }
    const std::string problem = CheckControlValue(binding.control, binding.value);
    if (!problem.empty()) throw std::invalid_argument("key binding: " + problem);
}

void KeyboardSource::SetBindings(std::vector<Binding> bindings) {
    // All bindings are checked before any is stored, so a throw leaves the old mapping in force.
    for (const Binding& b : bindings) Check(b);
    bindings_ = std::move(bindings);
    // The remembered values belong to the old mapping, so under the new one each control counts as
    // not yet written.
    written_.clear();
}

void KeyboardSource::KeyDown(KeyCode key) { queue_.push_back({key, true}); }
void KeyboardSource::KeyUp(KeyCode key) { queue_.push_back({key, false}); }

// The release is not queued here, because it would cancel the press within the same read. It waits
// in tapped_, moves to releaseNow_ at the next Feed and becomes an up event at the one after.
void KeyboardSource::Tap(KeyCode key) {
    queue_.push_back({key, true});
    tapped_.push_back(key);
}

bool KeyboardSource::KeyDown(std::string_view key) {
    const auto k = KeyFromName(key);
    if (k) KeyDown(*k);
    return k.has_value();
}

bool KeyboardSource::KeyUp(std::string_view key) {
    const auto k = KeyFromName(key);
    if (k) KeyUp(*k);
    return k.has_value();
}

bool KeyboardSource::Tap(std::string_view key) {
    const auto k = KeyFromName(key);
    if (k) Tap(*k);
    return k.has_value();
}

bool KeyboardSource::IsHeld(KeyCode key) const { return Contains(held_, key); }

void KeyboardSource::Feed(DeviceState& state, double clock) {
    (void)clock;
    // Keys tapped before the previous read go up first, then this read's events apply.
    std::vector<KeyEvent> events;
    // Releases go ahead of the new events so that a key tapped again before this read ends up
    // down: up, then down. In the other order the second tap would be lost.
    for (KeyCode key : releaseNow_) events.push_back({key, false});
    releaseNow_ = std::move(tapped_);
    // A moved-from vector has unspecified contents, so it is emptied explicitly before new taps
    // are added.
    tapped_.clear();
    events.insert(events.end(), queue_.begin(), queue_.end());
    queue_.clear();
    // The mapped controls follow the held keys only, so without events nothing changes.
    if (events.empty()) return;

    std::vector<KeyCode> changed;
    for (const KeyEvent& e : events) {
        // The KeyCode overloads queue whatever they are given, so codes that name no key are
        // dropped here, before KeyControl sees them.
        if (e.key == KeyCode::None || static_cast<std::size_t>(e.key) > kKeyCount) continue;
        const bool was = Contains(held_, e.key);
        // A key is stored at most once, so repeated down events need only one up event to release
        // it.
        if (e.down && !was) held_.push_back(e.key);
        if (!e.down && was) std::erase(held_, e.key);
        changed.push_back(e.key);
    }
    // Runs after all events have been applied, so a key that went down and up within this read is
    // written as 0, and a key listed twice gets the same final value twice.
    for (KeyCode key : changed) state.Set(KeyControl(key), IsHeld(key) ? 1.0f : 0.0f);

    // Mapped controls: the sum of the held keys' values, written when it changes.
    std::map<ControlId, float> sums;
    for (const Binding& b : bindings_) {
        // The entry is created even when the key is up, so a control whose keys have all been
        // released still appears below with sum 0 and is written back to 0.
        float& sum = sums[b.control];
        if (IsHeld(b.key)) sum += b.value;
    }
    for (auto& [control, sum] : sums) {
        const float value = ClampToKind(ControlInfoOf(control).kind, sum);
        const auto it = written_.find(control);
        if (it == written_.end()) {
            // Nothing written yet: leave the control alone until a key moves it.
            if (value != 0.0f) state.Set(control, value);
            // Zero is remembered too, although it was not written. Holding a key bound at 1 then
            // stores 1, and releasing it gives 0, which differs and is written.
            written_[control] = value;
        } else if (it->second != value) {
            state.Set(control, value);
            it->second = value;
        }
    }
}

}  // namespace engine
