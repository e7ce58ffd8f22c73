// The compute device of the GL backend on an OpenGL 4.5 core context: buffers as
// storage buffers (append buffers with a separate 4-byte counter), compute
// programs from assets/shaders/NAME.comp, read-backs through a copy and a fence,
// and the programs of procedural draws from assets/shaders/NAME.glsl.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/render/ComputeDevice.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class GLComputeDevice : public ComputeDevice {
public:
    // makeCurrent makes the backend's context current. nullptr, with *error, when the
    // context lacks an entry point that compute needs.
    static std::shared_ptr<GLComputeDevice> Create(std::function<bool()> makeCurrent, std::string* error);
    ~GLComputeDevice() override;

    std::string name() const override { return "gl"; }
    DeviceBufferId CreateBuffer(size_t bytes, ComputeBufferType type, std::string* error) override;
    void ReleaseBuffer(DeviceBufferId id) override;
    bool IsLive(DeviceBufferId id) const override;
    bool Write(DeviceBufferId id, size_t offset, std::span<const uint8_t> bytes, std::string* error) override;
    bool Read(DeviceBufferId id, size_t offset, std::span<uint8_t> out, std::string* error) override;
    bool SetCounter(DeviceBufferId id, uint32_t value, std::string* error) override;
    bool GetCounter(DeviceBufferId id, uint32_t* value, std::string* error) override;
    bool CopyCount(DeviceBufferId source, DeviceBufferId destination, size_t dstOffset, std::string* error) override;
    bool KernelNames(const std::string& shader, std::vector<std::string>* names, std::string* error) override;
    std::array<uint32_t, 3> ThreadGroupSize(const std::string& shader, int kernel) override;
    std::array<uint32_t, 3> MaxGroups() const override;
    bool Dispatch(const DispatchCall& call, std::string* error) override;
    uint64_t BeginReadback(DeviceBufferId id, std::string* error) override;
    bool FinishReadback(uint64_t ticket, std::vector<uint8_t>* out) override;
    void Poll() override;

    // The GL name of an engine 2D texture (uploaded as needed), for sampler and image
    // uniforms; forWrite: a kernel writes it as an image.
    using TextureLookup = std::function<unsigned(const Texture&, bool forWrite)>;
    void SetTextureLookup(TextureLookup lookup);
    // A procedural draw into the framebuffer now bound. False, with *error, when
    // nothing was drawn.
    bool DrawProcedural(const ProceduralDrawCall& call, const Matrix4x4& view, const Matrix4x4& projection,
                        std::string* error);

    // Makes the program of the material's shader file and pass current, with the
    // material's values, textures and buffers and the pass state (blend, depth, cull).
    // For mesh draws; FinishDraw afterwards. False, with *error, when it cannot be drawn.
    bool PrepareDraw(const Material& material, int pass, const Matrix4x4& model, const Matrix4x4& view,
                     const Matrix4x4& projection, std::string* error);
    void FinishDraw();

    // Deletes every GL object while the context still exists; the device then holds
    // no live buffer.
    void Shutdown();

private:
    GLComputeDevice() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
