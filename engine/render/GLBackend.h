// OpenGL backend, headless: an EGL display on the Mesa surfaceless platform, an
// OpenGL core context current without a surface, and one offscreen framebuffer
// per camera render. The pixels stay on the device until a CPU reader asks for
// them (the target texture's pixels, the last screen image, a PNG): reading every
// camera back each frame would cost more than the drawing.
#pragma once

#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"

namespace engine {

class GLBackend : public RenderBackend {
public:
    // nullptr, with the reason in *error, when no EGL device or GL context can be
    // had (no crash, nothing left open).
    static std::unique_ptr<GLBackend> Create(std::string* error = nullptr);
    ~GLBackend() override;
    GLBackend(const GLBackend&) = delete;
    GLBackend& operator=(const GLBackend&) = delete;

    std::string name() const override { return "gl"; }
    void BeginCamera(const CameraRenderInfo& info) override;
    void Draw(const DrawCall& draw) override;
    void EndCamera() override;
    void DrawProcedural(const ProceduralDrawCall& call) override;
    // The GL compute device on a 4.5 context; nullptr on a 3.3 one (compute unavailable).
    std::shared_ptr<ComputeDevice> compute() override;
    // The OpenGL version of the context, as major × 10 + minor (45 or 33).
    int contextVersion() const;

    // The pixels of the last camera that rendered to the screen (no target).
    const Texture2D& lastScreenImage() const;
    // Writes the last screen image as PNG.
    bool SaveScreenPNG(const std::string& file, std::string* error = nullptr) const;
    // GL_RENDERER and GL_VERSION of the context.
    std::string rendererInfo() const;

private:
    GLBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
