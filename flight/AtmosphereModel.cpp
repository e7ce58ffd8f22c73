/*
 * Supplies air density, pressure and temperature from NRLMSISE-00 when its coefficients can be
 * loaded, else from the standard atmosphere. One model is shared by the whole process, loaded on
 * first use from the folder in SHUTTLE_DATA_DIR and replaced by Reload. The direct model calls
 * report a missing model by returning false, while Sample falls back by itself.
 */
#include "flight/AtmosphereModel.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "flight/StandardAtmosphere.h"

namespace {

struct State {
    std::unique_ptr<Nrlmsise00> model;
};

std::unique_ptr<Nrlmsise00> LoadModel(const std::filesystem::path& dataDir) {
    std::string why;
    if (dataDir.empty()) {
        why = "SHUTTLE_DATA_DIR is not set";
    } else {
        const auto file = dataDir / "atmosphere" / "nrlmsise00-coefficients.txt";
        if (auto c = Nrlmsise00Coefficients::Load(file, why)) {
            engine::Log::Message("Atmosphere: NRLMSISE-00 with coefficients from " + file.string());
            return std::make_unique<Nrlmsise00>(std::move(c));
        }
    }
    engine::Log::Warning("Atmosphere: NRLMSISE-00 coefficients not available (" + why +
                         "); using the 1976 US Standard Atmosphere");
    return nullptr;
}

State& Instance() {
    static State state = [] {
        // getenv returns null for an unset variable, and a path must not be built from null, so an
        // empty path stands for "not set".
        const char* dir = std::getenv("SHUTTLE_DATA_DIR");
        State s;
        s.model = LoadModel(dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path());
        return s;
    }();
    return state;
}

float FiniteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

bool AtmosphereModel::UsesNrlmsise00() { return Instance().model != nullptr; }

bool AtmosphereModel::Reload(const std::filesystem::path& dataDir) {
    State& state = Instance();
    // A failed reload also drops the model that was in use, so later samples come from the
    // standard atmosphere.
    state.model = LoadModel(dataDir);
    return state.model != nullptr;
}

bool AtmosphereModel::Gtd7(const MsisInput& input, const MsisFlags& flags, MsisOutput& output) {
    // Cleared before the model is checked, so a false return leaves default values and no results
    // of an earlier call.
    output = MsisOutput{};
    auto& model = Instance().model;
    if (!model) return false;
    model->Gtd7(input, flags, output);
    return true;
}

bool AtmosphereModel::Gtd7d(const MsisInput& input, const MsisFlags& flags, MsisOutput& output) {
    output = MsisOutput{};
    auto& model = Instance().model;
    if (!model) return false;
    model->Gtd7d(input, flags, output);
    return true;
}

AirData AtmosphereModel::Sample(DateTime t, float latitude, float longitude, float height) {
    // This has to come before the clamp: NaN fails both comparisons there and would pass straight
    // through.
    height = FiniteOr(height, 0.0f);
    height = height < -5000.0f ? -5000.0f : (height > 1.0e6f ? 1.0e6f : height);
    auto& model = Instance().model;
    if (!model) return StandardAtmosphere::Sample(height);

    latitude = FiniteOr(latitude, 0.0f);
    latitude = latitude < -90.0f ? -90.0f : (latitude > 90.0f ? 90.0f : latitude);
    longitude = std::fmod(FiniteOr(longitude, 0.0f), 360.0f);

    using namespace std::chrono;
    // Rounding down, not toward zero, keeps the seconds of the day non-negative for times before
    // 1970 as well.
    const auto day = floor<days>(t);
    const year_month_day date{day};
    MsisInput in;
    in.Year = static_cast<int>(date.year());
    // Days count from 1: 1 February is 31 days after 1 January and gives 32.
    in.Doy = static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
    in.Sec = duration<double>(t - day).count();
    in.Alt = static_cast<double>(height) * 0.001;
    in.GLat = latitude;
    in.GLong = longitude;
    // Local solar time in hours, 15 degrees of longitude to the hour: 90 degrees east at 06:00
    // gives 6 + 6 = 12.
    in.Lst = static_cast<double>(longitude) / 15.0 + in.Sec / 3600.0;
    in.F107A = 150.0;
    in.F107 = 150.0;
    in.Ap = 4.0;

    MsisOutput out;
    model->Gtd7d(in, Flags, out);
    const float density = static_cast<float>(out.D[5]);
    const float temperature = static_cast<float>(out.T[1]);
    // A model result that is not a usable air state gives the standard air.
    if (!(std::isfinite(density) && density > 0.0f && std::isfinite(temperature) && temperature > 0.0f))
        return StandardAtmosphere::Sample(height);
    // Pressure follows from the ideal gas law, so the three values agree: 1.225 kg/m3 at 288.15 K
    // gives about 101306 Pa.
    const float pressure = density * 287.0f * temperature;
    return AirData(density, pressure, temperature);
}
