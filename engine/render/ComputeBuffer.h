// A buffer of count records of stride bytes on the compute device: a plain buffer,
// an append buffer (with a counter that bounded appends advance) or an
// indirect-arguments buffer. A released buffer, or one whose device is gone, counts
// as missing: every operation on it fails with an error and changes nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/ComputeDevice.h"
#include "engine/runtime/Handle.h"

namespace engine {

class ComputeBuffer : public Trackable {
public:
    // On the current compute device. A zero count or stride, or a size over 1 GiB, gives
    // a buffer that is not valid (logged).
    ComputeBuffer(int count, int stride, ComputeBufferType type = ComputeBufferType::Default);
    ~ComputeBuffer();
    ComputeBuffer(const ComputeBuffer&) = delete;
    ComputeBuffer& operator=(const ComputeBuffer&) = delete;

    int count() const { return count_; }
    int stride() const { return stride_; }
    ComputeBufferType type() const { return type_; }
    // Created, not released, and its device still there.
    bool IsValid() const;

    // Copies the bytes of data to the start of the buffer (or at byteOffset); refused,
    // writing nothing, when they go beyond it.
    bool SetDataBytes(std::span<const uint8_t> data, size_t byteOffset = 0);
    template <class T>
    bool SetData(std::span<const T> data, size_t firstElement = 0) {
        return SetDataBytes({reinterpret_cast<const uint8_t*>(data.data()), data.size_bytes()},
                            firstElement * sizeof(T));
    }
    template <class T>
    bool SetData(const std::vector<T>& data, size_t firstElement = 0) {
        return SetData(std::span<const T>(data), firstElement);
    }
    // Fills out from the buffer (or from byteOffset); false when beyond it.
    bool GetDataBytes(std::span<uint8_t> out, size_t byteOffset = 0) const;
    template <class T>
    bool GetData(std::span<T> out, size_t firstElement = 0) const {
        return GetDataBytes({reinterpret_cast<uint8_t*>(out.data()), out.size_bytes()}, firstElement * sizeof(T));
    }
    template <class T>
    bool GetData(std::vector<T>& out, size_t firstElement = 0) const {
        return GetData(std::span<T>(out), firstElement);
    }

    // Append buffers only.
    bool SetCounterValue(uint32_t value);
    // The counter now (read back at once); -1 with an error when there is none.
    int64_t GetCounterValue() const;
    // Writes source's counter as one 32-bit int at dstOffsetBytes into destination.
    static bool CopyCount(const ComputeBuffer& source, const ComputeBuffer& destination, size_t dstOffsetBytes);

    void Release();

    // For the engine.
    DeviceBufferId deviceId() const { return id_; }
    std::shared_ptr<ComputeDevice> device() const { return device_.lock(); }

private:
    int count_ = 0;
    int stride_ = 0;
    ComputeBufferType type_;
    std::weak_ptr<ComputeDevice> device_;
    DeviceBufferId id_ = 0;
};

}  // namespace engine
