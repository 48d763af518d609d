#include "calc/air.h"

#include <cmath>

namespace venmora {

namespace {

// Saturation vapour pressure over water in Pa at T kelvin: Sonntag (1990) up
// to 100 °C, the IAPWS saturation line (Wagner and Pruss) above it.
double SaturationPressurePa(double tempC, double T) {
    double lnEw;
    if (tempC <= 100.0) {
        lnEw = -6096.9385 / T + 21.2409642 - 0.02711193 * T + 0.00001673952 * T * T +
               2.433502 * std::log(T);
    } else {
        const double Tc = 647.096;
        const double tau = 1.0 - T / Tc;
        lnEw = 16.90945787901522 +
               (Tc / T) * (-7.85951783 * tau + 1.84408259 * std::pow(tau, 1.5) +
                           -11.7866497 * tau * tau * tau + 22.6807411 * std::pow(tau, 3.5) +
                           -15.9618719 * std::pow(tau, 4.0) + 1.80122502 * std::pow(tau, 7.5));
    }
    return std::exp(lnEw);
}

bool FinitePositive(double x) { return std::isfinite(x) && x > 0.0; }

}  // namespace

double SaturationVapourPressurePa(double tempC) { return SaturationPressurePa(tempC, tempC + 273.15); }

AirProperties CalcAirProperties(double pressureKPa, double tempC, double humidityPct) {
    AirProperties out;
    const double Ph = 10.0 * pressureKPa;  // hPa
    const double T = tempC + 273.15;
    const double ew = SaturationPressurePa(tempC, T);
    const double Pv = ew * 0.01 * humidityPct / 100.0;  // hPa
    if (Pv > Ph) return out;

    const double density = 353.18295 / T * (Ph / 1013.25) * (1.0 - 0.378 * Pv / Ph);
    const double viscosity = 0.00001859 + 0.0000000432 * (tempC - 27.0);
    // A state outside the formulas' range (NaN vapour pressure, zero pressure,
    // absolute zero) must not reach the friction loss as if it were air.
    if (!FinitePositive(density) || !FinitePositive(viscosity)) return out;

    out.result = 1;
    out.density = density;
    out.viscosity = viscosity;
    return out;
}

double CalcFrictionLoss(const FrictionAir& air, double diameterMm, double velocity) {
    const double Dm = diameterMm / 1000.0;
    const double Re = Dm * velocity / air.viscosity * air.density;
    double lambda;
    if (Re < 2000.0) {
        lambda = 64.0 / Re;
    } else {
        const double A = air.roughness / diameterMm / 3.7;
        const double B = 5.02 / Re;
        const double L1 = std::log10(A + 13.0 / Re);
        const double L2 = std::log10(A - B * L1);
        const double L3 = std::log10(A - B * L2);
        const double f = -2.0 * L3;
        lambda = 1.0 / (f * f);
    }
    return lambda / Dm * (velocity * velocity) * 0.5 * air.density / air.gravity;
}

double EquivalentDiameter(double widthMm, double heightMm) {
    return 1.3 * std::pow(widthMm * heightMm, 0.625) / std::pow(widthMm + heightMm, 0.25);
}

}  // namespace venmora
