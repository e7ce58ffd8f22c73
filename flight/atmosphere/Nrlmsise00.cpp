// NRLMSISE-00: temperature from a Bates profile above the lower thermosphere
// and from cubic splines in 1/T over geopotential height below it; densities of
// each species from diffusive equilibrium blended with full mixing below the
// turbopause, with the published corrections; everything modulated by the
// spherical-harmonic variation functions of latitude, day, local time, solar
// flux and magnetic activity.
#include "flight/atmosphere/Nrlmsise00.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <span>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Files.h"

namespace {
// Largest file read (the real one is a small fraction of it).
constexpr std::size_t kMaxCoefficientFileBytes = std::size_t{4} << 20;
}  // namespace

namespace {

// Angle factors as the model defines them (degrees to radians, day of year,
// seconds of the day and hours of local time to radians).
constexpr double DegToRad = 1.74533e-2;
constexpr double DayToRad = 1.72142e-2;
constexpr double SecToRad = 7.2722e-5;
constexpr double HourToRad = 0.2618;
// Gas constant in the model's units (cm^2 / s^2 / K per unit molecular mass).
constexpr double GasConstant = 831.4;
// Atomic mass unit in grams.
constexpr double AtomicMassGrams = 1.66e-24;

// Spline nodes: lower thermosphere (the first node is replaced by the
// coefficient tables' joining height), mesosphere/stratosphere, and
// stratosphere/troposphere, in km.
constexpr int ThermoNodes = 5;
constexpr int MesoNodes = 4;
constexpr int StratoNodes = 5;
constexpr double MesoHeights[MesoNodes] = {72.5, 55.0, 45.0, 32.5};
constexpr double StratoHeights[StratoNodes] = {32.5, 20.0, 15.0, 10.0, 0.0};
// Below MesoHeights[0] the densities mix fully; above MixingTop they follow the
// thermospheric densities, linearly blended in between.
constexpr double MixingTop = 62.5;
// Coefficient sets: pt, ps, pd[9], ptl[4], pma[10].
constexpr int SetCount = 25;

double Sq(double v) { return v * v; }

std::string Sci(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%e", v);
    return buf;
}

// Cubic spline through (x[i], y[i]) with end slopes yp1 and ypn (values above
// 1e30 select a free end); fills the second derivatives y2.
void SplineSecondDerivatives(const double* x, const double* y, int n, double yp1, double ypn, double* y2) {
    double u[10];
    if (yp1 > 0.99e30) {
        y2[0] = 0.0;
        u[0] = 0.0;
    } else {
        y2[0] = -0.5;
        u[0] = (3.0 / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    }
    for (int i = 1; i < n - 1; ++i) {
        const double sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const double p = sig * y2[i - 1] + 2.0;
        y2[i] = (sig - 1.0) / p;
        const double slopeChange = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0 * slopeChange / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    double qn = 0.0, un = 0.0;
    if (ypn <= 0.99e30) {
        qn = 0.5;
        un = (3.0 / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0);
    for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Value of the spline at x (the end intervals extend beyond the nodes).
double SplineValue(const double* xa, const double* ya, const double* y2a, int n, double x) {
    int lo = 0, hi = n - 1;
    while (hi - lo > 1) {
        const int mid = (hi + lo) / 2;
        if (xa[mid] > x)
            hi = mid;
        else
            lo = mid;
    }
    const double h = xa[hi] - xa[lo];
    if (h == 0.0) {
        engine::Log::Error("bad XA input to splint");
        return ya[lo];  // the interval has no width: its node value
    }
    const double a = (xa[hi] - x) / h;
    const double b = (x - xa[lo]) / h;
    return a * ya[lo] + b * ya[hi] + ((a * a * a - a) * y2a[lo] + (b * b * b - b) * y2a[hi]) * h * h / 6.0;
}

// Integral of the spline from xa[0] to x.
double SplineIntegral(const double* xa, const double* ya, const double* y2a, int n, double x) {
    double sum = 0.0;
    for (int lo = 0, hi = 1; x > xa[lo] && hi < n; ++lo, ++hi) {
        // Whole intervals up to x; the last interval also takes x beyond it.
        const double end = (hi < n - 1 && x >= xa[hi]) ? xa[hi] : x;
        const double h = xa[hi] - xa[lo];
        const double a = (xa[hi] - end) / h;
        const double b = (end - xa[lo]) / h;
        const double a2 = a * a;
        const double b2 = b * b;
        sum += ((1.0 - a2) * ya[lo] / 2.0 + b2 * ya[hi] / 2.0 +
                ((-(1.0 + a2 * a2) / 4.0 + a2 / 2.0) * y2a[lo] + (b2 * b2 / 4.0 - b2 / 2.0) * y2a[hi]) * h * h / 6.0) *
               h;
    }
    return sum;
}

// Chemistry / dissociation correction exp(r / (1 + exp((z - zh) / h1))).
double Ccor(double alt, double r, double h1, double zh) {
    const double e = (alt - zh) / h1;
    if (e > 70.0) return 1.0;
    if (e < -70.0) return std::exp(r);
    return std::exp(r / (1.0 + std::exp(e)));
}

// The same with two scale heights.
double Ccor2(double alt, double r, double h1, double zh, double h2) {
    const double e1 = (alt - zh) / h1;
    const double e2 = (alt - zh) / h2;
    if (e1 > 70.0 || e2 > 70.0) return 1.0;
    if (e1 < -70.0 && e2 < -70.0) return std::exp(r);
    return std::exp(r / (1.0 + 0.5 * (std::exp(e1) + std::exp(e2))));
}

// Blend of the diffusive density dd and the fully mixed density dm of a gas of
// molecular mass xm, with turbopause scale zhm and mean mass xmm.
double Dnet(double dd, double dm, double zhm, double xmm, double xm) {
    const double a = zhm / (xmm - xm);
    if (!(dm > 0.0 && dd > 0.0)) {
        engine::Log::Error("dnet log error " + Sci(dm) + " " + Sci(dd) + " " + Sci(xm));
        // Whichever density is usable stands; neither gives 1.
        if (!(dd > 0.0) && !(dm > 0.0)) return 1.0;
        if (!(dm > 0.0)) return dd;
        return dm;
    }
    const double ylog = a * std::log(dm / dd);
    if (ylog < -10.0) return dd;
    if (ylog > 10.0) return dm;
    return dd * std::pow(1.0 + std::exp(ylog), 1.0 / a);
}

// Magnetic activity history terms.
double ApTerm(double a, double p24, double p25) {
    return a - 4.0 + (p25 - 1.0) * (a - 4.0 + (std::exp(-p24 * (a - 4.0)) - 1.0) / p24);
}

double ApHistory(double ex, double p24, double p25, const std::array<double, 7>& ap) {
    const double norm = 1.0 + (1.0 - std::pow(ex, 19.0)) / (1.0 - ex) * std::sqrt(ex);
    const double ex2 = ex * ex;
    const double ex4 = ex2 * ex2;
    const double ex8 = ex4 * ex4;
    const double ex12 = ex8 * ex4;
    return (ApTerm(ap[1], p24, p25) +
            (ApTerm(ap[2], p24, p25) * ex + ApTerm(ap[3], p24, p25) * ex2 + ApTerm(ap[4], p24, p25) * ex2 * ex +
             (ApTerm(ap[5], p24, p25) * ex4 + ApTerm(ap[6], p24, p25) * ex12) * (1.0 - ex8) / (1.0 - ex))) /
           norm;
}

}  // namespace

// The model's working values, recomputed on every evaluation.
struct Nrlmsise00Working {
    double gsurf = 0.0;     // gravity at the latitude, cm/s^2
    double re = 0.0;        // effective earth radius at the latitude, km
    double plg[4][9] = {};  // associated Legendre functions of sin(latitude)
    double stloc = 0.0, ctloc = 0.0, s2tloc = 0.0, c2tloc = 0.0, s3tloc = 0.0, c3tloc = 0.0;
    double dfa = 0.0;   // 81-day F10.7 minus 150
    double apdf = 0.0;  // daily Ap term of the last upper-atmosphere variation
    double apt = 0.0;   // Ap history term of the last upper-atmosphere variation
    double lonCos = 0.0, lonSin = 0.0;
    // Temperature profile nodes (1/T splines) and end gradients.
    double tn1[ThermoNodes] = {}, tgn1[2] = {};
    double tn2[MesoNodes] = {}, tgn2[2] = {};
    double tn3[StratoNodes] = {}, tgn3[2] = {};
    double zn1[ThermoNodes] = {0.0, 110.0, 100.0, 90.0, 72.5};
    double dm28 = 0.0;  // mixed N2 density at the thermosphere's lowest evaluation

    // Cached between evaluations: the day-of-year harmonics of each
    // coefficient set, which change only with the day.
    struct DayTerms {
        int doy = std::numeric_limits<int>::min();
        double cd32 = 0.0, cd18 = 0.0, cd14 = 0.0, cd39 = 0.0;
        double lon[4] = {};  // the longitudinal term's seasonal harmonics (lower atmosphere)
    };
    DayTerms day[SetCount + 1];  // the last entry is for a table of no known set

    // Cached within one evaluation: the lower-thermosphere 1/T spline, which
    // depends on the Bates profile (tinf, tlb, s, zlb) only.
    struct ThermoSpline {
        bool valid = false;
        double tinf = 0.0, tlb = 0.0, s2 = 0.0, zlb = 0.0;
        double ta = 0.0, tgn0 = 0.0, zgdif = 0.0;
        double xs[ThermoNodes] = {}, ys[ThermoNodes] = {}, y2[ThermoNodes] = {};
    };
    ThermoSpline spline;
};

namespace {

using Table = std::span<const double>;

// One evaluation of the model: the input, the derived switches, the tables and
// the working values.
class Evaluation {
public:
    Evaluation(const Nrlmsise00Coefficients& c, Nrlmsise00Working& w, const MsisInput& in, const MsisFlags& flags)
        : c_(c), w_(w), in_(in), f_(flags) {
        f_.Select();
    }

    void Model(MsisOutput& out);

private:
    double Sw(int i) const { return f_.Sw[static_cast<std::size_t>(i)]; }
    double Swc(int i) const { return f_.Swc[static_cast<std::size_t>(i)]; }

    double Zeta(double zz, double zl) const { return (zz - zl) * (w_.re + zl) / (w_.re + zz); }
    double ScaleHeight(double alt, double xm, double temp) const {
        const double g = w_.gsurf / Sq(1.0 + alt / w_.re);
        return GasConstant * temp / (g * xm);
    }

    void Prepare(double latitudeForGravity);
    int Slot(const double* p) const;
    const Nrlmsise00Working::DayTerms& Day(Table p);
    double Globe7(Table p);
    double Glob7s(Table p);
    double Densu(double alt, double dlb, double tinf, double tlb, double xm, double alpha, double& tz, double zlb,
                 double s2);
    double Densm(double alt, double d0, double xm, double& tz) const;
    void Thermosphere(const MsisInput& in, MsisOutput& out);

    const Nrlmsise00Coefficients& c_;
    Nrlmsise00Working& w_;
    const MsisInput& in_;
    MsisFlags f_;
    double alt_ = 0.0;  // altitude of the thermosphere evaluation
};

// Gravity and radius at the latitude, Legendre functions, local-time terms.
void Evaluation::Prepare(double latitudeForGravity) {
    const double c2 = std::cos(2.0 * DegToRad * latitudeForGravity);
    w_.gsurf = 980.616 * (1.0 - 0.0026373 * c2);
    w_.re = 2.0 * w_.gsurf / (3.085462e-6 + 2.27e-9 * c2) * 1.0e-5;

    const double c = std::sin(in_.GLat * DegToRad);
    const double s = std::cos(in_.GLat * DegToRad);
    const double cc = c * c;
    const double c4 = cc * cc;
    const double ss = s * s;
    auto& P = w_.plg;
    P[0][1] = c;
    P[0][2] = 0.5 * (3.0 * cc - 1.0);
    P[0][3] = 0.5 * (5.0 * c * cc - 3.0 * c);
    P[0][4] = (35.0 * c4 - 30.0 * cc + 3.0) / 8.0;
    P[0][5] = (63.0 * cc * cc * c - 70.0 * cc * c + 15.0 * c) / 8.0;
    P[0][6] = (11.0 * c * P[0][5] - 5.0 * P[0][4]) / 6.0;
    P[1][1] = s;
    P[1][2] = 3.0 * c * s;
    P[1][3] = 1.5 * (5.0 * cc - 1.0) * s;
    P[1][4] = 2.5 * (7.0 * cc * c - 3.0 * c) * s;
    P[1][5] = 1.875 * (21.0 * c4 - 14.0 * cc + 1.0) * s;
    P[1][6] = (11.0 * c * P[1][5] - 6.0 * P[1][4]) / 5.0;
    P[2][2] = 3.0 * ss;
    P[2][3] = 15.0 * ss * c;
    P[2][4] = 7.5 * (7.0 * cc - 1.0) * ss;
    P[2][5] = 3.0 * c * P[2][4] - 2.0 * P[2][3];
    P[2][6] = (11.0 * c * P[2][5] - 7.0 * P[2][4]) / 4.0;
    P[2][7] = (13.0 * c * P[2][6] - 8.0 * P[2][5]) / 5.0;
    P[3][3] = 15.0 * ss * s;
    P[3][4] = 105.0 * ss * s * c;
    P[3][5] = (9.0 * c * P[3][4] - 7.0 * P[3][3]) / 2.0;
    P[3][6] = (11.0 * c * P[3][5] - 8.0 * P[3][4]) / 3.0;

    const double tl = HourToRad * in_.Lst;
    w_.stloc = std::sin(tl);
    w_.ctloc = std::cos(tl);
    w_.s2tloc = std::sin(2.0 * tl);
    w_.c2tloc = std::cos(2.0 * tl);
    w_.s3tloc = std::sin(3.0 * tl);
    w_.c3tloc = std::cos(3.0 * tl);

    w_.lonCos = std::cos(DegToRad * in_.GLong);
    w_.lonSin = std::sin(DegToRad * in_.GLong);
    w_.dfa = in_.F107A - 150.0;
}

int Evaluation::Slot(const double* p) const {
    if (p == c_.pt.data()) return 0;
    if (p == c_.ps.data()) return 1;
    for (int k = 0; k < 9; ++k)
        if (p == c_.pd[static_cast<std::size_t>(k)].data()) return 2 + k;
    for (int k = 0; k < 4; ++k)
        if (p == c_.ptl[static_cast<std::size_t>(k)].data()) return 11 + k;
    for (int k = 0; k < 10; ++k)
        if (p == c_.pma[static_cast<std::size_t>(k)].data()) return 15 + k;
    return -1;
}

// The day-of-year harmonics of a coefficient set, recomputed when the day changes.
const Nrlmsise00Working::DayTerms& Evaluation::Day(Table p) {
    const int slot = Slot(p.data());
    auto& d = w_.day[slot >= 0 ? slot : SetCount];
    if (slot < 0 || d.doy != in_.Doy) {
        const double doy = in_.Doy;
        d.doy = in_.Doy;
        d.cd32 = std::cos(DayToRad * (doy - p[31]));
        d.cd18 = std::cos(2.0 * DayToRad * (doy - p[17]));
        d.cd14 = std::cos(DayToRad * (doy - p[13]));
        d.cd39 = std::cos(2.0 * DayToRad * (doy - p[38]));
        if (p.size() >= 100) {
            d.lon[0] = std::cos(DayToRad * (doy - p[81]));
            d.lon[1] = std::cos(2.0 * DayToRad * (doy - p[86]));
            d.lon[2] = std::cos(DayToRad * (doy - p[84]));
            d.lon[3] = std::cos(2.0 * DayToRad * (doy - p[88]));
        }
    }
    return d;
}

// Variation function of the upper atmosphere for one coefficient set.
double Evaluation::Globe7(Table p) {
    const auto& P = w_.plg;
    const auto& day = Day(p);
    const double cd32 = day.cd32;
    const double cd18 = day.cd18;
    const double cd14 = day.cd14;
    const double cd39 = day.cd39;
    const double tloc = in_.Lst;

    double t[14] = {};
    // Solar flux.
    const double df = in_.F107 - in_.F107A;
    const double dfa = w_.dfa;
    t[0] = p[19] * df * (1.0 + p[59] * dfa) + p[20] * df * df + p[21] * dfa + p[29] * dfa * dfa;
    const double f1 = 1.0 + (p[47] * dfa + p[19] * df + p[20] * df * df) * Swc(1);
    const double f2 = 1.0 + (p[49] * dfa + p[19] * df + p[20] * df * df) * Swc(1);
    // Time independent.
    t[1] = (p[1] * P[0][2] + p[2] * P[0][4] + p[22] * P[0][6]) + (p[14] * P[0][2]) * dfa * Swc(1) + p[26] * P[0][1];
    // Symmetric annual and semiannual, asymmetric annual and semiannual.
    t[2] = p[18] * cd32;
    t[3] = (p[15] + p[16] * P[0][2]) * cd18;
    t[4] = f1 * (p[9] * P[0][1] + p[10] * P[0][3]) * cd14;
    t[5] = p[37] * P[0][1] * cd39;
    // Diurnal, semidiurnal, terdiurnal.
    if (Sw(7) != 0.0) {
        const double a = p[11] * P[1][2] * cd14 * Swc(5);
        const double b = p[12] * P[1][2] * cd14 * Swc(5);
        t[6] = f2 * ((p[3] * P[1][1] + p[4] * P[1][3] + p[27] * P[1][5] + a) * w_.ctloc +
                     (p[6] * P[1][1] + p[7] * P[1][3] + p[28] * P[1][5] + b) * w_.stloc);
    }
    if (Sw(8) != 0.0) {
        const double a = (p[23] * P[2][3] + p[35] * P[2][5]) * cd14 * Swc(5);
        const double b = (p[33] * P[2][3] + p[36] * P[2][5]) * cd14 * Swc(5);
        t[7] = f2 * ((p[5] * P[2][2] + p[41] * P[2][4] + a) * w_.c2tloc +
                     (p[8] * P[2][2] + p[42] * P[2][4] + b) * w_.s2tloc);
    }
    if (Sw(14) != 0.0) {
        t[13] = f2 * ((p[39] * P[3][3] + (p[93] * P[3][4] + p[46] * P[3][6]) * cd14 * Swc(5)) * w_.s3tloc +
                      (p[40] * P[3][3] + (p[94] * P[3][4] + p[48] * P[3][6]) * cd14 * Swc(5)) * w_.c3tloc);
    }
    // Magnetic activity: from the Ap history or from the daily Ap.
    const bool history = Sw(9) == -1.0;
    if (history) {
        if (p[51] != 0.0 && in_.ApArray) {
            double ex = std::exp(-10800.0 * std::fabs(p[51]) / (1.0 + p[138] * (45.0 - std::fabs(in_.GLat))));
            if (ex > 0.99999) ex = 0.99999;
            const double p24 = p[24] < 1.0e-4 ? 1.0e-4 : p[24];
            w_.apt = ApHistory(ex, p24, p[25], in_.ApArray->A);
            t[8] = w_.apt * (p[50] + p[96] * P[0][2] + p[54] * P[0][4] +
                             (p[125] * P[0][1] + p[126] * P[0][3] + p[127] * P[0][5]) * cd14 * Swc(5) +
                             (p[128] * P[1][1] + p[129] * P[1][3] + p[130] * P[1][5]) * Swc(7) *
                                 std::cos(HourToRad * (tloc - p[131])));
        }
    } else {
        const double apd = in_.Ap - 4.0;
        // A non-positive rate is held just above zero.
        const double p44 = p[43] > 0.0 ? p[43] : 1.0e-5;
        const double p45 = p[44];
        w_.apdf = apd + (p45 - 1.0) * (apd + (std::exp(-p44 * apd) - 1.0) / p44);
        if (Sw(9) != 0.0) {
            t[8] = w_.apdf * (p[32] + p[45] * P[0][2] + p[34] * P[0][4] +
                              (p[100] * P[0][1] + p[101] * P[0][3] + p[102] * P[0][5]) * cd14 * Swc(5) +
                              (p[121] * P[1][1] + p[122] * P[1][3] + p[123] * P[1][5]) * Swc(7) *
                                  std::cos(HourToRad * (tloc - p[124])));
        }
    }
    if (Sw(10) != 0.0 && in_.GLong > -1000.0) {
        // Longitudinal.
        if (Sw(11) != 0.0) {
            t[10] = (1.0 + p[80] * dfa * Swc(1)) *
                    ((p[64] * P[1][2] + p[65] * P[1][4] + p[66] * P[1][6] + p[103] * P[1][1] + p[104] * P[1][3] +
                      p[105] * P[1][5] + Swc(5) * (p[109] * P[1][1] + p[110] * P[1][3] + p[111] * P[1][5]) * cd14) *
                         w_.lonCos +
                     (p[90] * P[1][2] + p[91] * P[1][4] + p[92] * P[1][6] + p[106] * P[1][1] + p[107] * P[1][3] +
                      p[108] * P[1][5] + Swc(5) * (p[112] * P[1][1] + p[113] * P[1][3] + p[114] * P[1][5]) * cd14) *
                         w_.lonSin);
        }
        // Universal time, and universal time mixed with longitude.
        if (Sw(12) != 0.0) {
            t[11] = (1.0 + p[95] * P[0][1]) * (1.0 + p[81] * dfa * Swc(1)) * (1.0 + p[119] * P[0][1] * Swc(5) * cd14) *
                    ((p[68] * P[0][1] + p[69] * P[0][3] + p[70] * P[0][5]) * std::cos(SecToRad * (in_.Sec - p[71])));
            t[11] += Swc(11) * (p[76] * P[2][3] + p[77] * P[2][5] + p[78] * P[2][7]) *
                     std::cos(SecToRad * (in_.Sec - p[79]) + 2.0 * DegToRad * in_.GLong) *
                     (1.0 + p[137] * dfa * Swc(1));
        }
        // Universal time and longitude with magnetic activity.
        if (Sw(13) != 0.0) {
            if (history) {
                if (p[51] != 0.0) {
                    t[12] = w_.apt * Swc(11) * (1.0 + p[132] * P[0][1]) *
                                ((p[52] * P[1][2] + p[98] * P[1][4] + p[67] * P[1][6]) *
                                 std::cos(DegToRad * (in_.GLong - p[97]))) +
                            w_.apt * Swc(11) * Swc(5) * (p[133] * P[1][1] + p[134] * P[1][3] + p[135] * P[1][5]) *
                                cd14 * std::cos(DegToRad * (in_.GLong - p[136])) +
                            w_.apt * Swc(12) * (p[55] * P[0][1] + p[56] * P[0][3] + p[57] * P[0][5]) *
                                std::cos(SecToRad * (in_.Sec - p[58]));
                }
            } else {
                t[12] = w_.apdf * Swc(11) * (1.0 + p[120] * P[0][1]) *
                            ((p[60] * P[1][2] + p[61] * P[1][4] + p[62] * P[1][6]) *
                             std::cos(DegToRad * (in_.GLong - p[63]))) +
                        w_.apdf * Swc(11) * Swc(5) * (p[115] * P[1][1] + p[116] * P[1][3] + p[117] * P[1][5]) * cd14 *
                            std::cos(DegToRad * (in_.GLong - p[118])) +
                        w_.apdf * Swc(12) * (p[83] * P[0][1] + p[84] * P[0][3] + p[85] * P[0][5]) *
                            std::cos(SecToRad * (in_.Sec - p[75]));
            }
        }
    }
    double sum = p[30];
    for (int i = 0; i < 14; ++i) sum += std::fabs(Sw(i + 1)) * t[i];
    return sum;
}

// Variation function of the lower atmosphere (coefficient set 2 only).
double Evaluation::Glob7s(Table p) {
    constexpr double ParameterSet = 2.0;
    const double set = p[99] == 0.0 ? ParameterSet : p[99];
    if (set != ParameterSet) {
        engine::Log::Error("Wrong parameter set for glob7s\n");
        return -1.0;
    }
    const auto& P = w_.plg;
    const auto& day = Day(p);
    const double cd32 = day.cd32;
    const double cd18 = day.cd18;
    const double cd14 = day.cd14;
    const double cd39 = day.cd39;

    double t[14] = {};
    t[0] = p[21] * w_.dfa;
    t[1] = p[1] * P[0][2] + p[2] * P[0][4] + p[22] * P[0][6] + p[26] * P[0][1] + p[14] * P[0][3] + p[59] * P[0][5];
    t[2] = (p[18] + p[47] * P[0][2] + p[29] * P[0][4]) * cd32;
    t[3] = (p[15] + p[16] * P[0][2] + p[30] * P[0][4]) * cd18;
    t[4] = (p[9] * P[0][1] + p[10] * P[0][3] + p[20] * P[0][5]) * cd14;
    t[5] = p[37] * P[0][1] * cd39;
    if (Sw(7) != 0.0) {
        const double a = p[11] * P[1][2] * cd14 * Swc(5);
        const double b = p[12] * P[1][2] * cd14 * Swc(5);
        t[6] = (p[3] * P[1][1] + p[4] * P[1][3] + a) * w_.ctloc + (p[6] * P[1][1] + p[7] * P[1][3] + b) * w_.stloc;
    }
    if (Sw(8) != 0.0) {
        const double a = (p[23] * P[2][3] + p[35] * P[2][5]) * cd14 * Swc(5);
        const double b = (p[33] * P[2][3] + p[36] * P[2][5]) * cd14 * Swc(5);
        t[7] = (p[5] * P[2][2] + p[41] * P[2][4] + a) * w_.c2tloc + (p[8] * P[2][2] + p[42] * P[2][4] + b) * w_.s2tloc;
    }
    if (Sw(14) != 0.0) t[13] = p[39] * P[3][3] * w_.s3tloc + p[40] * P[3][3] * w_.c3tloc;
    if (Sw(9) == 1.0) t[8] = w_.apdf * (p[32] + p[45] * P[0][2] * Swc(2));
    if (Sw(9) == -1.0) t[8] = p[50] * w_.apt + p[96] * P[0][2] * w_.apt * Swc(2);
    if (Sw(10) != 0.0 && Sw(11) != 0.0 && in_.GLong > -1000.0) {
        t[10] = (1.0 + P[0][1] * (p[80] * Swc(5) * day.lon[0] + p[85] * Swc(6) * day.lon[1]) +
                 p[83] * Swc(3) * day.lon[2] + p[87] * Swc(4) * day.lon[3]) *
                ((p[64] * P[1][2] + p[65] * P[1][4] + p[66] * P[1][6] + p[74] * P[1][1] + p[75] * P[1][3] +
                  p[76] * P[1][5]) *
                     w_.lonCos +
                 (p[90] * P[1][2] + p[91] * P[1][4] + p[92] * P[1][6] + p[77] * P[1][1] + p[78] * P[1][3] +
                  p[79] * P[1][5]) *
                     w_.lonSin);
    }
    double sum = 0.0;
    for (int i = 0; i < 14; ++i) sum += std::fabs(Sw(i + 1)) * t[i];
    return sum;
}

// Temperature (tz) and density of a gas of molecular mass xm (0: temperature
// only) in the thermosphere: a Bates profile from zlb, and below the joining
// height zn1[0] a spline in 1/T through the lower-thermosphere nodes.
double Evaluation::Densu(double alt, double dlb, double tinf, double tlb, double xm, double alpha, double& tz,
                         double zlb, double s2) {
    const double za = w_.zn1[0];
    const double z = alt > za ? alt : za;
    const double zg2 = Zeta(z, zlb);
    const double tt = tinf - (tinf - tlb) * std::exp(-s2 * zg2);
    const double ta = tt;
    tz = tt;

    auto& sp = w_.spline;
    double x = 0.0;
    const double z1 = w_.zn1[0];
    const int n = ThermoNodes;
    if (alt < za) {
        // The spline through the nodes, with the temperature and its gradient
        // at za from the Bates profile as the first node; built once per profile.
        if (!(sp.valid && sp.tinf == tinf && sp.tlb == tlb && sp.s2 == s2 && sp.zlb == zlb)) {
            sp.valid = true;
            sp.tinf = tinf;
            sp.tlb = tlb;
            sp.s2 = s2;
            sp.zlb = zlb;
            sp.ta = ta;
            sp.tgn0 = (tinf - ta) * s2 * Sq((w_.re + zlb) / (w_.re + za));
            w_.tgn1[0] = sp.tgn0;
            w_.tn1[0] = ta;
            const double z2 = w_.zn1[n - 1];
            const double t1 = w_.tn1[0];
            const double t2 = w_.tn1[n - 1];
            sp.zgdif = Zeta(z2, z1);
            for (int k = 0; k < n; ++k) {
                sp.xs[k] = Zeta(w_.zn1[k], z1) / sp.zgdif;
                sp.ys[k] = 1.0 / w_.tn1[k];
            }
            const double yd1 = -w_.tgn1[0] / (t1 * t1) * sp.zgdif;
            const double yd2 = -w_.tgn1[1] / (t2 * t2) * sp.zgdif * Sq((w_.re + z2) / (w_.re + z1));
            SplineSecondDerivatives(sp.xs, sp.ys, n, yd1, yd2, sp.y2);
        }
        w_.tgn1[0] = sp.tgn0;
        w_.tn1[0] = sp.ta;
        const double zz = alt > w_.zn1[n - 1] ? alt : w_.zn1[n - 1];
        x = Zeta(zz, z1) / sp.zgdif;
        tz = 1.0 / SplineValue(sp.xs, sp.ys, sp.y2, n, x);
    }
    if (xm == 0.0) return tz;

    // Density above za.
    double glb = w_.gsurf / Sq(1.0 + zlb / w_.re);
    const double gamma = xm * glb / (s2 * GasConstant * tinf);
    double factor = std::exp(-s2 * gamma * zg2);
    if (factor > 50.0 || tt <= 0.0) factor = 50.0;
    const double density = dlb * std::pow(tlb / tt, 1.0 + alpha + gamma) * factor;
    if (alt >= za) return density;

    // Density below za from the integral of the spline in 1/T.
    glb = w_.gsurf / Sq(1.0 + z1 / w_.re);
    const double gamm = xm * glb * sp.zgdif / GasConstant;
    double exponent = gamm * SplineIntegral(sp.xs, sp.ys, sp.y2, n, x);
    if (exponent > 50.0 || tz <= 0.0) exponent = 50.0;
    return density * std::pow(sp.ta / tz, 1.0 + alpha) * std::exp(-exponent);
}

// Temperature (tz) and density of mean molecular mass xm (0: temperature only)
// below the thermosphere: splines in 1/T through the mesosphere/stratosphere
// nodes and, lower, the stratosphere/troposphere nodes.
double Evaluation::Densm(double alt, double d0, double xm, double& tz) const {
    if (alt > MesoHeights[0]) return xm == 0.0 ? tz : d0;
    double density = d0;

    struct Layer {
        const double* heights;
        const double* temps;
        const double* grads;
        int n;
    };
    const Layer layers[2] = {{MesoHeights, w_.tn2, w_.tgn2, MesoNodes}, {StratoHeights, w_.tn3, w_.tgn3, StratoNodes}};
    for (int l = 0; l < 2; ++l) {
        const Layer& L = layers[l];
        const int n = L.n;
        // The upper layer stops at its lowest node; the lower one extends down.
        double z = alt;
        if (l == 0 && z < L.heights[n - 1]) z = L.heights[n - 1];
        const double z1 = L.heights[0];
        const double z2 = L.heights[n - 1];
        const double t1 = L.temps[0];
        const double t2 = L.temps[n - 1];
        const double zg = Zeta(z, z1);
        const double zgdif = Zeta(z2, z1);
        double xs[StratoNodes], ys[StratoNodes], y2[StratoNodes];
        for (int k = 0; k < n; ++k) {
            xs[k] = Zeta(L.heights[k], z1) / zgdif;
            ys[k] = 1.0 / L.temps[k];
        }
        const double yd1 = -L.grads[0] / (t1 * t1) * zgdif;
        const double yd2 = -L.grads[1] / (t2 * t2) * zgdif * Sq((w_.re + z2) / (w_.re + z1));
        SplineSecondDerivatives(xs, ys, n, yd1, yd2, y2);
        const double x = zg / zgdif;
        tz = 1.0 / SplineValue(xs, ys, y2, n, x);
        if (xm != 0.0) {
            const double glb = w_.gsurf / Sq(1.0 + z1 / w_.re);
            const double gamm = xm * glb * zgdif / GasConstant;
            double exponent = gamm * SplineIntegral(xs, ys, y2, n, x);
            if (exponent > 50.0) exponent = 50.0;
            density = density * (t1 / tz) * std::exp(-exponent);
        }
        if (l == 0 && alt > StratoHeights[0]) break;
    }
    return xm == 0.0 ? tz : density;
}

// The thermosphere part: valid from 72.5 km up.
void Evaluation::Thermosphere(const MsisInput& in, MsisOutput& out) {
    const auto& pdm = c_.pdm;
    const auto& pdl = c_.pdl;
    const auto& ptm = c_.ptm;
    const auto& ptl = c_.ptl;
    const auto& pma = c_.pma;
    const auto& pd = c_.pd;
    // Exponents of the temperature dependence of each species' diffusion.
    constexpr double alpha[9] = {-0.38, 0.0, 0.0, 0.0, 0.17, 0.0, -0.38, 0.0, 0.0};
    // Heights above which mixing no longer matters for He, O, N2, O2, Ar, -, H, N.
    constexpr double altl[8] = {200.0, 300.0, 160.0, 250.0, 240.0, 450.0, 320.0, 450.0};

    const double z = in.Alt;
    w_.zn1[0] = pdl[1][15];
    w_.spline.valid = false;  // the nodes below depend on this evaluation
    const double za = w_.zn1[0];
    out.D.fill(0.0);

    // Exospheric temperature; its variations do not matter below za.
    double tinf = ptm[0] * c_.pt[0];
    if (z > za) tinf *= 1.0 + Sw(16) * Globe7(c_.pt);
    out.T[0] = tinf;
    // Temperature gradient at the lower boundary; variations do not matter low down.
    double g0 = ptm[3] * c_.ps[0];
    if (z > w_.zn1[4]) g0 *= 1.0 + Sw(19) * Globe7(c_.ps);
    const double tlb = ptm[1] * (1.0 + Sw(17) * Globe7(pd[3])) * pd[3][0];
    const double s = g0 / (tinf - tlb);

    // Lower-thermosphere temperature nodes; their variations do not matter
    // for the density above 300 km.
    const double tn1Top = ptm[4] * ptl[3][0];
    if (z < 300.0) {
        w_.tn1[1] = ptm[6] * ptl[0][0] / (1.0 - Sw(18) * Glob7s(ptl[0]));
        w_.tn1[2] = ptm[2] * ptl[1][0] / (1.0 - Sw(18) * Glob7s(ptl[1]));
        w_.tn1[3] = ptm[7] * ptl[2][0] / (1.0 - Sw(18) * Glob7s(ptl[2]));
        w_.tn1[4] = ptm[4] * ptl[3][0] / (1.0 - Sw(18) * Sw(20) * Glob7s(ptl[3]));
        w_.tgn1[1] =
            ptm[8] * pma[8][0] * (1.0 + Sw(18) * Sw(20) * Glob7s(pma[8])) * w_.tn1[4] * w_.tn1[4] / (tn1Top * tn1Top);
    } else {
        w_.tn1[1] = ptm[6] * ptl[0][0];
        w_.tn1[2] = ptm[2] * ptl[1][0];
        w_.tn1[3] = ptm[7] * ptl[2][0];
        w_.tn1[4] = tn1Top;
        w_.tgn1[1] = ptm[8] * pma[8][0] * w_.tn1[4] * w_.tn1[4] / (tn1Top * tn1Top);
    }

    const double zlb = ptm[5];
    double tz = 0.0;
    // Helper: density of mass xm from dlb at zlb, temperature into out.T[1].
    auto densu = [&](double alt, double dlb, double xm, double a, double& t) {
        return Densu(alt, dlb, tinf, tlb, xm, a, t, zlb, s);
    };

    // Turbopause height variation.
    const double zhf = pdl[1][24] * (1.0 + Sw(5) * pdl[0][24] * std::sin(DegToRad * in.GLat) *
                                               std::cos(DayToRad * (in.Doy - c_.pt[13])));
    const double xmm = pdm[2][4];

    // N2.
    const double g28 = Sw(21) * Globe7(pd[2]);
    const double db28 = pdm[2][0] * std::exp(g28) * pd[2][0];
    out.D[2] = densu(z, db28, 28.0, alpha[2], out.T[1]);
    const double zh28 = pdm[2][2] * zhf;
    const double zhm28 = pdm[2][3] * pdl[1][5];
    const double b28 = densu(zh28, db28, 28.0 - xmm, alpha[2] - 1.0, tz);
    if (Sw(15) != 0.0 && z <= altl[2]) {
        w_.dm28 = densu(z, b28, xmm, alpha[2], tz);
        out.D[2] = Dnet(out.D[2], w_.dm28, zhm28, xmm, 28.0);
    }

    // The other species share one pattern: diffusive density at zlb and at
    // the altitude, and below their mixing limit the blend with the mixed
    // density from the turbopause. Returns the mixed density at zlb in b.
    auto species = [&](int set, int row, double mass, double a, double limit, bool strict, double& db, double& b,
                       bool& mixed) {
        const double g = Sw(21) * Globe7(pd[static_cast<std::size_t>(set)]);
        db = pdm[static_cast<std::size_t>(row)][0] * std::exp(g) * pd[static_cast<std::size_t>(set)][0];
        double d = densu(z, db, mass, a, out.T[1]);
        mixed = Sw(15) != 0.0 && (strict ? z < limit : z <= limit);
        if (mixed) {
            const double zh = pdm[static_cast<std::size_t>(row)][2];
            b = densu(zh, db, mass - xmm, a - 1.0, out.T[1]);
            const double dm = densu(z, b, xmm, 0.0, out.T[1]);
            d = Dnet(d, dm, zhm28, xmm, mass);
        }
        return d;
    };
    double db = 0.0, b = 0.0;
    bool mixed = false;

    // He, with the correction to its mixing ratio at the ground.
    out.D[0] = species(0, 0, 4.0, alpha[0], altl[0], true, db, b, mixed);
    if (mixed) {
        const double rl = std::log(b28 * pdm[0][1] / b);
        out.D[0] *= Ccor(z, rl, pdm[0][5] * pdl[1][1], pdm[0][4] * pdl[1][0]);
    }

    // O, with the dissociation and chemistry corrections.
    out.D[1] = species(1, 1, 16.0, alpha[1], altl[1], false, db, b, mixed);
    if (mixed) {
        const double rl = pdm[1][1] * pdl[1][16] * (1.0 + Sw(1) * pdl[0][23] * (in.F107A - 150.0));
        out.D[1] *= Ccor2(z, rl, pdm[1][5] * pdl[1][3], pdm[1][4] * pdl[1][2], pdm[1][5] * pdl[1][4]);
        out.D[1] *= Ccor(z, pdm[1][3] * pdl[1][14], pdm[1][7] * pdl[1][13], pdm[1][6] * pdl[1][12]);
    }

    // O2, with the correction for the departure from diffusive equilibrium
    // above zlb (whenever mixing is on).
    out.D[3] = species(4, 3, 32.0, alpha[3], altl[3], false, db, b, mixed);
    if (Sw(15) != 0.0) {
        if (mixed) {
            const double rl = std::log(b28 * pdm[3][1] / b);
            out.D[3] *= Ccor(z, rl, pdm[3][5] * pdl[1][7], pdm[3][4] * pdl[1][6]);
        }
        const double rc32 = pdm[3][3] * pdl[1][23] * (1.0 + Sw(1) * pdl[0][23] * (in.F107A - 150.0));
        out.D[3] *= Ccor2(z, rc32, pdm[3][7] * pdl[1][22], pdm[3][6] * pdl[1][21], pdm[3][7] * pdl[0][22]);
    }

    // Ar.
    out.D[4] = species(5, 4, 40.0, alpha[4], altl[4], false, db, b, mixed);
    if (mixed) {
        const double rl = std::log(b28 * pdm[4][1] / b);
        out.D[4] *= Ccor(z, rl, pdm[4][5] * pdl[1][9], pdm[4][4] * pdl[1][8]);
    }

    // H.
    out.D[6] = species(6, 5, 1.0, alpha[6], altl[6], false, db, b, mixed);
    if (mixed) {
        const double rl = std::log(b28 * pdm[5][1] * std::fabs(pdl[1][17]) / b);
        out.D[6] *= Ccor(z, rl, pdm[5][5] * pdl[1][11], pdm[5][4] * pdl[1][10]);
        out.D[6] *= Ccor(z, pdm[5][3] * pdl[1][20], pdm[5][7] * pdl[1][19], pdm[5][6] * pdl[1][18]);
    }

    // N.
    out.D[7] = species(7, 6, 14.0, alpha[7], altl[7], false, db, b, mixed);
    if (mixed) {
        const double rl = std::log(b28 * pdm[6][1] * std::fabs(pdl[0][2]) / b);
        out.D[7] *= Ccor(z, rl, pdm[6][5] * pdl[0][1], pdm[6][4] * pdl[0][0]);
        out.D[7] *= Ccor(z, pdm[6][3] * pdl[0][5], pdm[6][7] * pdl[0][4], pdm[6][6] * pdl[0][3]);
    }

    // Anomalous (hot) O.
    {
        const double g = Sw(21) * Globe7(pd[8]);
        const double dbh = pdm[7][0] * std::exp(g) * pd[8][0];
        const double tho = pdm[7][9] * pdl[0][6];
        double t2 = 0.0;
        const double d = Densu(z, dbh, tho, tho, 16.0, alpha[8], t2, zlb, s);
        const double zsht = pdm[7][5];
        const double zmho = pdm[7][4];
        const double zsho = ScaleHeight(zmho, 16.0, tho);
        out.D[8] = d * std::exp(-zsht / zsho * (std::exp(-(z - zmho) / zsht) - 1.0));
    }

    // Total mass density (without anomalous O), g/cm^3.
    out.D[5] = AtomicMassGrams * (4.0 * out.D[0] + 16.0 * out.D[1] + 28.0 * out.D[2] + 32.0 * out.D[3] +
                                  40.0 * out.D[4] + out.D[6] + 14.0 * out.D[7]);

    // Temperature at the altitude.
    Densu(std::fabs(z), 1.0, tinf, tlb, 0.0, 0.0, out.T[1], zlb, s);

    if (Sw(0) != 0.0) {
        for (double& d : out.D) d *= 1.0e6;
        out.D[5] /= 1000.0;
    }
}

void Evaluation::Model(MsisOutput& out) {
    Prepare(Sw(2) == 0.0 ? 45.0 : in_.GLat);
    const double xmm = c_.pdm[2][4];

    // The thermosphere evaluated no lower than the top of the mesosphere.
    MsisInput upper = in_;
    upper.Alt = in_.Alt > MesoHeights[0] ? in_.Alt : MesoHeights[0];
    MsisOutput th;
    Thermosphere(upper, th);
    out.T = th.T;
    if (in_.Alt >= MesoHeights[0]) {
        out.D = th.D;
        return;
    }
    const double dm28m = Sw(0) != 0.0 ? w_.dm28 * 1.0e6 : w_.dm28;

    const auto& pma = c_.pma;
    const auto& pavgm = c_.pavgm;
    // Mesosphere and upper stratosphere nodes.
    w_.tgn2[0] = w_.tgn1[1];
    w_.tn2[0] = w_.tn1[4];
    w_.tn2[1] = pma[0][0] * pavgm[0] / (1.0 - Sw(20) * Glob7s(pma[0]));
    w_.tn2[2] = pma[1][0] * pavgm[1] / (1.0 - Sw(20) * Glob7s(pma[1]));
    w_.tn2[3] = pma[2][0] * pavgm[2] / (1.0 - Sw(20) * Sw(22) * Glob7s(pma[2]));
    const double top2 = pma[2][0] * pavgm[2];
    w_.tgn2[1] =
        pavgm[8] * pma[9][0] * (1.0 + Sw(20) * Sw(22) * Glob7s(pma[9])) * w_.tn2[3] * w_.tn2[3] / (top2 * top2);
    w_.tn3[0] = w_.tn2[3];

    // Lower stratosphere and troposphere nodes.
    if (in_.Alt < StratoHeights[0]) {
        w_.tgn3[0] = w_.tgn2[1];
        w_.tn3[1] = pma[3][0] * pavgm[3] / (1.0 - Sw(22) * Glob7s(pma[3]));
        w_.tn3[2] = pma[4][0] * pavgm[4] / (1.0 - Sw(22) * Glob7s(pma[4]));
        w_.tn3[3] = pma[5][0] * pavgm[5] / (1.0 - Sw(22) * Glob7s(pma[5]));
        w_.tn3[4] = pma[6][0] * pavgm[6] / (1.0 - Sw(22) * Glob7s(pma[6]));
        const double top3 = pma[6][0] * pavgm[6];
        w_.tgn3[1] = pma[7][0] * pavgm[7] * (1.0 + Sw(22) * Glob7s(pma[7])) * w_.tn3[4] * w_.tn3[4] / (top3 * top3);
    }

    // Blend towards the thermospheric densities above MixingTop.
    double dmc = 0.0;
    if (in_.Alt > MixingTop) dmc = 1.0 - (MesoHeights[0] - in_.Alt) / (MesoHeights[0] - MixingTop);
    const double dz28 = th.D[2];
    double tz = 0.0;

    // N2 of the mixed atmosphere, then the other main species by their
    // mixing ratios to it.
    double dmr = th.D[2] / dm28m - 1.0;
    out.D[2] = Densm(in_.Alt, dm28m, xmm, tz) * (1.0 + dmr * dmc);
    const auto& pdm = c_.pdm;
    auto byRatio = [&](int i, int row) {
        const double ratio = pdm[static_cast<std::size_t>(row)][1];
        const double r = th.D[static_cast<std::size_t>(i)] / (dz28 * ratio) - 1.0;
        return out.D[2] * ratio * (1.0 + r * dmc);
    };
    out.D[0] = byRatio(0, 0);
    out.D[3] = byRatio(3, 3);
    out.D[4] = byRatio(4, 4);
    out.D[1] = 0.0;
    out.D[6] = 0.0;
    out.D[7] = 0.0;
    out.D[8] = 0.0;

    out.D[5] = AtomicMassGrams * (4.0 * out.D[0] + 16.0 * out.D[1] + 28.0 * out.D[2] + 32.0 * out.D[3] +
                                  40.0 * out.D[4] + out.D[6] + 14.0 * out.D[7]);
    if (Sw(0) != 0.0) out.D[5] /= 1000.0;

    // Temperature at the altitude.
    Densm(in_.Alt, 1.0, 0.0, tz);
    out.T[1] = tz;
}

// Block names, shapes and destinations of the coefficient file.
struct BlockLayout {
    const char* name;
    int rows;
    int cols;
    double* data;
};

}  // namespace

Nrlmsise00::Nrlmsise00(std::unique_ptr<const Nrlmsise00Coefficients> coefficients)
    : coefficients_(std::move(coefficients)), working_(std::make_unique<Nrlmsise00Working>()) {}

Nrlmsise00::~Nrlmsise00() = default;

void Nrlmsise00::Gtd7(const MsisInput& input, const MsisFlags& flags, MsisOutput& output) {
    output = MsisOutput{};
    Evaluation(*coefficients_, *working_, input, flags).Model(output);
}

void Nrlmsise00::Gtd7d(const MsisInput& input, const MsisFlags& flags, MsisOutput& output) {
    Gtd7(input, flags, output);
    auto& d = output.D;
    d[5] = AtomicMassGrams *
           (4.0 * d[0] + 16.0 * d[1] + 28.0 * d[2] + 32.0 * d[3] + 40.0 * d[4] + d[6] + 14.0 * d[7] + 16.0 * d[8]);
    if (flags.Switches[0] == 1) d[5] /= 1000.0;
}

std::unique_ptr<Nrlmsise00Coefficients> Nrlmsise00Coefficients::Load(const std::filesystem::path& file,
                                                                     std::string& error) {
    // Read whole under a cap: a device or a huge file is refused, not read on and on.
    std::string text;
    try {
        text = engine::ReadTextFile(file, kMaxCoefficientFileBytes);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    std::istringstream in(text);
    auto c = std::make_unique<Nrlmsise00Coefficients>();
    const BlockLayout blocks[] = {
        {"pt", 1, 150, c->pt.data()},      {"pd", 9, 150, c->pd[0].data()},    {"ps", 1, 150, c->ps.data()},
        {"pdl", 2, 25, c->pdl[0].data()},  {"ptm", 1, 50, c->ptm.data()},      {"pdm", 8, 10, c->pdm[0].data()},
        {"ptl", 4, 100, c->ptl[0].data()}, {"pma", 10, 100, c->pma[0].data()}, {"sam", 1, 100, c->sam.data()},
        {"pavgm", 1, 10, c->pavgm.data()},
    };
    std::string line;
    int lineNo = 0;
    auto nextLine = [&]() -> bool {
        while (std::getline(in, line)) {
            ++lineNo;
            const auto first = line.find_first_not_of(" \t\r");
            if (first != std::string::npos && line[first] != '#') return true;
        }
        return false;
    };
    auto where = [&]() { return file.string() + ":" + std::to_string(lineNo); };
    for (const BlockLayout& block : blocks) {
        if (!nextLine()) {
            error = "block " + std::string(block.name) + " missing in " + file.string();
            return nullptr;
        }
        std::istringstream head(line);
        std::string name;
        std::vector<int> shape;
        head >> name;
        for (int v; head >> v;) shape.push_back(v);
        const bool matches = name == block.name && ((block.rows == 1 && shape == std::vector<int>{block.cols}) ||
                                                    shape == std::vector<int>{block.rows, block.cols});
        if (!matches) {
            error = "expected block " + std::string(block.name) + " at " + where();
            return nullptr;
        }
        const int count = block.rows * block.cols;
        int read = 0;
        while (read < count) {
            if (!nextLine()) {
                error = "block " + std::string(block.name) + " ends early in " + file.string();
                return nullptr;
            }
            std::istringstream values(line);
            std::string token;
            while (values >> token) {
                if (read >= count) {
                    error = "too many values in block " + std::string(block.name) + " at " + where();
                    return nullptr;
                }
                char* end = nullptr;
                const double v = std::strtod(token.c_str(), &end);
                if (end == token.c_str() || *end != '\0' || !std::isfinite(v)) {
                    error = "bad value \"" + token + "\" at " + where();
                    return nullptr;
                }
                block.data[read++] = v;
            }
        }
    }
    if (nextLine()) {
        error = "unexpected content at " + where();
        return nullptr;
    }
    return c;
}
