// Cost of tessellating one cockpit page on the screen's worker task: 2,000
// glyphs (100 strings of 20 characters on both text pages, with the three
// alignments and rotated matrices) and 500 lines, with the cockpit atlas.
// Variants: the page alone, the page inside a rotated clip rectangle, and the
// whole cycle of a display frame (reset, recording, tessellation).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cockpit/GlyphTessellation.h"
#include "cockpit/GlyphsDefinition.h"

namespace {

using Type = DrawCommand::DrawCommandType;

// The page is a list of commands whose order matters: state such as the clip, character page and
// colour comes before the drawing that is to use it. Unclipped it holds 2 + 100 + 1 + 500 = 603
// commands; the clip adds three in front.
std::vector<DrawCommand> MakePage(bool clipped) {
    std::vector<DrawCommand> page;
    if (clipped) {
        DrawCommand push;
        push.type = Type::PUSH_MATRIX;
        // The rotation is pushed only around SET_CLIP. The pop straight after it leaves the
        // rectangle turned, while the strings and lines that follow are not turned with it.
        push.matrix = float2x3::Rotation(5);
        page.push_back(push);
        DrawCommand clip;
        clip.type = Type::SET_CLIP;
        clip.point0 = {-0.9f, -0.9f};
        clip.point1 = {0.9f, 0.9f};
        page.push_back(clip);
        DrawCommand pop;
        pop.type = Type::POP_MATRIX;
        page.push_back(pop);
    }
    const std::string text = "ALT 12345 KEAS 285.0";  // 20 characters
    for (int i = 0; i < 100; ++i) {
        // True at 0 and 50, so the first 50 strings use page 0 and the rest page 1: 1,000 glyphs
        // each.
        if (i % 50 == 0) {
            DrawCommand pageCmd;
            pageCmd.type = Type::SET_CHAR_PAGE;
            pageCmd.code = i == 0 ? 0 : 1;
            page.push_back(pageCmd);
        }
        DrawCommand s;
        s.type = Type::DRAW_STRING;
        s.text = text;
        const float y = -1.0f + 0.02f * static_cast<float>(i);
        // Seven rotations and three alignments repeat at different rates, so all 21 pairings
        // occur. The cast below relies on the enum covering 0 to 2.
        s.matrix = float2x3::Translation(0.0f, y) * float2x3::Rotation(static_cast<float>(i % 7));
        s.align = static_cast<GlyphHorizontalAlignment>(i % 3);
        s.width = 0.5f;
        page.push_back(s);
    }
    DrawCommand colour;
    colour.type = Type::SET_COLOR;
    colour.color0 = {0.2f, 1.0f, 0.2f, 1.0f};
    page.push_back(colour);
    for (int i = 0; i < 500; ++i) {
        DrawCommand l;
        l.type = Type::DRAW_LINE;
        // The end points mirror each other about the origin, so every line passes through the
        // centre. At i = 250, t is 0.5 and the line runs from (0, -1) to (0, 1).
        const float t = static_cast<float>(i) / 500.0f;
        l.point0 = {-1.0f + 2.0f * t, -1.0f};
        l.point1 = {1.0f - 2.0f * t, 1.0f};
        page.push_back(l);
    }
    return page;
}

GlyphBatch MakeBatch() {
    std::string error;
    const auto glyphs = GlyphsDefinition::Cockpit(&error);
    if (!glyphs) {
        std::fprintf(stderr, "cockpit glyphs: %s\n", error.c_str());
        // A batch cannot be built without the glyph set, so the whole run ends here with the
        // reason on stderr.
        std::abort();
    }
    return GlyphBatch(glyphs->GlyphBounds(), glyphs->CharMapPages());
}

void Tessellate(benchmark::State& state, bool clipped) {
    GlyphBatch batch = MakeBatch();
    const std::vector<DrawCommand> page = MakePage(clipped);
    for (auto _ : state) {
        // Resetting the batch and copying the page stay outside the timing, which leaves
        // TessellateAll as the measured work.
        state.PauseTiming();
        batch.ResetBatch();
        batch.commands = page;
        state.ResumeTiming();
        batch.TessellateAll();
        benchmark::DoNotOptimize(batch.vertices.data());
    }
    // The batch still holds the last iteration's output here; three indices make one triangle.
    state.counters["triangles"] = static_cast<double>(batch.indices.size() / 3);
}

void BM_TessellatePage(benchmark::State& state) { Tessellate(state, false); }
BENCHMARK(BM_TessellatePage)->Unit(benchmark::kMicrosecond);

void BM_TessellatePageInRotatedClip(benchmark::State& state) { Tessellate(state, true); }
BENCHMARK(BM_TessellatePageInRotatedClip)->Unit(benchmark::kMicrosecond);

// Reset, recording (one command appended per operation) and tessellation.
void BM_DisplayFrameCycle(benchmark::State& state) {
    GlyphBatch batch = MakeBatch();
    const std::vector<DrawCommand> page = MakePage(false);
    for (auto _ : state) {
        batch.ResetBatch();
        // Recording goes through AddCommand and is timed, unlike the untimed assignment in
        // Tessellate.
        for (const DrawCommand& c : page) batch.AddCommand(c);
        batch.TessellateAll();
        benchmark::DoNotOptimize(batch.vertices.data());
    }
}
BENCHMARK(BM_DisplayFrameCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
