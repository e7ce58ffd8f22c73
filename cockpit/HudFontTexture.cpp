// The HUD font texture, drawn to fit the glyph table: letters and digits from
// DejaVu Sans Mono (FreeType, through the engine's glyph atlas), the symbols as
// anti-aliased strokes. Coverage goes into the alpha of white texels.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

#include "cockpit/HudDrawing.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture.h"

namespace KORV {

namespace {

using engine::Vector2;

constexpr int kSize = HudDrawing::TextureSize;
// Stroke half-width of the drawn symbols, in texels.
constexpr float kStroke = 2.5f;
// The line strip's column and rows (from the top): the caged velocity vector's
// left wing is drawn over them, centred on the strip.
constexpr float kStripRow = 39.0f;
constexpr float kStripHalfWidth = 3.5f;

// Coverage of the whole texture, rows from the top; strokes combine by maximum.
class Canvas {
public:
    Canvas() : cover_(static_cast<std::size_t>(kSize) * kSize, 0.0f) {}

    // The glyph of a code: drawing is limited to its rectangle; coordinates are
    // texels from the rectangle's top-left corner.
    void Select(int code) {
        const auto& t = HudDrawing::GlyphTable();
        const auto i = static_cast<std::size_t>(code) * 4;
        x0_ = static_cast<int>(t[i]);
        y0_ = static_cast<int>(t[i + 1]);
        w_ = static_cast<int>(t[i + 2]);
        h_ = static_cast<int>(t[i + 3]);
    }
    int width() const { return w_; }
    int height() const { return h_; }

    void Put(int x, int y, float c) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        float& dst = cover_[static_cast<std::size_t>(y0_ + y) * kSize + static_cast<std::size_t>(x0_ + x)];
        dst = std::max(dst, std::clamp(c, 0.0f, 1.0f));
    }

    // A segment of half-width hw with round ends.
    void Segment(Vector2 a, Vector2 b, float hw = kStroke) {
        ForBox(std::min(a.x, b.x) - hw - 1, std::min(a.y, b.y) - hw - 1, std::max(a.x, b.x) + hw + 1,
               std::max(a.y, b.y) + hw + 1, [&](Vector2 p) {
                   const Vector2 ab = b - a;
                   const float len2 = Vector2::Dot(ab, ab);
                   const float t = len2 > 0.0f ? std::clamp(Vector2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
                   return hw + 0.5f - (p - (a + ab * t)).magnitude();
               });
    }
    void Ring(Vector2 c, float r, float hw = kStroke) {
        ForBox(c.x - r - hw - 1, c.y - r - hw - 1, c.x + r + hw + 1, c.y + r + hw + 1,
               [&](Vector2 p) { return hw + 0.5f - std::fabs((p - c).magnitude() - r); });
    }
    void Disc(Vector2 c, float r) {
        ForBox(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1,
               [&](Vector2 p) { return r + 0.5f - (p - c).magnitude(); });
    }
    // A filled triangle (either winding).
    void Triangle(Vector2 a, Vector2 b, Vector2 c) {
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        const float s = area < 0.0f ? -1.0f : 1.0f;
        auto edge = [s](Vector2 p, Vector2 q, Vector2 x) {
            const Vector2 d = q - p;
            return s * (d.x * (x.y - p.y) - d.y * (x.x - p.x)) / d.magnitude();
        };
        ForBox(std::min({a.x, b.x, c.x}) - 1, std::min({a.y, b.y, c.y}) - 1, std::max({a.x, b.x, c.x}) + 1,
               std::max({a.y, b.y, c.y}) + 1, [&](Vector2 p) {
                   return 0.5f + std::min({edge(a, b, p), edge(b, c, p), edge(c, a, p)});
               });
    }

    // A glyph bitmap of the atlas with its top-left texel at (x, y).
    void Bitmap(const engine::GlyphAtlas& atlas, const engine::GlyphInfo& g, int x, int y) {
        const engine::Texture2D& tex = *atlas.texture();
        const int left = static_cast<int>(std::lround(g.uvRect.x * static_cast<float>(tex.width())));
        const int bottom = static_cast<int>(std::lround(g.uvRect.y * static_cast<float>(tex.height())));
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx)
                Put(x + gx, y + gy, tex.GetPixel32(left + gx, bottom + g.height - 1 - gy).a / 255.0f);
    }

