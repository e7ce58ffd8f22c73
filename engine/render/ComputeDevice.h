// The device that holds compute buffers and runs kernels. Two devices exist: the
// GL one (storage buffers and compute programs of an OpenGL 4.5 context) and the
// CPU reference device, which runs kernels registered as C++ functions under the
// same shader and kernel names, with the same bounded appends. Logic tests run on
// the CPU device without GL, and it is the reference the GL results must agree with.
//
// Callers use ComputeBuffer, ComputeShader and AsyncGPUReadback; these talk to the
// device of the current render service's backend, or to the process's CPU device.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

enum class ComputeBufferType { Default = 0, Append = 1, IndirectArguments = 2 };

// A device buffer: data bytes and, for append buffers, a 32-bit counter.
using DeviceBufferId = uint64_t;

struct DispatchBinding {
    std::string name;
    DeviceBufferId buffer = 0;
};

struct DispatchCall {
    std::string shader;
    std::string kernel;
    int kernelIndex = 0;
    std::array<uint32_t, 3> groups{1, 1, 1};
    PropertySet values;                    // floats, ints, vectors, matrices, textures by name
    std::vector<DispatchBinding> buffers;  // storage buffers by name
};

// One operation the CPU device (and so the recording backend) has seen.
struct ComputeRecord {
    enum class Kind { CreateBuffer, SetData, GetData, SetCounter, CopyCount, Release, Dispatch, Readback };
    Kind kind = Kind::CreateBuffer;
    DeviceBufferId buffer = 0;
    DeviceBufferId other = 0;  // CopyCount's destination
    size_t offset = 0;         // bytes
    size_t bytes = 0;
    std::string shader;
    std::string kernel;
    std::array<uint32_t, 3> groups{0, 0, 0};
};

class ComputeDevice : public std::enable_shared_from_this<ComputeDevice> {
public:
    virtual ~ComputeDevice() = default;
    virtual std::string name() const = 0;

    // Buffers. Every failing call fills *error and changes nothing.
    virtual DeviceBufferId CreateBuffer(size_t bytes, ComputeBufferType type, std::string* error) = 0;
    virtual void ReleaseBuffer(DeviceBufferId id) = 0;
    virtual bool IsLive(DeviceBufferId id) const = 0;
    virtual bool Write(DeviceBufferId id, size_t offset, std::span<const uint8_t> bytes, std::string* error) = 0;
    virtual bool Read(DeviceBufferId id, size_t offset, std::span<uint8_t> out, std::string* error) = 0;
    virtual bool SetCounter(DeviceBufferId id, uint32_t value, std::string* error) = 0;
    virtual bool GetCounter(DeviceBufferId id, uint32_t* value, std::string* error) = 0;
    // Writes the counter of source as 4 bytes at dstOffset bytes into destination.
    virtual bool CopyCount(DeviceBufferId source, DeviceBufferId destination, size_t dstOffset, std::string* error) = 0;

    // Kernels of a compute shader, in kernel-index order; false (with *error) when the
    // device knows no shader of that name.
    virtual bool KernelNames(const std::string& shader, std::vector<std::string>* names, std::string* error) = 0;
    virtual std::array<uint32_t, 3> ThreadGroupSize(const std::string& shader, int kernel) = 0;
    // Largest group count per axis.
    virtual std::array<uint32_t, 3> MaxGroups() const { return {65535, 65535, 65535}; }
    virtual bool Dispatch(const DispatchCall& call, std::string* error) = 0;

    // Asynchronous read-back: a snapshot of the buffer taken now, ready at a later Poll.
    // Returns a ticket (0 on failure, with *error).
    virtual uint64_t BeginReadback(DeviceBufferId id, std::string* error) = 0;
    // True when the ticket's data is ready; moves it into *out.
    virtual bool FinishReadback(uint64_t ticket, std::vector<uint8_t>* out) = 0;
    // Once per frame: checks the pending read-backs (fences on GL).
    virtual void Poll() {}

    // The device that ComputeBuffer and ComputeShader use now: the compute device of the
    // current render service's backend, else the process's CPU reference device.
    static std::shared_ptr<ComputeDevice> Current();
    // The process's CPU reference device.
    static std::shared_ptr<ComputeDevice> Cpu();
};

// ---- CPU reference device ----

