// Runs a hook and logs what it throws, so one failing component does not stop
// the loop (internal to the runtime).
#pragma once

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown exception in a component hook");
    }
}

}  // namespace engine::detail
