/*
 * Wraps a device buffer id and turns device refusals into logged errors and failure results. The
 * device is held weakly, so a buffer does not keep it alive; each operation locks it first and
 * treats a failed lock like a released buffer. Bounds and counter rules are left to the device,
 * whose error text goes into the log.
 */
#include "engine/render/ComputeBuffer.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr size_t kMaxBufferBytes = size_t{1} << 30;
}

ComputeBuffer::ComputeBuffer(int count, int stride, ComputeBufferType type)
    : count_(count), stride_(stride), type_(type) {
    // The factors are widened before multiplying so that the product does not overflow int.
    // Exactly 1 GiB passes; a stride of 6 is refused whatever the count.
    if (count <= 0 || stride <= 0 || stride % 4 != 0 ||
        static_cast<size_t>(count) * static_cast<size_t>(stride) > kMaxBufferBytes) {
        Log::Error("ComputeBuffer: count " + std::to_string(count) + " and stride " + std::to_string(stride) +
                   " do not make a buffer (both above 0, stride a multiple of 4, at most 1 GiB)");
        return;
    }
    auto dev = ComputeDevice::Current();
    std::string error;
    id_ = dev->CreateBuffer(static_cast<size_t>(count) * static_cast<size_t>(stride), type, &error);
    if (!id_) {
        Log::Error("ComputeBuffer: " + error);
        return;
    }
    // Set only on success: after a failed creation the weak pointer stays empty and IsValid is
    // false, though count and stride still return what was asked for.
    device_ = dev;
}

ComputeBuffer::~ComputeBuffer() { Release(); }

bool ComputeBuffer::IsValid() const {
    auto dev = device_.lock();
    return dev && id_ && dev->IsLive(id_);
}

void ComputeBuffer::Release() {
    // Clearing the id below makes a second call, such as the destructor's after an explicit
    // Release, do nothing.
    if (auto dev = device_.lock(); dev && id_) dev->ReleaseBuffer(id_);
    device_.reset();
    id_ = 0;
}

// Leaves dev declared in the calling function, which keeps the device alive until that function
// returns. It returns false, so it fits only functions with a bool result.
#define SHUTTLE_BUFFER_OR_FAIL(what)                                                   \
    auto dev = device_.lock();                                                         \
    if (!dev || !id_ || !dev->IsLive(id_)) {                                           \
        Log::Error(std::string("ComputeBuffer.") + what + ": the buffer is released"); \
        return false;                                                                  \
    }

bool ComputeBuffer::SetDataBytes(std::span<const uint8_t> data, size_t byteOffset) {
    SHUTTLE_BUFFER_OR_FAIL("SetData");
    std::string error;
    if (!dev->Write(id_, byteOffset, data, &error)) {
        Log::Error("ComputeBuffer.SetData: " + std::to_string(data.size()) + " bytes at " + std::to_string(byteOffset) +
                   " into a buffer of " + std::to_string(static_cast<size_t>(count_) * static_cast<size_t>(stride_)) +
                   " bytes refused (" + error + ")");
        return false;
    }
    return true;
}

bool ComputeBuffer::GetDataBytes(std::span<uint8_t> out, size_t byteOffset) const {
    SHUTTLE_BUFFER_OR_FAIL("GetData");
    std::string error;
    if (!dev->Read(id_, byteOffset, out, &error)) {
        Log::Error("ComputeBuffer.GetData: " + error);
        return false;
    }
    return true;
}

bool ComputeBuffer::SetCounterValue(uint32_t value) {
    SHUTTLE_BUFFER_OR_FAIL("SetCounterValue");
    std::string error;
    if (!dev->SetCounter(id_, value, &error)) {
        Log::Error("ComputeBuffer.SetCounterValue: " + error);
        return false;
    }
    return true;
}

int64_t ComputeBuffer::GetCounterValue() const {
    auto dev = device_.lock();
    uint32_t v = 0;
    // Stands when the checks before GetCounter fail; the device replaces it with its own reason.
    // The 64-bit result keeps -1 apart from every 32-bit counter value.
    std::string error = "the buffer is released";
    if (!dev || !id_ || !dev->GetCounter(id_, &v, &error)) {
        Log::Error("ComputeBuffer.GetCounterValue: " + error);
        return -1;
    }
    return v;
}

bool ComputeBuffer::CopyCount(const ComputeBuffer& source, const ComputeBuffer& destination, size_t dstOffsetBytes) {
    auto dev = source.device_.lock();
    auto dst = destination.device_.lock();
    if (!dev || !dst || !source.IsValid() || !destination.IsValid()) {
        Log::Error("ComputeBuffer.CopyCount: a buffer is released");
        return false;
    }
    // Ids mean something only on the device that issued them, so one device cannot look up the
    // other's buffer.
    if (dev != dst) {
        Log::Error("ComputeBuffer.CopyCount: the buffers live on different devices");
        return false;
    }
    std::string error;
    if (!dev->CopyCount(source.id_, destination.id_, dstOffsetBytes, &error)) {
        Log::Error("ComputeBuffer.CopyCount: " + error);
        return false;
    }
    return true;
}

}  // namespace engine
