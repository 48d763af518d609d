// The main window's start-up handler: from the window as constructed to the
// window in which the first calculation can run. It runs once, before the
// window is first shown. The steps and their order are below; each step's
// details live in the startup_*.cpp file named beside it.
//
// Only the reads of the [Font], [Window] and [Settings] sections are guarded
// (each drops its own failure and the start-up goes on). Any other failure
// ends the handler: the settings object is released on the way out, the
// window's creation shows the error, and the window opens as far as the
// finished steps set it up.
#include "app/startup.h"

#include "app/Main.h"
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "platform/ini_file.h"

#include <memory>

namespace venmora::startup {

void EmptyTables(TForm1 &f)
{
    f.DuctStyleNames.clear();
    f.DuctMaterials.clear();
    f.DuctMaxVelocities.clear();
    f.DuctMaxLosses.clear();
    f.DuctMaxAspects.clear();
    f.DuctRoughnesses.clear();
    f.DuctPressures.clear();
    f.DuctTemperatures.clear();
    f.DuctHumidities.clear();
    f.DiffuserStyleNames.clear();
    f.DiffuserFreeAreas.clear();
    f.DiffuserVelocities.clear();
    f.DiffuserMaxAspects.clear();
    f.MaterialNames.clear();
    f.SkinNames.clear();
    f.MaterialRoughnessMetric.clear();
    f.MaterialRoughnessImperial.clear();
    f.DuctFlowUnits.clear();
    f.DuctLossUnits.clear();
    f.DuctVelocityUnits.clear();
    f.DuctLengthUnits.clear();
    f.DuctPressureUnits.clear();
    f.DuctTempUnits.clear();
    f.DiffuserFlowUnits.clear();
    f.DiffuserVelocityUnits.clear();
    f.DiffuserLengthUnits.clear();
    f.DiffuserAreaUnits.clear();
}

bool HasDuctAirState(const TForm1 &form)
{
    return form.Density > 0 && form.Viscosity > 0;
}

} // namespace venmora::startup

void TForm1::FormCreate(QObject *)
{
    using namespace venmora::startup;

    ClearFontMembers(*this);                                   // 1
    ImportRegistrySettings();                                  // 2
    // Read by the [Font], [Window] and [Settings] steps; released at the end
    // of the handler, also when a step fails.
    const auto settings = std::make_unique<venmora::IniFile>(venmora::GetSettingsPath());  // 3
    ReadFontSection(*this, *settings);                         // 4
    SetAccentColours(*this);                                   // 5
    ApplyInterfaceFont(*this);                                 // 6
    MakeValueFieldsBold(*this);                                // 7
    Gravity = 9.80665;                                         // 8
    Pi = 3.141592653589793;
    PlaceStatusNotice(*this);                                  // 9
    InitUnits();                                               // 10
    MoveModeButtonsOntoGroups(*this);                          // 11
    ProgramDir = venmora::ProgramFolder();                     // 12
    DuctFlowHistory = std::make_unique<StringList>();          // 13
    DiffuserFlowHistory = std::make_unique<StringList>();
    DuctHistoryPos = 0;
    DiffuserHistoryPos = 0;
    HistoryMax = 10;
    WheelReady = true;
    SetMenuCaptions(*this);                                    // 14
    EmptyTables(*this);                                        // 15
    SetLanguageCaptions();                                     // 16
    SetGroupBoxCaptions(*this);                                // 17
    DuctSizeMode = false;                                      // 18
    DiffuserSizeMode = false;
    DuctStyleIndex = 0;
    DiffuserStyleIndex = 0;
    RestoreWindowPlacement(*settings);                         // 19
    ReadSettingsSection(*this, *settings);                     // 20
    PrepareThemeAndLanguageMenus(*this);                       // 21
    LoadDuctStyles(*this);                                     // 22
    BuildMaterialTable(*this);                                 // 23
    SelectDuctStyle(*this);                                    // 24
    LoadAndSelectDiffuserStyles(*this);                        // 25
    FitFirstStartWidth(*this, *settings);
}                                                              // 26: settings released
