#pragma once
// What the style tests share: the unit table and the English header texts.

#include "platform/settings_store.h"
#include "styles/style_line.h"
#include "styles/style_message.h"
#include "units/unit_table.h"

#include <ostream>

namespace venmora::test {

// The settings file at `path` as the program reads it: empty where there is
// none, or where it cannot be read.
inline IniDocument SettingsAt(const std::string& path) { return ReadSettings(path).value_or(IniDocument()); }

inline const UnitTable& Units() {
  static const UnitTable table = [] {
    UnitTable t;
    InitUnits(t, 9.80665);
    return t;
  }();
  return table;
}

inline const CfgHeaderLines& EnglishHeader() {
  static const CfgHeaderLines lines{
      ";--------------------------------------------------------------------",
      ";*Config of DUCT size",
      ";Form:[Row No.,\"Style Name\",Material,Air Velocity,DeltaP,Units]",
      ";  Row No.            :Positive number   (>0)",
      ";  Style Name         :Strings (Double quotation[\"]with it binds)",
      ";  Material           :Positive number(>0)",
      ";  Wind Velocity      :Real number    (>0)",
      ";  Friction loss/m    :Real number    (>0)",
      ";  Limit Aspect Ratio :Real number    (>0)",
      ";  roughness(othrer)  :Real number    (>0)",
      ";*Config of DIFFUSER size",
      ";Form:[Row No.,\"Style Name\",Numerical aperture,Air Velocity]",
      ";  Row No.            :Positive number(>0)",
      ";  Style Name         :Strings (Double quotation[\"]with it binds)",
      ";  Numerical aperture :Real number    (>0)",
      ";  Wind Velocity      :Real number    (>0)",
      ";*Config-file for Venmora",
  };
  return lines;
}

inline const DuctAirHeaderLines& EnglishAirLines() {
  static const DuctAirHeaderLines lines{
      ";  Atmospheric pressure:Real number    (>0)",
      ";  Tempreture         :Real number    (>0)",
      ";  Humidity           :Real number    (>0)",
      ";  Unit(flow,loss,velo,size,pres,temp):int number    (>0)",
  };
  return lines;
}

// The duct style of the usual example: material 2, 10 m/s, about 1 Pa/m
// shown in Pa/m, aspect limit 4, 0.15 mm, 101.325 kPa, 20 degrees C, 0 %.
inline DuctSelectionStyle StandardDuct() {
  DuctSelectionStyle s;
  s.StyleName = "Standard";
  s.Material = 2;
  s.MaxVelocity = 10;
  s.MaxLoss = 0.102;
  s.MaxAspect = 4;
  s.Roughness = 0.15;
  s.Pressure = 101.325;
  s.Temperature = 20;
  s.Humidity = 0;
  return s;
}

inline DiffuserSelectionStyle GrilleA() {
  DiffuserSelectionStyle s;
  s.StyleName = "Grille A";
  s.FreeArea = 75;
  s.MaxVelocity = 2.5;
  s.MaxAspect = 10;
  return s;
}

}  // namespace venmora::test

namespace venmora {
inline void PrintTo(const StyleMessage& m, std::ostream* os) {
  *os << "{" << m.id << "," << m.id2 << ",'" << m.arg << "','" << m.text << "'}";
}
}  // namespace venmora
