/*
 * Keeps images on the CPU as bottom-up RGBA rows, converts them to and from PNG through libpng,
 * and tracks render targets whose pixels may arrive later from a backend. A render target either
 * receives pixels directly or stores a function that pixels() runs at the first CPU read;
 * ToTexture2D and ReadPixels both go through that call. Pixel writes to a Texture2D leave the
 * version alone until Apply, whereas Reinitialize and storing a render or a clear colour raise it
 * at once. A process-wide pool hands out temporary targets, and the active target is held weakly.
 */
#include "engine/render/Texture.h"

#include <png.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace engine {

namespace {

// A picture file larger than this is refused unread.
constexpr std::size_t kMaxPngFileBytes = 64u << 20;
// Atomic, so textures built on different threads still get distinct ids; the first id is 1.
std::atomic<uint64_t> gNextTextureId{1};

// Clamping comes before scaling, since 1.2 would otherwise give 306 and not fit a byte. lround
// takes halves away from zero: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float v) {
    const float c = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    return static_cast<uint8_t>(std::lround(c * 255.0f));
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}
}  // namespace

Color32 Color32::From(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Texture::Texture() : id_(gNextTextureId++) {}

// A copy counts as a separate texture: it takes a fresh id, and its version starts again at 1 from
// the member default.
Texture::Texture(const Texture& other)
    : name_(other.name_),
      width_(other.width_),
      height_(other.height_),
      filter_(other.filter_),
      wrap_(other.wrap_),
      id_(gNextTextureId++) {}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height) { Reinitialize(width, height); }

void Texture2D::Reinitialize(int width, int height) {
    // GetPixel32 relies on what is set up here: at least one pixel, and exactly width_ * height_
    // entries in pixels_. The factors are widened before multiplying so that a large size does not
    // overflow int.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{255, 255, 255, 255});
    Touch();
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    // In a 4x4 texture, (-3, 5) clamps to (0, 3), which is index 3 * 4 + 0 = 12.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Color Texture2D::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Texture2D::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

bool Texture2D::SetPixels32(std::span<const Color32> pixels) {
    // The copy below does no bounds check of its own. Only the count is compared, so 16 pixels
    // laid out as 2x8 also pass for a 4x4 texture.
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels32: " + std::to_string(pixels.size()) + " pixels for a " +
                   std::to_string(width_) + "x" + std::to_string(height_) + " texture");
        return false;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    return true;
}