    const std::vector<float>& cover() const { return cover_; }

private:
    template <class F>
    void ForBox(float xmin, float ymin, float xmax, float ymax, F&& coverage) {
        const int ix0 = std::max(0, static_cast<int>(std::floor(xmin)));
        const int iy0 = std::max(0, static_cast<int>(std::floor(ymin)));
        const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(xmax)));
        const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(ymax)));
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x)
                Put(x, y, coverage(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    }

    std::vector<float> cover_;
    int x0_ = 0, y0_ = 0, w_ = 0, h_ = 0;
};

// Draws a character of the font centred across the rectangle, on a baseline at
// `baseline` texels from its top.
void FontGlyph(Canvas& canvas, const engine::GlyphAtlas& atlas, char32_t ch, float baseline) {
    const engine::GlyphInfo* g = atlas.Find(ch);
    if (!g) return;
    const int x = (canvas.width() - g->width) / 2;
    const int y = static_cast<int>(std::lround(baseline)) - g->bearingY;
    canvas.Bitmap(atlas, *g, x, y);
}

void DrawSymbols(Canvas& k) {
    auto V = [](float x, float y) { return Vector2{x, y}; };
    // Boresight: a cross open at the centre.
    k.Select('+');
    k.Segment(V(4, 28), V(20, 28));
    k.Segment(V(36, 28), V(52, 28));
    k.Segment(V(28, 4), V(28, 20));
    k.Segment(V(28, 36), V(28, 52));
    // Speedbrake scale: a bar with ticks at the ends and the middle.
    k.Select(',');
    k.Segment(V(4, 20), V(164, 20));
    for (const float x : {4.0f, 84.0f, 164.0f}) k.Segment(V(x, 10), V(x, 30));
    // Glideslope pointer: a triangle pointing left.
    k.Select('.');
    k.Triangle(V(6, 24), V(38, 8), V(38, 40));
    // Tape pointer: a bar level with the current value.
    k.Select('=');
    k.Segment(V(4, 20), V(36, 20), 3.0f);
    // Runway centreline end marker: a small circle.
    k.Select('@');
    k.Ring(V(16, 16), 10.0f);
    // Pitch lines: below the horizon dashed with the ends turned up, above it
    // solid with the ends turned down; both open in the middle.
    k.Select('[');
    for (float x = 4.0f; x < 140.0f; x += 32.0f) k.Segment(V(x, 20), V(std::min(x + 20.0f, 140.0f), 20));
    for (float x = 204.0f; x < 340.0f; x += 32.0f) k.Segment(V(x, 20), V(std::min(x + 20.0f, 340.0f), 20));
    k.Segment(V(4, 20), V(4, 6));
    k.Segment(V(340, 20), V(340, 6));
    k.Select('\\');
    k.Segment(V(3, 20), V(341, 20));
    k.Select(']');
    k.Segment(V(4, 20), V(140, 20));
    k.Segment(V(204, 20), V(340, 20));
    k.Segment(V(4, 20), V(4, 34));
    k.Segment(V(340, 20), V(340, 34));
    // Speedbrake pointers: the command below the scale points up, the actual
    // position above it points down.
    k.Select('^');
    k.Triangle(V(20, 6), V(34, 40), V(6, 40));
    k.Select('_');
    k.Triangle(V(6, 8), V(34, 8), V(20, 34));
    // Decimal point, on the small digits' baseline.
    k.Select('`');
    k.Disc(V(8, 26), 3.0f);
    // Velocity vector: a circle with wings and a fin. The caged symbol's left wing
    // is also the line strip.
    k.Select('{');
    k.Ring(V(52, kStripRow), 14.0f, 3.0f);
    k.Segment(V(2, kStripRow), V(38, kStripRow), kStripHalfWidth);
    k.Segment(V(66, kStripRow), V(102, kStripRow), kStripHalfWidth);
    k.Segment(V(52, kStripRow - 14), V(52, kStripRow - 30), 3.0f);
    k.Select('}');
    k.Ring(V(52, 36), 14.0f, 3.0f);
    k.Segment(V(4, 36), V(38, 36), 3.0f);
    k.Segment(V(66, 36), V(100, 36), 3.0f);
    k.Segment(V(52, 22), V(52, 6), 3.0f);
    // Guidance symbol: a diamond.
    k.Select('|');
    k.Segment(V(20, 6), V(34, 20));
    k.Segment(V(34, 20), V(20, 34));
    k.Segment(V(20, 34), V(6, 20));
    k.Segment(V(6, 20), V(20, 6));
    // Outer-glideslope and flare indicators: a bar open in the middle.
    k.Select('~');
    k.Segment(V(4, 20), V(64, 20));
    k.Segment(V(104, 20), V(164, 20));
}

