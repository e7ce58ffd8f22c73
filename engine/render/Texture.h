// Textures: still images (Texture2D, 8-bit RGBA held on the CPU, from PNG files
// or pixels) and render textures (targets of cameras). Rows run bottom-up:
// pixel (0, 0) is the lower-left corner, texture coordinate (0, 0) likewise.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel clamped to 0..1 and rounded.
    static Color32 From(Color c);
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    friend bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    virtual ~Texture() = default;
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode f) { filter_ = f; }
    TextureWrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrapMode w) { wrap_ = w; }
    uint64_t id() const { return id_; }
    // Bumped when the pixels change (Apply, a render into the texture).
    uint64_t version() const { return version_; }

    // The CPU copy of the pixels, width × height, bottom row first. Empty for a
    // render texture that has not been rendered into by a pixel-producing backend.
    virtual std::span<const Color32> pixels() const = 0;

protected:
    Texture();
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    void Touch() { ++version_; }

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Repeat;

private:
    uint64_t id_;
    uint64_t version_ = 1;
};

class Texture2D : public Texture {
public:
    // Opaque white pixels. Sizes below 1 are raised to 1.
    Texture2D(int width, int height);
    Texture2D(const Texture2D& other) = default;

    // Reads a PNG file (any bit depth or colour type, converted to 8-bit RGBA).
    // Returns nullptr and fills *error ("cannot open ...", "not a PNG file ...").
    static std::shared_ptr<Texture2D> LoadPNG(const std::filesystem::path& file, std::string* error = nullptr);
    static std::shared_ptr<Texture2D> DecodePNG(std::span<const uint8_t> bytes, std::string* error = nullptr);
    // PNG bytes of the pixels (top row first in the file, as PNG wants).
    std::vector<uint8_t> EncodeToPNG() const;
    bool SavePNG(const std::filesystem::path& file, std::string* error = nullptr) const;

    // Outside the texture: GetPixel clamps, SetPixel ignores.
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    void SetPixel32(int x, int y, Color32 c);
    // A whole image of width × height pixels; refused (false) when the size differs.
    bool SetPixels32(std::span<const Color32> pixels);
    // Resizes, keeping nothing (opaque white).
    void Reinitialize(int width, int height);
    // Copies the source rectangle (x, y, width, height; rows bottom-up) of the active
    // render texture to (destX, destY) of this texture; Apply to upload. False with an
    // error when no render texture is active or the rectangle leaves either texture.
    bool ReadPixels(int x, int y, int width, int height, int destX, int destY);
    // Marks the pixels changed so that backends upload them again.
    void Apply() { Touch(); }

    std::span<const Color32> pixels() const override { return pixels_; }
    std::span<Color32> mutablePixels() { return pixels_; }

private:
    std::vector<Color32> pixels_;
};

enum class RenderTextureFormat { ARGB32, ARGBFloat, Depth };

class RenderTexture;

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }
    // Creation of the device surface happens at the first render; these follow
    // the engine's usual shape for callers that create and release explicitly.
    bool Create() {
        created_ = true;
        return true;
    }
    void Release();
    bool IsCreated() const { return created_; }
    // Changes the size (drops the pixels).
    void SetSize(int width, int height);

    // The pixels of the last render into this texture by a backend that produces
    // pixels (the GL backend); empty otherwise. They are read back from the device
    // here, at the first CPU read after a render, not at every render.
    std::span<const Color32> pixels() const override;
    // A still copy of the pixels (opaque white when nothing was rendered yet).
    std::shared_ptr<Texture2D> ToTexture2D() const;

    // Written by compute kernels as an image (set before the first use).
    bool enableRandomWrite() const { return randomWrite_; }
    void SetEnableRandomWrite(bool on) { randomWrite_ = on; }

    // Temporary targets: one of that size and format not in use, or a new one; given
    // back with ReleaseTemporary (unused ones are dropped after a few frames' worth
    // of further requests).
    static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits = 0,
                                                       RenderTextureFormat format = RenderTextureFormat::ARGB32);
    static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
    static void ReleaseTemporary(RenderTexture* texture);
    // How many temporaries are taken and not given back.
    static int temporariesInUse();

    // The render target in use for immediate work: what Texture2D::ReadPixels reads and
    // Graphics::ClearRenderTarget clears (nullptr: the screen, or the texture is gone).
    static std::shared_ptr<RenderTexture> active();
    static void SetActive(const std::shared_ptr<RenderTexture>& texture);

    // For backends: stores the pixels of a finished render (width × height).
    void StoreRenderedPixels(std::vector<Color32> pixels);
    // For backends: clears the CPU copy to a colour.
    void StoreClear(Color c);
    // Times the depth of this texture was cleared by Graphics::ClearRenderTarget.
    int depthClearCount() const { return depthClears_; }
    void StoreDepthClear() { ++depthClears_; }
    // For backends: a render finished on the device; fetch reads its pixels back
    // (width × height, or nothing when the device is gone) at the first CPU read.
    void StoreRenderedSource(std::function<std::vector<Color32>()> fetch);

private:
    int depth_;
    RenderTextureFormat format_;
    bool created_ = false;
    int depthClears_ = 0;
    bool randomWrite_ = false;
    mutable std::vector<Color32> pixels_;
    mutable std::function<std::vector<Color32>()> fetch_;
};

}  // namespace engine