namespace {
struct PngReadSource {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

// libpng has no notion of a short read here: the callback must deliver count bytes or not return.
// png_error leaves through PngErrorFn to the setjmp in DecodePNG.
void PngRead(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngReadSource*>(png_get_io_ptr(png));
    if (src->offset + count > src->bytes.size()) png_error(png, "truncated PNG data");
    std::memcpy(out, src->bytes.data() + src->offset, count);
    src->offset += count;
}

void PngWrite(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void PngFlush(png_structp) {}

// libpng reports errors through longjmp; messages are kept for the caller.
void PngErrorFn(png_structp png, png_const_charp msg) {
    auto* text = static_cast<std::string*>(png_get_error_ptr(png));
    // Stored before the jump, as nothing after it runs; the setjmp branches of the decoder and
    // encoder put this text in their error.
    if (text) *text = msg;
    png_longjmp(png, 1);
}
void PngWarningFn(png_structp, png_const_charp) {}
}  // namespace

std::shared_ptr<Texture2D> Texture2D::DecodePNG(std::span<const uint8_t> bytes, std::string* error) {
    // The length test comes first so that the signature check never reads past a shorter buffer.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) {
        SetError(error, "not a PNG file");
        return nullptr;
    }
    std::string message;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &message, PngErrorFn, PngWarningFn);
    if (!png) {
        SetError(error, "cannot start the PNG reader");
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        SetError(error, "cannot start the PNG reader");
        return nullptr;
    }
    PngReadSource src{bytes, 0};
    // Everything touched after setjmp that must survive a longjmp lives outside.
    std::vector<uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 w = 0, h = 0;
    // setjmp returns 0 when first called; a libpng error in the calls below comes back here with a
    // nonzero value, so this one branch does the cleanup for all of them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        SetError(error, "bad PNG data: " + message);
        return nullptr;
    }
    png_set_read_fn(png, &src, PngRead);
    // A wider or taller image fails in png_read_info, which bounds the pixel buffer below to 16384
    // * 16384 * 4 bytes, or 1 GiB.
    png_set_user_limits(png, 16384, 16384);
    png_read_info(png, info);
    w = png_get_image_width(png, info);
    h = png_get_image_height(png, info);
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    // The requests from here on bring every colour type to four 8-bit channels, the layout rgba is
    // sized for. A 2-bit grey image without transparency becomes 8-bit grey, then RGB, then gains
    // a 0xff filler as alpha; a palette image with a tRNS chunk takes its alpha from there and
    // needs no filler.
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Has to follow the transform requests, since it makes them take effect in the row layout that
    // the read uses.
    png_read_update_info(png, info);
    rgba.resize(static_cast<size_t>(w) * h * 4);
    rows.resize(h);
    for (png_uint_32 y = 0; y < h; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * w * 4;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    auto tex = std::make_shared<Texture2D>(static_cast<int>(w), static_cast<int>(h));
    auto px = tex->mutablePixels();
    for (png_uint_32 y = 0; y < h; ++y) {
        // PNG rows run top-down; ours bottom-up.
        const uint8_t* row = rgba.data() + static_cast<size_t>(h - 1 - y) * w * 4;
        for (png_uint_32 x = 0; x < w; ++x)
            px[static_cast<size_t>(y) * w + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
    }
    tex->Apply();
    return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadPNG(const std::filesystem::path& file, std::string* error) {
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadFileBytes(file, kMaxPngFileBytes);
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return nullptr;
    }
    std::string why;
    auto tex = DecodePNG(bytes, &why);
    if (!tex) {
        // DecodePNG sees only bytes, so the file's path is added to its message here.
        SetError(error, why + " (" + file.string() + ")");
        return nullptr;
    }
    tex->SetName(file.stem().string());
    return tex;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    std::string message;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &message, PngErrorFn, PngWarningFn);
    if (!png) return {};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // Built before setjmp, so that a longjmp does not skip its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height_));
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        Log::Error("PNG encoding failed: " + message);
        return {};
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Color32 is four tightly packed bytes.
    static_assert(sizeof(Color32) == 4);
    auto* base = reinterpret_cast<png_bytep>(const_cast<Color32*>(pixels_.data()));
    // Points the rows in reverse order, because PNG wants the top row first: at height 3, file
    // rows 0, 1, 2 are stored rows 2, 1, 0.
    for (int y = 0; y < height_; ++y)
        rows[static_cast<size_t>(y)] = base + static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) * 4;
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool Texture2D::SavePNG(const std::filesystem::path& file, std::string* error) const {
    const auto bytes = EncodeToPNG();
    // A successful encode holds at least the PNG signature, so empty can only mean failure.
    if (bytes.empty()) {
        SetError(error, "PNG encoding failed");
        return false;
    }
    // Temp file then rename: a kill or a full disk never leaves a cut picture.
    try {
        WriteFileAtomically(file, std::span<const uint8_t>(bytes.data(), bytes.size()));
    } catch (const std::exception& e) {
        SetError(error, e.what());
        return false;
    }
    return true;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : depth_(depthBits), format_(format) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

std::span<const Color32> RenderTexture::pixels() const {
    if (fetch_) {
        // Taken out before the call, so each stored readback runs at most once, even when it
        // yields nothing. A result of another size is discarded and pixels_ stays as it was.
        auto fetch = std::move(fetch_);
        fetch_ = nullptr;
        std::vector<Color32> px = fetch();
        if (px.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_)) pixels_ = std::move(px);
    }
    return pixels_;
}

void RenderTexture::StoreRenderedSource(std::function<std::vector<Color32>()> fetch) {
    // Replaces a readback that was never run, so renders nobody reads on the CPU cost no transfer.
    fetch_ = std::move(fetch);
    created_ = true;
    Touch();
}

void RenderTexture::Release() {
    // Dropped together with the pixels; otherwise the next read would bring the released image
    // back.
    fetch_ = nullptr;
    created_ = false;
    pixels_.clear();
    Touch();
}

void RenderTexture::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.clear();
    // A pending readback belongs to the render at the old size.
    fetch_ = nullptr;
    Touch();
}