struct CpuBufferView {
    std::span<uint8_t> bytes;
    uint32_t* counter = nullptr;  // append buffers only
    size_t stride = 0;            // as given by the binding's buffer, 0 when unknown
};

// What a CPU kernel sees: the group counts and sizes, the values and the bound
// buffers by name. Append takes a slot from the counter and writes only below the
// buffer's capacity, like the shared GLSL include does on the GPU.
class KernelContext {
public:
    std::array<uint32_t, 3> groups{1, 1, 1};
    std::array<uint32_t, 3> groupSize{1, 1, 1};
    const PropertySet* values = nullptr;

    // nullptr when the name is not bound.
    CpuBufferView* Buffer(const std::string& name);
    template <class T>
    std::span<T> Data(const std::string& name) {
        CpuBufferView* b = Buffer(name);
        if (!b) return {};
        return {reinterpret_cast<T*>(b->bytes.data()), b->bytes.size() / sizeof(T)};
    }
    // Appends one record of recordBytes; false when the buffer is full (the counter
    // still stops at the capacity) or not an append buffer.
    bool Append(const std::string& name, const void* record, size_t recordBytes);
    float GetFloat(const std::string& n) const { return values ? values->GetFloat(n) : 0.0f; }
    int GetInt(const std::string& n) const { return values ? values->GetInt(n) : 0; }
    Vector4 GetVector(const std::string& n) const { return values ? values->GetVector(n) : Vector4{}; }
    Matrix4x4 GetMatrix(const std::string& n) const { return values ? values->GetMatrix(n) : Matrix4x4::identity(); }

    std::map<std::string, CpuBufferView> bound;
};

using CpuKernel = std::function<void(KernelContext&)>;

class CpuComputeDevice : public ComputeDevice {
public:
    std::string name() const override { return "cpu"; }

    // Registers a kernel of a compute shader (kernels get indices in registration
    // order). buffers: the names the kernel needs bound; a dispatch without one of
    // them is refused, as a GL program with an unbound storage block is.
    static void RegisterKernel(const std::string& shader, const std::string& kernel, std::array<uint32_t, 3> groupSize,
                               std::vector<std::string> buffers, CpuKernel fn);

    DeviceBufferId CreateBuffer(size_t bytes, ComputeBufferType type, std::string* error) override;
    void ReleaseBuffer(DeviceBufferId id) override;
    bool IsLive(DeviceBufferId id) const override { return buffers_.count(id) != 0; }
    bool Write(DeviceBufferId id, size_t offset, std::span<const uint8_t> bytes, std::string* error) override;
    bool Read(DeviceBufferId id, size_t offset, std::span<uint8_t> out, std::string* error) override;
    bool SetCounter(DeviceBufferId id, uint32_t value, std::string* error) override;
    bool GetCounter(DeviceBufferId id, uint32_t* value, std::string* error) override;
    bool CopyCount(DeviceBufferId source, DeviceBufferId destination, size_t dstOffset, std::string* error) override;
    bool KernelNames(const std::string& shader, std::vector<std::string>* names, std::string* error) override;
    std::array<uint32_t, 3> ThreadGroupSize(const std::string& shader, int kernel) override;
    bool Dispatch(const DispatchCall& call, std::string* error) override;
    uint64_t BeginReadback(DeviceBufferId id, std::string* error) override;
    bool FinishReadback(uint64_t ticket, std::vector<uint8_t>* out) override;
    void Poll() override;

    // The operations so far, the latest 50,000 at least (the recording backend shows
    // them to tests).
    const std::vector<ComputeRecord>& records() const { return records_; }
    void ClearRecords() { records_.clear(); }

private:
    struct Buffer {
        std::vector<uint8_t> bytes;
        ComputeBufferType type = ComputeBufferType::Default;
        uint32_t counter = 0;
    };
    struct Pending {
        std::vector<uint8_t> bytes;
        bool ready = false;
    };
    Buffer* Get(DeviceBufferId id, std::string* error);
    void Record(ComputeRecord r);
    std::map<DeviceBufferId, Buffer> buffers_;
    std::map<uint64_t, Pending> readbacks_;
    DeviceBufferId next_ = 1;
    uint64_t nextTicket_ = 1;
    std::vector<ComputeRecord> records_;
};

}  // namespace engine
