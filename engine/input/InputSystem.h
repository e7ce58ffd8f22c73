// The engine's device layer: named axes and buttons, the keyboard (by key code or name), the
// mouse, the connected joysticks' names, and, through headset() and xr(), the hand controllers
// and the XR runtime.
//
// Once per frame, at the start of the frame (before the physics steps and every component's
// frame update, and before the scene manager's step), the device layer reads: it keeps the last
// state as the previous one, lets each source (DeviceState.h) change the state, in the order
// they were added, and then updates the named axes and raises the XR and headset notifications
// of that read. Everything read during the frame is that read's: "went down" means held at this
// read and not at the previous one, so a press and release between two reads is never seen.
// Without sources nothing changes: every control keeps its default (Controls.h).
//
// One InputSystem per World, made by the application (or a test) after the World; the one made
// last and still alive is Current(). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/AxisSettings.h"
#include "engine/input/Controls.h"
#include "engine/input/DeviceState.h"
#include "engine/input/HeadsetSdk.h"
#include "engine/input/Touch.h"
#include "engine/input/XRRuntime.h"

namespace engine {

class World;

class InputSystem {
public:
    // Order of the read among the world's frame-start services (lower runs first).
    static constexpr int kReadOrder = -2000;

    // Hooks into the world's frame loop, with DefaultAxisBindings(); the world must outlive it.
    explicit InputSystem(World& world);
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Throws std::logic_error when there is none.
    static InputSystem& Current();
    static InputSystem* CurrentOrNull();

    // ---- Sources ----
    // Adding a source that is already there changes nothing. Sources are not to be added or
    // removed from inside a Feed.
    void AddSource(std::shared_ptr<InputSource> source);
    bool RemoveSource(const InputSource& source);
    std::size_t sourceCount() const { return sources_.size(); }

    // ---- Named axes and buttons (AxisSettings.h) ----
    // Throws std::invalid_argument, keeping the old settings, for a binding without a name, with
    // an unknown control, with a positive or negative control that is not a button or trigger,
    // or with both buttons and an analog control.
    void SetAxes(std::vector<AxisBinding> bindings);
    const std::vector<AxisBinding>& axes() const { return axes_; }
    bool HasAxis(std::string_view name) const;
    // A name that is not set up logs an error (once per name) and reads 0 / false.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // ---- Keyboard and mouse ----
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // By name (KeyName); an unknown name logs an error (once per name) and reads false.
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // Buttons 0 (left), 1 (right), 2 (middle); any other number reads false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    // In pixels (z is 0).
    Vector3 mousePosition() const;
    // The wheel's movement in this read (x is 0).
    Vector2 mouseScrollDelta() const;
    std::vector<std::string> GetJoystickNames() const { return current_.joystickNames; }

    // ---- Controls ----
    const DeviceState& state() const { return current_; }
    const DeviceState& previousState() const { return previous_; }
    float Value(ControlId control) const { return current_.Get(control); }
    bool Held(ControlId control) const { return current_.Held(control); }
    bool WentDown(ControlId control) const { return current_.Held(control) && !previous_.Held(control); }
    bool WentUp(ControlId control) const { return !current_.Held(control) && previous_.Held(control); }

    // ---- Touches and the mouse's presence ----
    // The touch list (empty unless set; the headset has no touch screen). It is
    // kept until set again.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside the list.
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    void SetTouches(std::vector<Touch> touches) { touches_ = std::move(touches); }
    // False unless set: no touch screen here.
    bool touchSupported() const { return touchSupported_; }
    void SetTouchSupported(bool v) { touchSupported_ = v; }
    // True unless set: a desktop machine has a mouse.
    bool mousePresent() const { return mousePresent_; }
    void SetMousePresent(bool v) { mousePresent_ = v; }

    HeadsetSdk& headset() { return headset_; }
    const HeadsetSdk& headset() const { return headset_; }
    XRRuntime& xr() { return xr_; }
    const XRRuntime& xr() const { return xr_; }

    // ---- The read ----
    // Runs at the start of every frame; tests without a loop may call it.
    void Read();
    int64_t readCount() const { return reads_; }

private:
    struct Source {
        std::shared_ptr<InputSource> source;
        bool started = false;
        double origin = 0.0;
    };
    struct BindingRuntime {
        int positive = -1;
        int negative = -1;
        int analog = -1;
        std::size_t state = 0;  // index into axisStates_
        float smoothed = 0.0f;
    };
    struct AxisState {
        float raw = 0.0f;
        float filtered = 0.0f;
        bool held = false;
        bool wasHeld = false;
    };

    void UpdateAxes(float dt);
    const AxisState* FindAxis(std::string_view name) const;
    std::optional<KeyCode> FindKey(std::string_view name) const;

    World* world_;
    int service_ = 0;
    InputSystem* previousCurrent_ = nullptr;
    std::vector<Source> sources_;
    DeviceState current_;
    DeviceState previous_;
    int64_t reads_ = 0;
    std::vector<AxisBinding> axes_;
    std::vector<BindingRuntime> bindingRuntime_;
    // One state per name, in order of first appearance; found by name through axisIndex_.
    std::vector<AxisState> axisStates_;
    std::map<std::string, std::size_t, std::less<>> axisIndex_;
    mutable std::set<std::string, std::less<>> reported_;
    HeadsetSdk headset_;
    XRRuntime xr_;
    std::vector<Touch> touches_;
    bool touchSupported_ = false;
    bool mousePresent_ = true;
};

}  // namespace engine
