#include "flight/atmosphere/StandardAtmosphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Earth radius for geopotential height, standard gravity, and the gas
// constant of air (universal constant 8.31432 J/(mol K) over 0.0289644 kg/mol).
constexpr double EarthRadius = 6356766.0;  // m
constexpr double G0 = 9.80665;             // m/s^2
constexpr double AirGasConstant = 8.31432 / 0.0289644;

// Layers by geopotential height: base height (m) and temperature gradient
// (K/m). Above the last base the air is isothermal.
struct Layer {
    double base;
    double lapse;
};
constexpr std::array<Layer, 8> Layers{{
    {0.0, -0.0065},
    {11000.0, 0.0},
    {20000.0, 0.001},
    {32000.0, 0.0028},
    {47000.0, 0.0},
    {51000.0, -0.0028},
    {71000.0, -0.002},
    {84852.0, 0.0},
}};

struct Bases {
    std::array<double, 8> temperature{};
    std::array<double, 8> pressure{};
};

// Pressure at height H above a layer base, with base temperature tb and
// pressure pb.
double LayerPressure(const Layer& l, double tb, double pb, double dh) {
    if (l.lapse == 0.0) return pb * std::exp(-G0 * dh / (AirGasConstant * tb));
    return pb * std::pow(tb / (tb + l.lapse * dh), G0 / (AirGasConstant * l.lapse));
}

const Bases& LayerBases() {
    static const Bases bases = [] {
        Bases b;
        b.temperature[0] = 288.15;
        b.pressure[0] = 101325.0;
        for (std::size_t i = 1; i < Layers.size(); ++i) {
            const double dh = Layers[i].base - Layers[i - 1].base;
            b.temperature[i] = b.temperature[i - 1] + Layers[i - 1].lapse * dh;
            b.pressure[i] = LayerPressure(Layers[i - 1], b.temperature[i - 1], b.pressure[i - 1], dh);
        }
        return b;
    }();
    return bases;
}

}  // namespace

AirData StandardAtmosphere::Sample(float heightMetres) {
    double z = std::isfinite(heightMetres) ? heightMetres : 0.0;
    z = z < -5000.0 ? -5000.0 : (z > 1.0e6 ? 1.0e6 : z);
    const double h = EarthRadius * z / (EarthRadius + z);  // geopotential height

    const Bases& b = LayerBases();
    std::size_t i = Layers.size() - 1;
    while (i > 0 && h < Layers[i].base) --i;
    const double dh = h - Layers[i].base;
    const double temperature = b.temperature[i] + Layers[i].lapse * dh;
    const double pressure = LayerPressure(Layers[i], b.temperature[i], b.pressure[i], dh);
    const double density = pressure / (AirGasConstant * temperature);
    // Far above 86 km the isothermal decay would reach zero in single
    // precision; the air is kept at the smallest normal float instead, so
    // ratios to it stay defined.
    constexpr double Floor = std::numeric_limits<float>::min();
    return AirData(static_cast<float>(std::max(density, Floor)), static_cast<float>(std::max(pressure, Floor)),
                   static_cast<float>(temperature));
}