std::shared_ptr<Texture2D> RenderTexture::ToTexture2D() const {
    auto tex = std::make_shared<Texture2D>(width_, height_);
    const auto px = pixels();
    // Without a full set of pixels the copy keeps the opaque white its constructor gave it, and
    // SetPixels32 is not called just to log an error.
    if (px.size() == static_cast<size_t>(width_) * static_cast<size_t>(height_)) tex->SetPixels32(px);
    tex->SetName(name_);
    tex->Apply();
    return tex;
}

void RenderTexture::StoreRenderedPixels(std::vector<Color32> pixels) {
    // An older pending readback would otherwise overwrite these pixels at the next read.
    fetch_ = nullptr;
    pixels_ = std::move(pixels);
    created_ = true;
    Touch();
}

void RenderTexture::StoreClear(Color c) {
    fetch_ = nullptr;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32::From(c));
    created_ = true;
    Touch();
}

// ---- Temporaries and the active texture ----

namespace {
struct TemporaryPool {
    struct Entry {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
        int idle = 0;  // requests since it was given back
    };
    std::vector<Entry> entries;
};
TemporaryPool& Pool() {
    static TemporaryPool pool;
    return pool;
}
std::weak_ptr<RenderTexture>& Active() {
    static std::weak_ptr<RenderTexture> active;
    return active;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           RenderTextureFormat format) {
    auto& entries = Pool().entries;
    width = std::max(1, width);
    height = std::max(1, height);
    std::shared_ptr<RenderTexture> found;
    for (auto& e : entries) {
        if (e.inUse) continue;
        // Counts one request that passed this free entry by; a match resets it. With the limit of
        // 64 below, an entry goes at the 65th such request in a row. The loop continues after a
        // match so that the remaining free entries age too.
        ++e.idle;
        if (!found && e.texture->width() == width && e.texture->height() == height && e.texture->depth() == depthBits &&
            e.texture->format() == format) {
            e.inUse = true;
            e.idle = 0;
            found = e.texture;
        }
    }
    // Unused temporaries are dropped once many later requests passed them by.
    std::erase_if(entries, [](const TemporaryPool::Entry& e) { return !e.inUse && e.idle > 64; });
    // A reused target comes back as its last user left it, with its pixels, name and filter
    // settings.
    if (found) return found;
    auto t = std::make_shared<RenderTexture>(width, height, depthBits, format);
    t->SetName("Temporary");
    // The pool's own reference keeps the target alive for reuse after the caller lets go of it.
    entries.push_back({t, true, 0});
    return t;
}

void RenderTexture::ReleaseTemporary(RenderTexture* texture) {
    // A pointer that is not in the pool, null included, matches no entry and changes nothing.
    for (auto& e : Pool().entries)
        if (e.texture.get() == texture) {
            e.inUse = false;
            e.idle = 0;
        }
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) { ReleaseTemporary(texture.get()); }

int RenderTexture::temporariesInUse() {
    int n = 0;
    for (const auto& e : Pool().entries) n += e.inUse ? 1 : 0;
    return n;
}

std::shared_ptr<RenderTexture> RenderTexture::active() { return Active().lock(); }
// Stored weakly, so being active does not keep a target alive; once its last owner is gone,
// active() returns null.
void RenderTexture::SetActive(const std::shared_ptr<RenderTexture>& texture) { Active() = texture; }

bool Texture2D::ReadPixels(int x, int y, int width, int height, int destX, int destY) {
    const std::shared_ptr<RenderTexture> src = RenderTexture::active();
    if (!src) {
        Log::Error("Texture2D.ReadPixels: no render texture is active");
        return false;
    }
    // Checked whole before copying, so a refused call writes no pixel. An empty rectangle within
    // bounds copies nothing and still succeeds, provided the source holds pixels.
    if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > src->width() || y + height > src->height() ||
        destX < 0 || destY < 0 || destX + width > width_ || destY + height > height_) {
        Log::Error("Texture2D.ReadPixels: the rectangle leaves the source or this texture");
        return false;
    }
    // May run the pending device readback, so the size is tested on what it returned.
    const auto px = src->pixels();
    if (px.size() != static_cast<size_t>(src->width()) * static_cast<size_t>(src->height())) {
        Log::Error("Texture2D.ReadPixels: the render texture holds no pixels");
        return false;
    }
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels_[static_cast<size_t>(destY + row) * static_cast<size_t>(width_) + static_cast<size_t>(destX + col)] =
                px[static_cast<size_t>(y + row) * static_cast<size_t>(src->width()) + static_cast<size_t>(x + col)];
    return true;
}

}  // namespace engine
