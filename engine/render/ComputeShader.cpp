/*
 * Looks up a compute shader by name on the current device and runs its kernels. Find fetches the
 * kernel list, the setters gather values shared by the kernels and buffers and textures per
 * kernel, and Dispatch checks all of it before handing one DispatchCall to the device. A kernel is
 * named by its index in that list, which also indexes bound_. Failures are logged and leave
 * nothing dispatched.
 */
#include "engine/render/ComputeShader.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::shared_ptr<ComputeShader> ComputeShader::Find(const std::string& name) {
    auto dev = ComputeDevice::Current();
    std::vector<std::string> kernels;
    std::string error;
    if (!dev->KernelNames(name, &kernels, &error)) {
        Log::Error("ComputeShader '" + name + "' not found on the " + dev->name() + " device: " + error);
        return nullptr;
    }
    std::shared_ptr<ComputeShader> s(new ComputeShader());
    s->name_ = name;
    // Held weakly, so a shader does not keep its device alive; Dispatch and
    // GetKernelThreadGroupSizes have to lock it first.
    s->device_ = dev;
    s->kernels_ = std::move(kernels);
    // One entry per kernel, so an index that passes the kernelCount test is also valid in bound_.
    s->bound_.resize(s->kernels_.size());
    return s;
}

int ComputeShader::FindKernel(const std::string& kernel) const {
    for (size_t i = 0; i < kernels_.size(); ++i)
        if (kernels_[i] == kernel) return static_cast<int>(i);
    Log::Error("ComputeShader '" + name_ + "': no kernel named '" + kernel + "'");
    return -1;
}

bool ComputeShader::HasKernel(const std::string& kernel) const {
    for (const auto& k : kernels_)
        if (k == kernel) return true;
    return false;
}

std::array<uint32_t, 3> ComputeShader::GetKernelThreadGroupSizes(int kernel) const {
    auto dev = device_.lock();
    // A missing device or a bad index gives zeros without logging.
    if (!dev || kernel < 0 || kernel >= kernelCount()) return {0, 0, 0};
    return dev->ThreadGroupSize(name_, kernel);
}

void ComputeShader::SetBuffer(int kernel, const std::string& n, const ComputeBuffer& buffer) {
    if (kernel < 0 || kernel >= kernelCount()) {
        Log::Error("ComputeShader '" + name_ + "'.SetBuffer: no kernel " + std::to_string(kernel));
        return;
    }
    // The handle does not own the buffer, so Dispatch looks again whether it still exists. A
    // second buffer under the same name replaces the first.
    bound_[static_cast<size_t>(kernel)].buffers[n] = Handle<const ComputeBuffer>(&buffer);
}

void ComputeShader::SetTexture(int kernel, const std::string& n, std::shared_ptr<Texture> texture) {
    if (kernel < 0 || kernel >= kernelCount()) {
        Log::Error("ComputeShader '" + name_ + "'.SetTexture: no kernel " + std::to_string(kernel));
        return;
    }
    bound_[static_cast<size_t>(kernel)].textures[n] = std::move(texture);
}

bool ComputeShader::Dispatch(int kernel, int x, int y, int z) {
    const std::string what = "ComputeShader '" + name_ + "'.Dispatch";
    auto dev = device_.lock();
    if (!dev) {
        Log::Error(what + ": the device is gone");
        return false;
    }
    if (kernel < 0 || kernel >= kernelCount()) {
        Log::Error(what + ": no kernel " + std::to_string(kernel));
        return false;
    }
    const auto limit = dev->MaxGroups();
    const int g[3] = {x, y, z};
    DispatchCall call;
    for (int i = 0; i < 3; ++i) {
        // The range is inclusive: with a limit of 65535, counts 1 and 65535 pass while 0 and 65536
        // are refused.
        if (g[i] < 1 || static_cast<uint32_t>(g[i]) > limit[static_cast<size_t>(i)]) {
            Log::Error(what + ": group counts " + std::to_string(x) + " x " + std::to_string(y) + " x " +
                       std::to_string(z) + " outside 1.." + std::to_string(limit[0]) + ", 1.." +
                       std::to_string(limit[1]) + ", 1.." + std::to_string(limit[2]) + "; nothing dispatched");
            return false;
        }
        call.groups[static_cast<size_t>(i)] = static_cast<uint32_t>(g[i]);
    }
    call.shader = name_;
    call.kernel = kernels_[static_cast<size_t>(kernel)];
    call.kernelIndex = kernel;
    // The capacities computed below go into the call's own set. Written to values_, they would
    // look like limits set by the caller and hold down a larger buffer bound later.
    call.values = values_;
    const Bound& b = bound_[static_cast<size_t>(kernel)];
    for (const auto& [n, handle] : b.buffers) {
        const ComputeBuffer* buf = handle.get();
        // Ids are numbered per device, so a buffer of another device could share its id with an
        // unrelated buffer here.
        if (!buf || !buf->IsValid() || buf->device() != dev) {
            Log::Error(what + ": buffer '" + n + "' is released; nothing dispatched");
            return false;
        }
        call.buffers.push_back({n, buf->deviceId()});
        // The capacity of the buffer in records, for the bounded append: the buffer's
        // count, or a smaller one the caller set; never more than the buffer holds.
        const std::string cap = n + "_Capacity";
        int capacity = buf->count();
        // With a count of 1000, a caller's 200 stays 200, 5000 becomes 1000 and -3 becomes 0.
        if (values_.HasProperty(cap)) capacity = std::clamp(values_.GetInt(cap), 0, capacity);
        call.values.SetInt(cap, capacity);
    }
    for (const auto& [n, tex] : b.textures) call.values.SetTexture(n, tex);
    std::string error;
    if (!dev->Dispatch(call, &error)) {
        Log::Error(what + " of kernel '" + call.kernel + "': " + error + "; nothing dispatched");
        return false;
    }
    return true;
}

}  // namespace engine
