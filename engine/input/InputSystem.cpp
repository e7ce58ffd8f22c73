/*
 * Runs the per-frame read and answers input queries from its results. Read saves the current state
 * as the previous one, lets the sources change the current one, then recomputes the named axes and
 * raises the XR and headset notifications. Key and mouse queries compare the two states directly,
 * while named axes are looked up in results that UpdateAxes prepared. Several bindings may share
 * an axis name, and their results merge into one state. SetAxes builds the tables that link
 * bindings, controls and names.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Time.h"
#include "engine/runtime/World.h"

namespace engine {

namespace {

InputSystem*& CurrentSystem() {
    static InputSystem* current = nullptr;
    return current;
}

// Landing on the target when it is within reach prevents overshoot and jitter around it.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Rescales what lies beyond the dead zone so the output starts at 0 at its edge and still reaches
// 1. With dead 0.2, an input of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5, and -0.6 gives -0.5.
float DeadZone(float value, float dead) {
    const float magnitude = std::fabs(value);
    if (magnitude < dead) return 0.0f;
    if (dead <= 0.0f) return value;
    // Must come before the division, whose divisor would be zero at a dead zone of 1.
    if (dead >= 1.0f) return 0.0f;
    const float scaled = (magnitude - dead) / (1.0f - dead);
    return value < 0.0f ? -scaled : scaled;
}

// Resolves a control name once, at setup, so the per-read update works with ids. An empty name
// means the slot is unused and gives -1, which callers test with >= 0.
int ControlIndex(const std::string& name, const std::string& axis, const char* role, bool button) {
    if (name.empty()) return -1;
    const auto id = FindControl(name);
    if (!id) {
        throw std::invalid_argument("input axis \"" + axis + "\": there is no control named \"" + name + "\"");
    }
    if (button) {
        const ControlKind kind = ControlInfoOf(*id).kind;
        if (kind != ControlKind::Button && kind != ControlKind::Unit) {
            throw std::invalid_argument("input axis \"" + axis + "\": the " + role + " control " + name +
                                        " is not a button or trigger");
        }
    }
    return *id;
}

}  // namespace

InputSystem::InputSystem(World& world) : world_(&world), headset_(*this), xr_(*this) {
    // The axis tables are in place before the service is registered, so the first read finds them
    // ready.
    SetAxes(DefaultAxisBindings());
    service_ = world_->AddService(
        LoopPhase::FrameStart, [this] { Read(); }, kReadOrder);
    previousCurrent_ = CurrentSystem();
    CurrentSystem() = this;
}

InputSystem::~InputSystem() {
    world_->RemoveService(service_);
    if (CurrentSystem() == this) CurrentSystem() = previousCurrent_;
}

InputSystem& InputSystem::Current() {
    if (CurrentSystem() == nullptr) throw std::logic_error("no InputSystem exists");
    return *CurrentSystem();
}

InputSystem* InputSystem::CurrentOrNull() { return CurrentSystem(); }

// ---- Sources ----------------------------------------------------------------------------------

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    if (!source) return;
    // Sources are compared by object identity. A source already in the list keeps its position and
    // its clock origin.
    for (const Source& s : sources_) {
        if (s.source == source) return;
    }
    sources_.push_back(Source{std::move(source)});
}

bool InputSystem::RemoveSource(const InputSource& source) {
    const auto before = sources_.size();
    std::erase_if(sources_, [&](const Source& s) { return s.source.get() == &source; });
    return sources_.size() != before;
}

// ---- Named axes -------------------------------------------------------------------------------

void InputSystem::SetAxes(std::vector<AxisBinding> bindings) {
    // Everything is checked and built in locals first; the members are replaced only after the
    // last binding has passed, which is what keeps the old settings on a throw.
    std::vector<BindingRuntime> runtime;
    runtime.reserve(bindings.size());
    for (const AxisBinding& b : bindings) {
        if (b.name.empty()) throw std::invalid_argument("an input axis needs a name");
        BindingRuntime r;
        r.positive = ControlIndex(b.positive, b.name, "positive", true);
        r.negative = ControlIndex(b.negative, b.name, "negative", true);
        r.analog = ControlIndex(b.analog, b.name, "analog", false);
        if (r.analog >= 0 && (r.positive >= 0 || r.negative >= 0)) {
            throw std::invalid_argument("input axis \"" + b.name +
                                        "\": a binding has buttons or an analog control, not both");
        }
        if (!std::isfinite(b.dead) || !std::isfinite(b.sensitivity) || !std::isfinite(b.gravity)) {
            throw std::invalid_argument("input axis \"" + b.name +
                                        "\": dead zone, sensitivity and gravity must be finite");
        }
        runtime.push_back(r);
    }
    std::map<std::string, std::size_t, std::less<>> index;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        // A new name gets the next free slot and a repeated name gets its existing one. Names A,
        // B, A give the states 0, 1, 0, so the first and third bindings share a state.
        const auto [it, added] = index.try_emplace(bindings[i].name, index.size());
        runtime[i].state = it->second;
    }
    axes_ = std::move(bindings);
    bindingRuntime_ = std::move(runtime);
    axisIndex_ = std::move(index);
    axisStates_.assign(axisIndex_.size(), AxisState{});
    // Fills the new states from the current controls at once. With a time step of 0, button
    // smoothing does not advance.
    UpdateAxes(0.0f);
}

// Clears the per-name states, then merges each binding into the state of its name. Smoothing lives
// in the binding, not in the shared state, so bindings of one name ramp independently.
void InputSystem::UpdateAxes(float dt) {
    for (AxisState& s : axisStates_) {
        // Must be saved before held is cleared below, since GetButtonDown and GetButtonUp compare
        // the two.
        s.wasHeld = s.held;
        s.raw = 0.0f;
        s.filtered = 0.0f;
        s.held = false;
    }
    for (std::size_t i = 0; i < axes_.size(); ++i) {
        const AxisBinding& b = axes_[i];
        BindingRuntime& r = bindingRuntime_[i];
        float raw = 0.0f;
        float filtered = 0.0f;
        bool held = false;
        if (r.analog >= 0) {
            const auto id = static_cast<ControlId>(r.analog);
            // A delta binding reports the change since the previous read times sensitivity: a move
            // from 100 to 130 at 0.1 gives 3. It is not clamped, skips the dead zone and never
            // counts as held. For other analog bindings sensitivity is not used.
            float v = b.delta ? (current_.Get(id) - previous_.Get(id)) * b.sensitivity : current_.Get(id);
            if (b.invert) v = -v;
            raw = v;
            filtered = b.delta ? v : DeadZone(v, b.dead);
            held = !b.delta && std::fabs(v) >= 0.5f;
        } else if (r.positive >= 0 || r.negative >= 0) {
            const bool pos = r.positive >= 0 && current_.Held(static_cast<ControlId>(r.positive));
            const bool neg = r.negative >= 0 && current_.Held(static_cast<ControlId>(r.negative));
            // Opposite buttons held together cancel to 0, so the axis falls back at the gravity
            // rate, yet the binding still counts as held.
            float target = (pos ? 1.0f : 0.0f) - (neg ? 1.0f : 0.0f);
            if (b.invert) target = -target;
            if (target != 0.0f) {
                // Snap drops the leftover value when the direction reverses. At 0.6 with target
                // -1, sensitivity 3 and a step of 0.1 s, the result is -0.3 instead of 0.3.
                if (b.snap && r.smoothed * target < 0.0f) r.smoothed = 0.0f;
                r.smoothed = MoveTowards(r.smoothed, target, b.sensitivity * dt);
            } else {
                r.smoothed = MoveTowards(r.smoothed, 0.0f, b.gravity * dt);
            }
            raw = target;
            filtered = r.smoothed;
            held = pos || neg;
        }
        AxisState& s = axisStates_[r.state];
        // The binding with the larger magnitude wins, and the earlier one on a tie. Raw and
        // filtered are chosen separately, so they may come from different bindings.
        if (std::fabs(raw) > std::fabs(s.raw)) s.raw = raw;
        if (std::fabs(filtered) > std::fabs(s.filtered)) s.filtered = filtered;
        s.held = s.held || held;
    }
}

const InputSystem::AxisState* InputSystem::FindAxis(std::string_view name) const {
    const auto it = axisIndex_.find(name);
    if (it != axisIndex_.end()) return &axisStates_[it->second];
    // Remembering reported names keeps a query made each frame from flooding the log. The set is
    // mutable because the queries are const.
    if (reported_.find(name) == reported_.end()) {
        reported_.emplace(name);
        Log::Error("Input axis \"" + std::string(name) + "\" is not set up");
    }
    return nullptr;
}

bool InputSystem::HasAxis(std::string_view name) const { return axisIndex_.find(name) != axisIndex_.end(); }

float InputSystem::GetAxis(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s ? s->filtered : 0.0f;
}

float InputSystem::GetAxisRaw(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s ? s->raw : 0.0f;
}

bool InputSystem::GetButton(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s && s->held;
}

bool InputSystem::GetButtonDown(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s && s->held && !s->wasHeld;
}

bool InputSystem::GetButtonUp(std::string_view name) const {
    const AxisState* s = FindAxis(name);
    return s && !s->held && s->wasHeld;
}

// ---- Keyboard and mouse -----------------------------------------------------------------------

std::optional<KeyCode> InputSystem::FindKey(std::string_view name) const {
    const auto key = KeyFromName(name);
    if (!key) {
        // The prefix keeps a key name from being silenced by an axis of the same name that was
        // reported earlier.
        const std::string marker = "key:" + std::string(name);
        if (reported_.find(marker) == reported_.end()) {
            reported_.insert(marker);
            Log::Error("There is no key named \"" + std::string(name) + "\"");
        }
    }
    return key;
}

// None has no control, so it is answered before KeyControl is called.
bool InputSystem::GetKey(KeyCode key) const { return key != KeyCode::None && Held(KeyControl(key)); }
bool InputSystem::GetKeyDown(KeyCode key) const { return key != KeyCode::None && WentDown(KeyControl(key)); }
bool InputSystem::GetKeyUp(KeyCode key) const { return key != KeyCode::None && WentUp(KeyControl(key)); }

bool InputSystem::GetKey(std::string_view key) const {
    const auto k = FindKey(key);
    return k && GetKey(*k);
}
bool InputSystem::GetKeyDown(std::string_view key) const {
    const auto k = FindKey(key);
    return k && GetKeyDown(*k);
}
bool InputSystem::GetKeyUp(std::string_view key) const {
    const auto k = FindKey(key);
    return k && GetKeyUp(*k);
}

bool InputSystem::GetMouseButton(int button) const {
    // The range test comes first because MouseButtonControl throws for other numbers.
    return button >= 0 && button < kMouseButtons && Held(MouseButtonControl(button));
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && WentDown(MouseButtonControl(button));
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && WentUp(MouseButtonControl(button));
}

Vector3 InputSystem::mousePosition() const {
    return {current_.Get(MouseXControl()), current_.Get(MouseYControl()), 0.0f};
}

Vector2 InputSystem::mouseScrollDelta() const {
    return {0.0f, current_.Get(MouseScrollControl()) - previous_.Get(MouseScrollControl())};
}

// ---- The read ---------------------------------------------------------------------------------

void InputSystem::Read() {
    const double now = Time::unscaledTimeAsDouble();
    // Has to precede all changes of this read, or presses and deltas would compare the new state
    // with itself.
    previous_ = current_;
    xr_.ApplyPendingLoad();
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        Source& s = sources_[i];
        // The clock origin is set at the source's first read, not when it is added, so its first
        // Feed gets 0.
        if (!s.started) {
            s.started = true;
            s.origin = now;
        }
        const std::shared_ptr<InputSource> source = s.source;
        // A failing source is logged and the rest still run. Whatever it wrote before throwing
        // stays in the state.
        try {
            source->Feed(current_, now - s.origin);
        } catch (const std::exception& e) {
            Log::Error(std::string("Input source failed: ") + e.what());
        }
    }
    ++reads_;
    // Follows the sources so that axes reflect this read; the notifications come last, so their
    // handlers see finished states and axes.
    UpdateAxes(Time::unscaledDeltaTime());
    xr_.RaiseTransitions();
    headset_.RaiseTransitions();
}

}  // namespace engine
