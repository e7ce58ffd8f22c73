// Reading a buffer back without waiting for the device: the request takes a copy on
// the device and a fence; the render service polls the fences once per frame, so the
// data arrives within a frame or two. A request on a released buffer is done at once
// with an error.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "engine/render/ComputeBuffer.h"

namespace engine {

class AsyncGPUReadbackRequest {
public:
    AsyncGPUReadbackRequest() = default;
    // True once the data is there or the request failed. Checks the device on each call.
    bool done() const;
    bool hasError() const;
    // The bytes (empty until done, or on error).
    std::span<const uint8_t> bytes() const;
    template <class T>
    std::vector<T> GetData() const {
        auto b = bytes();
        std::vector<T> out(b.size() / sizeof(T));
        if (!out.empty()) std::memcpy(out.data(), b.data(), out.size() * sizeof(T));
        return out;
    }
    // Polls the device now (the render service does it once per frame).
    void Update() const;

private:
    friend class AsyncGPUReadback;
    struct State {
        std::weak_ptr<ComputeDevice> device;
        uint64_t ticket = 0;
        bool done = false;
        bool error = false;
        std::vector<uint8_t> data;
    };
    std::shared_ptr<State> state_;
};

class AsyncGPUReadback {
public:
    static AsyncGPUReadbackRequest Request(const ComputeBuffer& buffer);
};

}  // namespace engine
