// A compute shader by name: on the GL device the GLSL file assets/shaders/NAME.comp
// (its kernels named by "#pragma kernel NAME" lines), on the CPU reference device the
// kernels registered under NAME. Values, buffers and textures are bound by name;
// Dispatch runs a kernel over x × y × z groups and the engine places the memory
// barriers, so what a kernel wrote is seen by later dispatches, draws and reads.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ComputeBuffer.h"
#include "engine/render/ComputeDevice.h"
#include "engine/runtime/Handle.h"

namespace engine {

class ComputeShader {
public:
    // The shader of that name on the current device, or nullptr with an error logged.
    static std::shared_ptr<ComputeShader> Find(const std::string& name);

    const std::string& name() const { return name_; }
    int kernelCount() const { return static_cast<int>(kernels_.size()); }
    // The kernel's index, or -1 (with an error) when there is none of that name.
    int FindKernel(const std::string& kernel) const;
    bool HasKernel(const std::string& kernel) const;
    std::array<uint32_t, 3> GetKernelThreadGroupSizes(int kernel) const;

    void SetFloat(const std::string& n, float v) { values_.SetFloat(n, v); }
    void SetInt(const std::string& n, int v) { values_.SetInt(n, v); }
    void SetVector(const std::string& n, Vector4 v) { values_.SetVector(n, v); }
    void SetMatrix(const std::string& n, const Matrix4x4& v) { values_.SetMatrix(n, v); }
    // An int "NAME_Capacity" lowers the capacity that bounded appends to the buffer
    // NAME respect (it never exceeds the buffer's count).
    // Buffers and textures bound to one kernel. A released or destroyed buffer makes the
    // dispatches that use it fail.
    void SetBuffer(int kernel, const std::string& n, const ComputeBuffer& buffer);
    void SetTexture(int kernel, const std::string& n, std::shared_ptr<Texture> texture);

    // False, with an error and nothing dispatched: an unknown kernel, a group count of
    // 0 or over the device's limit, a released or unbound buffer, a device error.
    bool Dispatch(int kernel, int x, int y, int z);

private:
    ComputeShader() = default;
    std::string name_;
    std::weak_ptr<ComputeDevice> device_;
    std::vector<std::string> kernels_;
    PropertySet values_;
    struct Bound {
        std::map<std::string, Handle<const ComputeBuffer>> buffers;
        std::map<std::string, std::shared_ptr<Texture>> textures;
    };
    std::vector<Bound> bound_;
};

}  // namespace engine
