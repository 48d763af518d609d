// Style lists as collections gathered from many projects bring them: each
// style in units drawn at random, its values written in its own units, its
// limits anywhere from slow and tight to fast and loose.
#pragma once

#include "styles/style_line.h"
#include "units/unit_table.h"

#include <random>
#include <string>
#include <vector>

namespace random_styles {

struct Lists {
    std::vector<std::string> duct, outlet;  // style-list lines
};

inline Lists Draw(int count, unsigned seed = 2727)
{
    venmora::UnitTable units;
    venmora::InitUnits(units, 9.80665);
    std::mt19937 random(seed);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto between = [&random](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    Lists l;
    for (int i = 0; i < count; ++i) {
        venmora::DuctSelectionStyle d;
        d.StyleName = "Duct " + std::to_string(i);
        d.Material = 2;
        d.MaxVelocity = i % 4 == 0 ? between(0.3, 1) : between(3, 15);
        d.MaxLoss = between(0.02, 0.8);
        d.MaxAspect = 2 + pick(7);
        d.Roughness = 0.15;
        d.Pressure = between(90, 105);
        d.Temperature = between(0, 40);
        d.Humidity = between(0, 80);
        d.FlowUnit = pick(venmora::FlowUnitCount);
        d.LossUnit = pick(venmora::LossUnitCount);
        d.VelocityUnit = pick(venmora::VelocityUnitCount);
        d.LengthUnit = pick(venmora::LengthUnitCount);
        d.PressureUnit = pick(venmora::PressureUnitCount);
        l.duct.push_back(venmora::FormatDuctRecord(d, i + 1, units));
        venmora::DiffuserSelectionStyle o;
        o.StyleName = "Outlet " + std::to_string(i);
        o.FreeArea = between(5, 95);
        o.MaxVelocity = between(0.5, 6);
        o.MaxAspect = 1 + pick(20);
        o.FlowUnit = pick(venmora::FlowUnitCount);
        o.VelocityUnit = pick(venmora::VelocityUnitCount);
        o.LengthUnit = pick(venmora::LengthUnitCount);
        o.AreaUnit = pick(venmora::AreaUnitCount);
        l.outlet.push_back(venmora::FormatDiffuserRecord(o, i + 1, units));
    }
    return l;
}

} // namespace random_styles
