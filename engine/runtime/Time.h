// Time of the frame loop. Inside a physics-step hook deltaTime() reads the
// fixed step and time() the fixed time.
#pragma once

#include <cstdint>

namespace engine {

class World;

class Time {
public:
    // Scaled frame delta (the fixed step inside a physics-step hook).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled time since start (the fixed time inside a physics-step hook).
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    // Reads the world's real-time source (by default the loop's unscaled clock).
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();

    // Scaled seconds since the last scene load (MarkLevelLoaded), or since start.
    static float timeSinceLevelLoad();
    static double timeSinceLevelLoadAsDouble();
    // Called by the scene service when a scene has loaded.
    static void MarkLevelLoaded();

    static float fixedDeltaTime();
    // Non-positive or non-finite values are rejected with a warning; returns false then.
    static bool SetFixedDeltaTime(float seconds);
    // Time of the current or last physics step, accumulated in double.
    static double fixedTime();

    static float timeScale();
    // Negative or non-finite values are rejected with a warning; returns false then.
    static bool SetTimeScale(float scale);

    // Frames run so far (1 during the first frame).
    static int64_t frameCount();
    static bool inFixedTimeStep();

    // Restores the start-up values (done by every new World).
    static void Reset();

private:
    friend class World;
};

}  // namespace engine
