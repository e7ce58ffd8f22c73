/*
 * Starts a copy of a buffer on the compute device and collects it later by polling a ticket.
 * Copies of a request share one state, so whichever polls first completes it for all. Once done is
 * set, the device is not asked again.
 */
#include "engine/render/AsyncGPUReadback.h"

#include "engine/core/Log.h"

namespace engine {

AsyncGPUReadbackRequest AsyncGPUReadback::Request(const ComputeBuffer& buffer) {
    AsyncGPUReadbackRequest r;
    r.state_ = std::make_shared<AsyncGPUReadbackRequest::State>();
    auto dev = buffer.device();
    std::string error = "the buffer is released";
    if (dev && buffer.IsValid()) r.state_->ticket = dev->BeginReadback(buffer.deviceId(), &error);
    if (!r.state_->ticket) {
        Log::Error("AsyncGPUReadback.Request: " + error);
        r.state_->done = true;
        r.state_->error = true;
        return r;
    }
    r.state_->device = dev;
    return r;
}

void AsyncGPUReadbackRequest::Update() const {
    if (!state_ || state_->done) return;
    auto dev = state_->device.lock();
    if (!dev) {
        state_->done = true;
        state_->error = true;
        return;
    }
    if (dev->FinishReadback(state_->ticket, &state_->data)) state_->done = true;
}

bool AsyncGPUReadbackRequest::done() const {
    Update();
    return !state_ || state_->done;
}

bool AsyncGPUReadbackRequest::hasError() const {
    Update();
    return !state_ || state_->error;
}

std::span<const uint8_t> AsyncGPUReadbackRequest::bytes() const {
    // Reads the state without polling, unlike done and hasError. The span points into the shared
    // state, so it must not outlive the last copy of the request.
    if (!state_ || !state_->done || state_->error) return {};
    return state_->data;
}

}  // namespace engine
