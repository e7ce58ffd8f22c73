// Clock state shared by Time and World (internal to the runtime).
#pragma once

#include <cstdint>

namespace engine::detail {

struct TimeState {
    double time = 0.0;          // scaled, accumulated from the scaled frame deltas
    double unscaledTime = 0.0;  // accumulated from the frame deltas
    double fixedTime = 0.0;     // accumulated from the physics steps
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double levelLoadTime = 0.0;  // scaled time of the last scene load
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;
};

TimeState& Clock();

}  // namespace engine::detail
