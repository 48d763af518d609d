// The duct materials a style names by index, with the roughness the
// settings dialog gives a style of metric or of inch lengths. Stored styles
// keep the index, so the order is fixed for good.
#include "app/Main.h"
#include "app/startup_steps.h"
#include "app/string_table.h"

namespace venmora::startup {

namespace {

struct Material {
    int nameEntry;
    double metricMm;
    double imperialMm;  // 0.0001 ft, 0.0003 ft, ... in mm
};

constexpr Material kMaterials[] = {
    {1151, 0.03, 0.03048}, {1152, 0.09, 0.09144}, {1153, 0.15, 0.1524},
    {1154, 0.9, 0.9144},   {1155, 3.0, 3.048},    {1255, 0.0, 0.0},  // "other...": typed by the user
};

} // namespace

void BuildMaterialTable(TForm1 &form)
{
    for (const Material &m : kMaterials) {
        form.MaterialNames.push_back(LoadStr(m.nameEntry));
        form.MaterialRoughnessMetric.push_back(m.metricMm);
        form.MaterialRoughnessImperial.push_back(m.imperialMm);
    }
}

} // namespace venmora::startup
