// The main window's start-up handler: from the window as constructed to the
// window in which the first calculation can run. It runs once, before the
// window is first shown. The steps and their order are below; each step's
// details live in a startup_*.cpp file (startup_steps.h says which).
//
// Only the reads of the [Font], [Window] and [Settings] sections are guarded
// (each drops its own failure and the start-up goes on). Any other failure
// ends the handler: the settings object is released on the way out, the
// window's creation shows the error, and the window opens as far as the
// finished steps set it up.
#include "app/startup.h"

#include "app/Main.h"
#include "app/message_format.h"
#include "app/settings_path.h"
#include "app/startup_steps.h"
#include "app/string_table.h"
#include "platform/settings_store.h"
#include "platform/widgets/message_box.h"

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

    // Settings left by an earlier version reach the settings file before
    // anything reads it.
    ClearFontMembers(*this);
    const LegacyImport imported = ImportRegistrySettings();
    for (const auto &[list, kept] : imported.cutLists)
        venmora::widgets::MessageBox(venmora::FormatStr(1350, {list, kept}), venmora::LoadStr(1094));
    // Lines of the language module that could not be read: their entries
    // show in English, and the user learns which lines to mend.
    if (!LanguageLinesNotice.empty())
        venmora::widgets::MessageBox(LanguageLinesNotice, venmora::LoadStr(1094));
    // Read by the [Font], [Window] and [Settings] steps: the file as the
    // start read it, with what the import stored. A file the start could
    // not read (it said why) leaves the defaults. Released at the end of
    // the handler, also when a step fails.
    const auto settings = std::make_unique<venmora::IniDocument>(
        venmora::SettingsReadAtStart(venmora::GetSettingsPath()).value_or(venmora::IniDocument()));

    // Font and colours of the window.
    ReadFontSection(*this, *settings);
    SetAccentColours(*this);
    ApplyInterfaceFont(*this);
    MakeValueFieldsBold(*this);

    // Constants, unit tables and the controls that depend on neither
    // settings nor language.
    Gravity = 9.80665;
    Pi = 3.141592653589793;
    PlaceStatusNotice(*this);
    InitUnits();
    MoveModeButtonsOntoGroups(*this);
    ProgramDir = venmora::ProgramFolder();

    // Empty flow histories.
    DuctFlowHistory = std::make_unique<StringList>();
    DiffuserFlowHistory = std::make_unique<StringList>();
    DuctHistoryPos = 0;
    DiffuserHistoryPos = 0;
    HistoryMax = 10;
    WheelReady = true;

    // Captions in the language in force, over empty tables.
    SetMenuCaptions(*this);
    EmptyTables(*this);
    SetLanguageCaptions();
    SetGroupBoxCaptions(*this);

    // Both tabs in list mode on their first style until the saved ones are
    // selected.
    DuctSizeMode = false;
    DiffuserSizeMode = false;
    DuctStyleIndex = 0;
    DiffuserStyleIndex = 0;

    // The saved window place and settings, the theme and language menus.
    RestoreWindowPlacement(*settings);
    ReadSettingsSection(*this, *settings);
    PrepareThemeAndLanguageMenus(*this);

    // The styles of both kinds, the material table, and the saved styles
    // selected and applied.
    LoadDuctStyles(*this);
    BuildMaterialTable(*this);
    SelectDuctStyle(*this);
    LoadAndSelectDiffuserStyles(*this);

    // The settings just carried over hold the earlier version's placement
    // and panel heights, or none: rows laid out in this program's fonts
    // must show.
    FitWindowToFont(*this, *settings, imported.imported);
}
