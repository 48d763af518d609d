// What the properties panels show, as numbers, for each candidate a flow
// lists when that candidate is picked: the row's own values and those the
// standard-flow routine then gives for the size the pick puts in the size
// boxes. The same routines give the same numbers as the tabs write, here
// without writing the lists' texts or reading the sizes back from them, for
// a caller that looks at thousands of candidates (the first start's fit of
// the window to the values).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/calc_types.h"
#include "calc/duct_properties.h"
#include "calc/duct_sizes.h"
#include "calc/outlet_properties.h"
#include "calc/outlet_sizes.h"
#include "units/unit_table.h"

namespace venmora {

struct DuctPick {
    DuctRowShown row;                        // what the row copies into the panel
    std::optional<DuctStdFlowShown> stdFlow;  // then CalcDuctStdFlow; unset where it writes nothing
};

struct DuctPicks {
    CalcStatus status = CalcStatus::Silent;  // CalcDuctSizes's; rows only with Ok
    std::vector<DuctPick> rows;              // in list order
};

// The candidates CalcDuctSizes lists for `flowText`, each picked in turn
// with that flow in Q1.
DuctPicks DuctPicksAt(const std::string& flowText, const DuctStyleValues& style, const CalcEnv& env,
                      const UnitTable& units);

struct OutletPick {
    OutletRowShown row;                        // the row's surface velocity goes to hsv
    std::optional<OutletStdFlowShown> stdFlow;  // then CalcDiffuserStdFlow; unset where it writes nothing
};

struct OutletPicks {
    CalcStatus status = CalcStatus::Silent;  // CalcDiffuserSizes's; the rest only with Ok
    OutletSizesShown sizes;                  // what the calculation itself writes
    std::vector<OutletPick> rows;            // in list order
};

// The candidates CalcDiffuserSizes lists for `flowText`, each picked in
// turn.
OutletPicks OutletPicksAt(const std::string& flowText, const OutletStyleValues& style, const CalcEnv& env,
                          const UnitTable& units);

}  // namespace venmora
