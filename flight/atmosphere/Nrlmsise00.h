// NRLMSISE-00 empirical atmosphere model: its input, switch and output records
// and an evaluator holding the published coefficient tables.
#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

// The 24 integer switches and the main-effect (Sw) and cross-term (Swc)
// switches derived from them.
//   Switch 0: 1 = output in metres and kilograms, 0 = centimetres and grams.
//   Switch 9: 1 = daily Ap, -1 = the Ap history of MsisInput::ApArray.
//   Others: 0 = off, 1 = on, 2 = main effects off but cross terms on.
struct MsisFlags {
    std::array<int, 24> Switches{};
    std::array<double, 24> Sw{};
    std::array<double, 24> Swc{};

    // Derives Sw and Swc from Switches as the model prescribes.
    constexpr void Select() {
        for (int i = 0; i < 24; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (i == 9) {
                Sw[k] = Switches[k];
                Swc[k] = Switches[k];
            } else {
                Sw[k] = Switches[k] == 1 ? 1.0 : 0.0;
                Swc[k] = Switches[k] > 0 ? 1.0 : 0.0;
            }
        }
    }
    static constexpr MsisFlags FromSwitches(const std::array<int, 24>& switches) {
        MsisFlags f;
        f.Switches = switches;
        f.Select();
        return f;
    }
    static constexpr MsisFlags AllOn() {
        std::array<int, 24> s{};
        for (int& v : s) v = 1;
        return FromSwitches(s);
    }
};

// Magnetic activity history, used when switch 9 is -1:
//   0 daily Ap; 1 3-hour Ap for the current time; 2, 3, 4 the 3-hour Ap 3, 6
//   and 9 hours before; 5 the average of the eight 3-hour values 12 to 33
//   hours before; 6 the average of the eight values 36 to 57 hours before.
struct MsisApArray {
    std::array<double, 7> A{};
};

struct MsisInput {
    int Year = 0;          // not used by the model
    int Doy = 0;           // day of year
    double Sec = 0.0;      // seconds of the day (UT)
    double Alt = 0.0;      // altitude, km
    double GLat = 0.0;     // geodetic latitude, degrees
    double GLong = 0.0;    // longitude, degrees
    double Lst = 0.0;      // local apparent solar time, hours
    double F107A = 150.0;  // 81-day average of F10.7
    double F107 = 150.0;   // daily F10.7 of the previous day
    double Ap = 4.0;       // daily magnetic index
    std::optional<MsisApArray> ApArray;
};

// D: number densities of He, O, N2, O2, Ar, total mass density, H, N and
// anomalous O (per cm^3 and g/cm^3, or per m^3 and kg/m^3 with switch 0 = 1).
// T: exospheric temperature and temperature at altitude, K.
struct MsisOutput {
    std::array<double, 9> D{};
    std::array<double, 2> T{};
};

// The model's published coefficient tables, read from a text file.
struct Nrlmsise00Coefficients {
    std::array<double, 150> pt{};
    std::array<std::array<double, 150>, 9> pd{};
    std::array<double, 150> ps{};
    std::array<std::array<double, 25>, 2> pdl{};
    std::array<double, 50> ptm{};
    std::array<std::array<double, 10>, 8> pdm{};
    std::array<std::array<double, 100>, 4> ptl{};
    std::array<std::array<double, 100>, 10> pma{};
    std::array<double, 100> sam{};
    std::array<double, 10> pavgm{};

    // Reads the tables; on failure returns nothing and describes why in error.
    static std::unique_ptr<Nrlmsise00Coefficients> Load(const std::filesystem::path& file, std::string& error);
};

struct Nrlmsise00Working;  // the model's working values (internal)

// One evaluator. It keeps the model's working values between its internal
// steps, so one instance must not be used by two threads at once.
class Nrlmsise00 {
public:
    explicit Nrlmsise00(std::unique_ptr<const Nrlmsise00Coefficients> coefficients);
    ~Nrlmsise00();
    Nrlmsise00(const Nrlmsise00&) = delete;
    Nrlmsise00& operator=(const Nrlmsise00&) = delete;

    // The model proper: neutral densities and temperatures. The total mass
    // density D[5] leaves out anomalous oxygen.
    void Gtd7(const MsisInput& input, const MsisFlags& flags, MsisOutput& output);
    // As Gtd7, with anomalous oxygen included in the total mass density.
    void Gtd7d(const MsisInput& input, const MsisFlags& flags, MsisOutput& output);

    const Nrlmsise00Coefficients& Coefficients() const { return *coefficients_; }

private:
    std::unique_ptr<const Nrlmsise00Coefficients> coefficients_;
    std::unique_ptr<Nrlmsise00Working> working_;
};