void DrawCharacters(Canvas& k, const engine::GlyphAtlas& large, const engine::GlyphAtlas& small) {
    // Large digits 0-9 live at codes 33..42.
    for (int d = 0; d < 10; ++d) {
        k.Select(33 + d);
        FontGlyph(k, large, static_cast<char32_t>('0' + d), 41.0f);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        k.Select(c);
        FontGlyph(k, large, static_cast<char32_t>(c), 41.0f);
    }
    for (const int c : {'-', '/'}) {
        k.Select(c);
        FontGlyph(k, large, static_cast<char32_t>(c), 41.0f);
    }
    for (int c = '0'; c <= '9'; ++c) {
        k.Select(c);
        FontGlyph(k, small, static_cast<char32_t>(c), 26.0f);
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        k.Select(c);
        FontGlyph(k, small, static_cast<char32_t>(c), 26.0f);
    }
    for (const int c : {';', '<', '>', '?'}) {
        k.Select(c);
        FontGlyph(k, small, static_cast<char32_t>(c), 28.0f);
    }
}

std::shared_ptr<engine::Texture2D> BuildTexture(std::string* error) {
    std::u32string chars = U"-/;<>?";
    for (char32_t c = U'0'; c <= U'9'; ++c) chars += c;
    for (char32_t c = U'A'; c <= U'Z'; ++c) chars += c;
    for (char32_t c = U'a'; c <= U'z'; ++c) chars += c;
    engine::GlyphAtlasOptions largeOptions;
    largeOptions.pixelSize = 46;
    largeOptions.characters = chars;
    engine::GlyphAtlasOptions smallOptions = largeOptions;
    smallOptions.pixelSize = 34;
    auto large = engine::GlyphAtlas::Default(engine::DefaultFont::SansMono, largeOptions, error);
    if (!large) return nullptr;
    auto small = engine::GlyphAtlas::Default(engine::DefaultFont::SansMono, smallOptions, error);
    if (!small) return nullptr;

    Canvas canvas;
    DrawCharacters(canvas, *large, *small);
    DrawSymbols(canvas);

    auto tex = std::make_shared<engine::Texture2D>(kSize, kSize);
    tex->SetName("HUD font");
    auto px = tex->mutablePixels();
    const std::vector<float>& cover = canvas.cover();
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float c = cover[static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)];
            // Texture rows run bottom-up.
            px[static_cast<std::size_t>(kSize - 1 - y) * kSize + static_cast<std::size_t>(x)] =
                engine::Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(c * 255.0f))};
        }
    }
    tex->SetFilterMode(engine::FilterMode::Bilinear);
    tex->SetWrapMode(engine::TextureWrapMode::Clamp);
    tex->Apply();
    return tex;
}

}  // namespace

std::shared_ptr<engine::Texture2D> HudFontTexture(std::string* error) {
    static std::mutex mutex;
    static std::shared_ptr<engine::Texture2D> texture;
    static std::string failure;
    const std::lock_guard<std::mutex> lock(mutex);
    if (!texture && failure.empty()) {
        std::string why;
        texture = BuildTexture(&why);
        if (!texture) failure = why.empty() ? "the HUD font could not be loaded" : why;
    }
    if (!texture && error) *error = failure;
    return texture;
}

}  // namespace KORV
