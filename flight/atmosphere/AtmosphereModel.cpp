#include "flight/atmosphere/AtmosphereModel.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "flight/atmosphere/StandardAtmosphere.h"

namespace {

// One model evaluation at a grid height: what Sample interpolates between.
struct GridPoint {
    bool valid = false;
    int year = 0, doy = 0;
    long minute = 0;  // minute of the day the evaluation stands for
    float latitude = 0.0f, longitude = 0.0f;
    long index = 0;  // height / kGridSpacing
    double logDensity = 0.0, temperature = 0.0;
};

struct State {
    std::unique_ptr<Nrlmsise00> model;
    GridPoint grid[2];  // the two points last used, below and above
};

// The model is evaluated on a 25 m height grid and at whole minutes of the day;
// Sample interpolates log-density and temperature linearly in height between
// the two grid points around the height. Over 25 m the air changes by well under
// a part in a thousand and that nearly linearly, while the vehicle samples it
// 180 times a second, so this keeps the per-step cost to a few interpolations.
constexpr float kGridSpacing = 25.0f;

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
    state.model = LoadModel(dataDir);
    state.grid[0] = GridPoint{};
    state.grid[1] = GridPoint{};
    return state.model != nullptr;
}

bool AtmosphereModel::Gtd7(const MsisInput& input, const MsisFlags& flags, MsisOutput& output) {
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
    height = FiniteOr(height, 0.0f);
    height = height < -5000.0f ? -5000.0f : (height > 1.0e6f ? 1.0e6f : height);
    auto& model = Instance().model;
    if (!model) return StandardAtmosphere::Sample(height);

    latitude = FiniteOr(latitude, 0.0f);
    latitude = latitude < -90.0f ? -90.0f : (latitude > 90.0f ? 90.0f : latitude);
    longitude = std::fmod(FiniteOr(longitude, 0.0f), 360.0f);

    using namespace std::chrono;
    const auto day = floor<days>(t);
    const year_month_day date{day};
    const int year = static_cast<int>(date.year());
    const int doy = static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
    const long minute = static_cast<long>(std::floor(duration<double>(t - day).count() / 60.0));

    State& state = Instance();
    auto evaluate = [&](long index) -> const GridPoint* {
        for (GridPoint& g : state.grid)
            if (g.valid && g.index == index && g.minute == minute && g.doy == doy && g.year == year &&
                g.latitude == latitude && g.longitude == longitude)
                return &g;
        MsisInput in;
        in.Year = year;
        in.Doy = doy;
        in.Sec = static_cast<double>(minute) * 60.0;
        in.Alt = static_cast<double>(index) * static_cast<double>(kGridSpacing) * 0.001;
        in.GLat = latitude;
        in.GLong = longitude;
        in.Lst = static_cast<double>(longitude) / 15.0 + in.Sec / 3600.0;
        in.F107A = 150.0;
        in.F107 = 150.0;
        in.Ap = 4.0;
        MsisOutput out;
        model->Gtd7d(in, Flags, out);
        const double density = out.D[5];
        const double temperature = out.T[1];
        if (!(std::isfinite(density) && density > 0.0 && std::isfinite(temperature) && temperature > 0.0))
            return nullptr;
        // Replace the point farther from this one, so the pair around the height stays.
        GridPoint& slot =
            std::labs(state.grid[0].index - index) > std::labs(state.grid[1].index - index) || !state.grid[0].valid
                ? state.grid[0]
                : state.grid[1];
        slot = GridPoint{true, year, doy, minute, latitude, longitude, index, std::log(density), temperature};
        return &slot;
    };

    const float cell = height / kGridSpacing;
    const long below = static_cast<long>(std::floor(cell));
    const GridPoint* lo = evaluate(below);
    const GridPoint copy = lo ? *lo : GridPoint{};
    const GridPoint* hi = evaluate(below + 1);
    // A model result that is not a usable air state gives the standard air.
    if (!lo || !hi) return StandardAtmosphere::Sample(height);
    const double f = static_cast<double>(cell) - static_cast<double>(below);
    const float density = static_cast<float>(std::exp(copy.logDensity + (hi->logDensity - copy.logDensity) * f));
    const float temperature = static_cast<float>(copy.temperature + (hi->temperature - copy.temperature) * f);
    const float pressure = density * 287.0f * temperature;
    return AirData(density, pressure, temperature);
}
