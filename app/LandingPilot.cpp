#include "app/LandingPilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/input/Controls.h"
#include "engine/runtime/World.h"
#include "flight/guidance/Navigation.h"
#include "orbiter/OrbiterImplementation.h"
#include "shell/GlobalSettings.h"

namespace app {

namespace {

using KORV::OrbiterImplementation;

engine::ControlId Control(const char* name) {
    const auto id = engine::FindControl(name);
    if (!id) std::abort();  // the names below are fixed
    return *id;
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Gear arm and deploy heights (feet) and how many reads a button is held.
constexpr float kArmGearFt = 3000.0f;
constexpr float kDeployGearFt = 300.0f;
constexpr int kButtonHoldReads = 18;

}  // namespace

engine::InputTimeline LandingPilot::MenuPath() {
    engine::InputTimeline menu;
    menu.At(0.0, "head.presence", 1).At(0.0, "head.tracking", 2);
    menu.At(0.0, "right.tracking", 2).At(0.0, "left.tracking", 2);
    // Gaze and select on the landing panel: pitch, yaw, then a short right-trigger press.
    struct Pick {
        double time;
        float pitch, yaw;
    };
    for (const Pick p : {Pick{12.0, -20, 65},  // Kennedy
                         Pick{14.0, -8, 65},   // Beginner
                         Pick{16.0, 4, 80},    // HUD on
                         Pick{17.0, 4, 150},   // stick, not the hand controller's attitude
                         Pick{18.0, 28, 100}}) {
        menu.At(p.time, "head.rotation.x", p.pitch).At(p.time, "head.rotation.y", p.yaw);
        menu.Press(p.time + 0.4, "right.trigger").Release(p.time + 0.6, "right.trigger");
    }
    menu.At(19.0, "head.rotation.x", 0).At(19.0, "head.rotation.y", 0);
    // The tutorial: its first release turns the page, the second closes it.
    menu.Press(34.8, "right.trigger").Release(35.0, "right.trigger");
    menu.Press(35.8, "right.trigger").Release(36.0, "right.trigger");
    return menu;
}

float LandingPilot::StickValue(float command, float& accumulator) {
    const float c = std::clamp(command, -1.0f, 1.0f);
    const float q = std::round(c * 100.0f) / 100.0f;
    if (std::fabs(q) >= kDeadzone) {
        accumulator = 0.0f;
        return q;
    }
    accumulator += c;
    if (accumulator >= kDeadzone) {
        accumulator -= kDeadzone;
        return kDeadzone;
    }
    if (accumulator <= -kDeadzone) {
        accumulator += kDeadzone;
        return -kDeadzone;
    }
    return 0.0f;
}

void LandingPilot::Feed(engine::DeviceState& state, double clock) {
    menu_.Feed(state, clock);
    const int64_t read = reads_++;
    if (!orbiter_) {
        // Looked for once a second until the landing scene has its vehicle.
        if (read % 90 != 0) return;
        orbiter_ = engine::World::Current().FindObjectOfType<OrbiterImplementation>();
        if (!orbiter_) return;
    }
    OrbiterImplementation* orbiter = orbiter_.get();
    // Hands off until the tutorial is closed, and while the flight is paused or over.
    if (!menu_.finished() || orbiter->state() != OrbiterImplementation::State::SIMULATION_RUNNING ||
        !orbiter->navigation())
        return;
    if (buttonReads_ > 0 && --buttonReads_ == 0) {
        state.Set(Control("left.two"), 0.0f);
        state.Set(Control("left.one"), 0.0f);
    }
    if (read % kReadsPerStep != 0) return;
    Fly(state, *orbiter);
}

void LandingPilot::Fly(engine::DeviceState& state, OrbiterImplementation& orbiter) {
    const KORV::Navigation& nav = *orbiter.navigation();
    const TaemGuidance& g = nav.mGuidance;
    const float a = nav.AltitudeFt;

    // Roll towards the commanded bank; pitch after the vertical command, with the final shaping
    // of the glide below 1900 ft and a sink-rate hold in the last 90 ft.
    float roll = 0.05f * (g.mBankCommand - nav.mVehicleAttitude.roll);
    float pitch = 0.2f * g.mVerticalCommand + 0.8f * g.mVerticalCommandDelta;
    if (a < 1900.0f) pitch += 6.172839e-8f * a * a + 0.0005f * std::min(300.0f, a) - 0.03f;
    const float t = std::clamp((90.0f - a) / 45.0f, 0.0f, 1.0f);
    pitch = Lerp(pitch, 0.05f * (Lerp(-5.0f, -0.5f, t) - nav.mVelocity.y), t);

    const float invert = VXA::Data::GlobalSettings::FlightInvertY() ? -1.0f : 1.0f;
    state.Set(Control("left.stick.x"), StickValue(roll, rollAccumulator_));
    state.Set(Control("left.stick.y"), StickValue(pitch * invert, pitchAccumulator_));

    if (!armed_ && a < kArmGearFt) {
        armed_ = true;
        state.Set(Control("left.two"), 1.0f);
        buttonReads_ = kButtonHoldReads;
    } else if (armed_ && !deployed_ && buttonReads_ == 0 && a < kDeployGearFt) {
        deployed_ = true;
        state.Set(Control("left.one"), 1.0f);
        buttonReads_ = kButtonHoldReads;
    }
}

std::string CompactTraceText(const engine::InputTimeline& trace) {
    auto number = [](double v, const char* format) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, format, v);
        return std::string(buffer);
    };
    auto value = [&](float v) {
        // The shortest of a few precisions that reads back as the same float.
        for (const char* format : {"%.2f", "%.6g", "%.9g"}) {
            std::string text = number(static_cast<double>(v), format);
            if (std::strtof(text.c_str(), nullptr) == v) {
                if (text.find('.') != std::string::npos && text.find('e') == std::string::npos) {
                    while (text.back() == '0') text.pop_back();
                    if (text.back() == '.') text.pop_back();
                }
                if (text == "-0") text = "0";
                return text;
            }
        }
        return number(static_cast<double>(v), "%.9g");
    };
    std::string out = "{\n  \"format\": \"shuttle-input-trace\",\n  \"version\": 1,\n  \"events\": [\n";
    const auto& events = trace.events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const engine::InputEvent& e = events[i];
        // Down to the 0.1 ms grid, never past the read's clock by more than the due tolerance.
        const double t = std::floor(e.time * 1e4 + 1e-3) / 1e4;
        std::string time = number(t, "%.4f");
        while (time.size() > 2 && time.back() == '0' && time[time.size() - 2] != '.') time.pop_back();
        out += "    {\"t\": " + time + ", ";
        if (e.setsJoysticks) {
            out += "\"joysticks\": [";
            for (std::size_t j = 0; j < e.joystickNames.size(); ++j)
                out += (j ? ", " : "") + nlohmann::json(e.joystickNames[j]).dump();
            out += "]}";
        } else {
            out += "\"control\": \"" + engine::ControlName(e.control) + "\", \"value\": " + value(e.value) + "}";
        }
        out += i + 1 < events.size() ? ",\n" : "\n";
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace app
