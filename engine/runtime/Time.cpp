/*
 * Reads and sets the one clock state that the World also uses. While inFixedTimeStep is set, the
 * delta and time getters switch to the fixed values, so the same code can run in Update and
 * FixedUpdate; unscaledTime and frameCount do not switch. The setters check their input and leave
 * the state unchanged when they refuse it.
 */
#include "engine/runtime/Time.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/TimeState.h"
#include "engine/runtime/World.h"

namespace engine {

namespace detail {
TimeState& Clock() {
    static TimeState state;
    return state;
}
}  // namespace detail

using detail::Clock;

float Time::deltaTime() {
    const auto& c = Clock();
    return c.inFixedTimeStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    const auto& c = Clock();
    return c.inFixedTimeStep ? c.fixedDeltaTime : c.unscaledDeltaTime;
}
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const auto& c = Clock();
    return c.inFixedTimeStep ? c.fixedTime : c.time;
}
float Time::unscaledTime() { return static_cast<float>(Clock().unscaledTime); }
double Time::unscaledTimeAsDouble() { return Clock().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
double Time::realtimeSinceStartupAsDouble() {
    if (World* w = World::CurrentOrNull()) return w->RealTimeNow();
    // Without a current World there is no real-time source to ask, so the accumulated frame time
    // stands in.
    return Clock().unscaledTime;
}
float Time::timeSinceLevelLoad() { return static_cast<float>(timeSinceLevelLoadAsDouble()); }
double Time::timeSinceLevelLoadAsDouble() { return timeAsDouble() - Clock().levelLoadTime; }
void Time::MarkLevelLoaded() { Clock().levelLoadTime = Clock().time; }
float Time::fixedDeltaTime() { return Clock().fixedDeltaTime; }
bool Time::SetFixedDeltaTime(float seconds) {
    // The negated test also refuses NaN, for which every ordering comparison is false. 0 is
    // refused too, since steps of zero length would never use up the accumulated time.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Log::Warning("Time: fixed step must be a positive number of seconds, got " + std::to_string(seconds));
        return false;
    }
    Clock().fixedDeltaTime = seconds;
    return true;
}
double Time::fixedTime() { return Clock().fixedTime; }
float Time::timeScale() { return Clock().timeScale; }
bool Time::SetTimeScale(float scale) {
    // Unlike the fixed step, 0 passes: it makes scaled time stand still.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        Log::Warning("Time: time scale must be zero or positive, got " + std::to_string(scale));
        return false;
    }
    Clock().timeScale = scale;
    return true;
}
int64_t Time::frameCount() { return Clock().frameCount; }
bool Time::inFixedTimeStep() { return Clock().inFixedTimeStep; }
void Time::Reset() { Clock() = detail::TimeState{}; }

}  // namespace engine
