// The 1976 US Standard Atmosphere by geometric height: the fallback when the
// empirical model's coefficient tables are not available.
#pragma once

#include "flight/atmosphere/AirData.h"

class StandardAtmosphere {
public:
    // Density, pressure and temperature at a geometric height in metres.
    // Below the sea-level datum the lowest layer is extended down to -5 km;
    // above 86 km the air is taken as isothermal at the 86 km temperature,
    // its density and pressure never below the smallest normal float.
    static AirData Sample(float heightMetres);
};
