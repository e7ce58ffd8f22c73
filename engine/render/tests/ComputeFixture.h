// Shared by the compute tests: generated 28-byte star records, the CPU filter and
// the CPU reference kernel of the radius search.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/ComputeDevice.h"

namespace engine::testing {

struct GalPoint {
    float position[3];
    float intensity_density_kelvin[3];
    float index;
};
static_assert(sizeof(GalPoint) == 28);

inline float Distance(const GalPoint& p, const Vector4& c) {
    const float dx = p.position[0] - c.x, dy = p.position[1] - c.y, dz = p.position[2] - c.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// n records in the cube -1..1, none within a relative 1e-6 of the radius around centre
// (so float rounding on either device cannot move one across it); index = row.
inline std::vector<GalPoint> GeneratePoints(int n, Vector4 centre, float radius) {
    std::vector<GalPoint> out;
    out.reserve(static_cast<size_t>(n));
    uint64_t state = 0x2545F4914F6CDD1Dull;
    auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<float>((state >> 40) & 0xffffff) / static_cast<float>(0x1000000) * 2.0f - 1.0f;
    };
    while (static_cast<int>(out.size()) < n) {
        GalPoint p{{next(), next(), next()}, {next(), 0.001f, 5000.0f}, static_cast<float>(out.size())};
        if (std::fabs(Distance(p, centre) - radius) < 1e-6f * radius) continue;
        out.push_back(p);
    }
    return out;
}

inline std::vector<GalPoint> CpuFilter(const std::vector<GalPoint>& pts, Vector4 centre, float radius) {
    std::vector<GalPoint> out;
    for (const auto& p : pts)
        if (Distance(p, centre) < radius) out.push_back(p);
    return out;
}

// The CPU twin of assets/shaders/Engine/RadiusSearch.comp.
inline void RegisterRadiusSearchKernel() {
    CpuComputeDevice::RegisterKernel(
        "Engine/RadiusSearch", "CSMain", {64, 1, 1}, {"inBuffer", "outBuffer"}, [](KernelContext& k) {
            auto in = k.Data<GalPoint>("inBuffer");
            const size_t threads = static_cast<size_t>(k.groups[0]) * k.groupSize[0] * k.groups[1] * k.groupSize[1] *
                                   k.groups[2] * k.groupSize[2];
            const float r = k.GetFloat("radius");
            const Vector4 c = k.GetVector("campos");
            for (size_t i = 0; i < std::min(threads, in.size()); ++i)
                if (Distance(in[i], c) < r) k.Append("outBuffer", &in[i], sizeof(GalPoint));
        });
}

}  // namespace engine::testing
