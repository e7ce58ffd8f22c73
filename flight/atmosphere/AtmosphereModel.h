// The air around the vehicle from the NRLMSISE-00 model at a date, time,
// place and height, or from the 1976 US Standard Atmosphere when the model's
// coefficient tables cannot be read.
#pragma once

#include <chrono>
#include <filesystem>

#include "flight/atmosphere/AirData.h"
#include "flight/atmosphere/Nrlmsise00.h"

class AtmosphereModel {
public:
    using DateTime = std::chrono::system_clock::time_point;  // UTC

    // All 24 switches 1: metres and kilograms, daily Ap.
    static constexpr MsisFlags Flags = MsisFlags::AllOn();

    // Air at date and time t, geodetic latitude and longitude (degrees) and
    // geometric height (m). Main thread only: not re-entrant. Non-finite
    // arguments are replaced by 0, the latitude is clamped to -90..90, the
    // longitude taken modulo 360 and the height clamped to -5 km..1000 km, so
    // the result is always finite with positive density and temperature.
    static AirData Sample(DateTime t, float latitude, float longitude, float height);

    // The model's own evaluation with the loaded tables. Returns false (and
    // leaves output zero) when the tables are not available.
    static bool Gtd7(const MsisInput& input, const MsisFlags& flags, MsisOutput& output);
    static bool Gtd7d(const MsisInput& input, const MsisFlags& flags, MsisOutput& output);

    // True when the tables were read and Sample uses NRLMSISE-00. The first
    // call of any member reads $SHUTTLE_DATA_DIR/atmosphere/nrlmsise00-coefficients.txt
    // and logs once which model is in use.
    static bool UsesNrlmsise00();

    // Replaces the tables with those in dataDir/atmosphere/ (or removes them
    // when the file is missing) and logs which model is now in use; returns
    // UsesNrlmsise00(). For tests and tools.
    static bool Reload(const std::filesystem::path& dataDir);
};
