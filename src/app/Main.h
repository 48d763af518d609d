// The main window: the program's one window and the home of its state.
//
// TForm1 carries the window's controls (public pointers, owned by the window
// through Qt's parent chain) and every table and value the program works on
// (public data members). All subsystems read and write them directly through
// the global Form1. The class is one, but its operations are defined in the
// folder of the subsystem they belong to; the section comments below say
// where.
//
// Event handler signatures (see platform/widgets/events.h):
//   click, change, enter, drop-down, timer:  void X(QObject* Sender)
//   key down:    void X(QObject* Sender, int& Key, ShiftState Shift)
//                Key = Qt::Key code (Qt::Key_Up, ...); 0 consumes the key
//   key press:   void X(QObject* Sender, char16_t& Key)
//                the character (Enter 13); 0 discards it
//   mouse down:  void X(QObject* Sender, Qt::MouseButton Button, ShiftState Shift, int X, int Y)
//   mouse move:  void X(QObject* Sender, ShiftState Shift, int X, int Y)
//   wheel:       void X(QObject* Sender, ShiftState Shift, QPoint MousePos, bool& Handled)
//   can resize:  void X(QObject* Sender, int& NewSize, bool& Accept)
//   close:       void X(QObject* Sender, CloseAction& Action)
// Every handler runs inside the handler guard: what escapes it is shown in
// the error box and the program goes on.
//
// Texts are UTF-8 std::string throughout.
#pragma once

#include "platform/fp_env.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/events.h"
#include "platform/widgets/form.h"
#include "platform/widgets/menu.h"
#include "platform/widgets/skin.h"
#include "units/evaluator.h"
#include "units/unit_table.h"

#include <QFont>
#include <QMenu>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace venmora {
class IniDocument;
}

using venmora::widgets::CloseAction;
using venmora::widgets::ShiftState;

// A list of texts owned by the window's lifetime (the flow histories).
using StringList = std::vector<std::string>;

class TForm1 : public venmora::widgets::Form {
public:
    // Construction: the controls, the data members' first values and the
    // process conventions (floating-point environment, decimal separator,
    // interface language and its texts). Sets Form1 to this object at once.
    // An error raised here ends construction (the program then ends).
    TForm1();
    // Runs FormDestroy (settings written, floating-point environment given
    // back) while the controls still exist.
    ~TForm1() override;

    TForm1(const TForm1 &) = delete;
    TForm1 &operator=(const TForm1 &) = delete;

    // Makes the main window: constructs it, then runs the
    // start-up handler FormCreate, whose errors are shown like any handler's
    // (the window stays). Errors of the construction itself pass to the
    // caller.
    static std::unique_ptr<TForm1> Create();

    // ---- Controls -------------------------------------------------------
    // Window level
    venmora::widgets::PageControl *PC_1 = nullptr;
    venmora::widgets::TabSheet *TS_1 = nullptr;
    venmora::widgets::TabSheet *TS_2 = nullptr;
    venmora::widgets::Panel *BottomPanel = nullptr;  // status bar
    venmora::widgets::Label *bri_f = nullptr;
    venmora::widgets::Label *bri_b = nullptr;
    venmora::widgets::ListBox *dvlst = nullptr;  // hidden, parallel to whl
    venmora::widgets::ListBox *dplst = nullptr;
    venmora::widgets::ListBox *aslst = nullptr;
    venmora::widgets::ListBox *aplst = nullptr;
    venmora::widgets::ListBox *HSVV = nullptr;   // hidden, parallel to hsbox
    QMenu *PopM = nullptr;
    venmora::widgets::Timer *Timer1 = nullptr;
    venmora::widgets::SkinProvider *SProv = nullptr;
    venmora::widgets::SkinManager *SKM = nullptr;

    // Pop-up menu items
    QMenu *Skin1 = nullptr;         // theme submenu
    QAction *Skin00 = nullptr;      // default look, tag 10
    QMenu *Language1 = nullptr;     // language submenu
    QAction *English1 = nullptr;    // tag 100
    QAction *Japanese1 = nullptr;   // tag 101
    QAction *topview = nullptr;     // checkable; its handler toggles the check
    QAction *help1 = nullptr;
    QAction *about = nullptr;
    // The radio groups of the two submenus: a theme item added later joins
    // SkinMenuGroup (venmora::widgets::AddRadioMenuItem).
    QActionGroup *SkinMenuGroup = nullptr;
    QActionGroup *LanguageMenuGroup = nullptr;

    // Duct tab TS_1, top to bottom
    venmora::widgets::Panel *Panel1 = nullptr;
    venmora::widgets::Label *Select = nullptr;
    venmora::widgets::SpeedButton *Set_Button1 = nullptr;
    venmora::widgets::ComboBox *DuctStyleCB = nullptr;
    venmora::widgets::Shape *Sh_1 = nullptr;
    venmora::widgets::Label *L_fl = nullptr;
    venmora::widgets::Edit *Q1 = nullptr;
    venmora::widgets::SpeedButton *SP1 = nullptr;
    venmora::widgets::Panel *Spacer1 = nullptr;
    venmora::widgets::RadioButton *RBT1 = nullptr;
    venmora::widgets::GroupBox *d_hyo = nullptr;
    venmora::widgets::Label *spacer3 = nullptr;
    venmora::widgets::ListBox *whl = nullptr;
    venmora::widgets::Splitter *d_spli = nullptr;
    venmora::widgets::RadioButton *RBT2 = nullptr;
    venmora::widgets::GroupBox *d_pro = nullptr;
    venmora::widgets::Label *L_sz = nullptr;
    venmora::widgets::Edit *E_w = nullptr;
    venmora::widgets::Edit *E_h = nullptr;
    venmora::widgets::Button *Bn_x = nullptr;
    venmora::widgets::SpeedButton *SP2 = nullptr;
    venmora::widgets::Edit *E_as = nullptr;
    venmora::widgets::Edit *E_wv = nullptr;
    venmora::widgets::Edit *E_ap = nullptr;
    venmora::widgets::Edit *E_dp = nullptr;
    venmora::widgets::Edit *E_aq = nullptr;
    venmora::widgets::Edit *E_fai = nullptr;
    venmora::widgets::Edit *M_wv = nullptr;
    venmora::widgets::Label *L_ap = nullptr;
    venmora::widgets::Label *L_ve = nullptr;
    venmora::widgets::Label *L_dy = nullptr;
    venmora::widgets::Label *L_dp = nullptr;
    venmora::widgets::Label *L_sf = nullptr;
    venmora::widgets::Label *L_ed = nullptr;
    venmora::widgets::Label *L_da = nullptr;

    // Outlet tab TS_2, top to bottom
    venmora::widgets::Panel *Panel5 = nullptr;
    venmora::widgets::Label *Select2 = nullptr;
    venmora::widgets::SpeedButton *Set_Button2 = nullptr;
    venmora::widgets::ComboBox *KiguStyleCB = nullptr;
    venmora::widgets::Shape *Sh_2 = nullptr;
    venmora::widgets::Label *L_fl2 = nullptr;
    venmora::widgets::Edit *Q3 = nullptr;
    venmora::widgets::SpeedButton *HSCal = nullptr;
    venmora::widgets::Panel *Spacer2 = nullptr;
    venmora::widgets::RadioButton *bRB1 = nullptr;
    venmora::widgets::GroupBox *h_hyo = nullptr;
    venmora::widgets::Label *spacer4 = nullptr;
    venmora::widgets::Panel *Blank2 = nullptr;
    venmora::widgets::ListBox *hsbox = nullptr;
    venmora::widgets::Splitter *h_spli = nullptr;
    venmora::widgets::RadioButton *bRB2 = nullptr;
    venmora::widgets::GroupBox *h_pro = nullptr;
    venmora::widgets::Label *L_sz2 = nullptr;
    venmora::widgets::Edit *bE_w = nullptr;
    venmora::widgets::Edit *bE_h = nullptr;
    venmora::widgets::Button *Bn_x2 = nullptr;
    venmora::widgets::SpeedButton *BP2 = nullptr;
    venmora::widgets::Edit *hsk = nullptr;
    venmora::widgets::Edit *hsv = nullptr;
    venmora::widgets::Edit *hsj = nullptr;
    venmora::widgets::Edit *hsy = nullptr;
    venmora::widgets::Edit *haq = nullptr;
    venmora::widgets::Label *L_fa = nullptr;
    venmora::widgets::Label *L_sv2 = nullptr;
    venmora::widgets::Label *l_hm = nullptr;
    venmora::widgets::Label *l_ym = nullptr;
    venmora::widgets::Label *L_sf2 = nullptr;

    // ---- Data members, in this order -----------------------------------
    double Gravity = 0;                 // m/s²
    double Pi = 0;
    std::string DuctFlowText;           // Q1 with "." as separator
    std::string DiffuserFlowText;       // Q3 with "." as separator
    bool DuctSizeMode = false;          // duct tab shows a typed size (RBT2)
    bool DiffuserSizeMode = false;      // outlet tab shows a typed size (bRB2)
    std::string RoundMark;              // "φ"
    int DuctPropsMaxHeight = 0;         // px, limit of d_pro
    int DiffuserPropsMaxHeight = 0;     // px, limit of h_pro
    bool DuctTabColoured = false;
    bool DiffuserTabColoured = false;
    std::string VersionText;            // "major.minor.release"
    venmora::FlowEvaluator EvalState;   // formula evaluator and its variables
    int Lang = 0;                       // 0 English, 1 Japanese
    // The lines of the language module its reader passed over at
    // construction, told by the start-up.
    std::string LanguageLinesNotice;
    // The numbers and units of the styles of each kind (0 ducts, 1
    // outlets) the window's width stands for: those it was fitted to, or
    // started with (startup_fit.cpp). Sorted.
    std::array<std::vector<std::vector<double>>, 2> FittedStyles;
    double DiffuserVelocity = 0;        // m/s, current outlet style
    double DiffuserFreeRatio = 0;       // fraction, current outlet style
    std::string DuctSizeText;           // "400x200" or "200φ"

    // The window's tables, each a list of parallel elements that the
    // start-up empties before it fills them again.
    // The duct styles, one element per style in the order of DuctStyleCB:
    std::vector<std::string> DuctStyleNames;
    std::vector<int> DuctMaterials;                   // index into MaterialNames
    std::vector<double> DuctMaxVelocities;            // m/s
    std::vector<double> DuctMaxLosses;                // mmAq/m
    std::vector<double> DuctMaxAspects;
    std::vector<double> DuctRoughnesses;              // mm
    std::vector<double> DuctPressures;                // kPa
    std::vector<double> DuctTemperatures;             // °C
    std::vector<double> DuctHumidities;               // %
    // The outlet styles, one element per style in the order of KiguStyleCB:
    std::vector<std::string> DiffuserStyleNames;
    std::vector<double> DiffuserFreeAreas;            // %
    std::vector<double> DiffuserVelocities;           // m/s
    std::vector<double> DiffuserMaxAspects;
    // The duct materials, one element per material (the last is "other..."):
    std::vector<std::string> MaterialNames;
    // The themes of the skin folder, by name (theme number i + 1):
    std::vector<std::string> SkinNames;
    // The materials' roughness for metric and for inch lengths, both in mm:
    std::vector<double> MaterialRoughnessMetric;
    std::vector<double> MaterialRoughnessImperial;
    // The display units of each duct style, each counted from the first
    // unit of its quantity in UnitNames (0 = m³/h, Pa/m, m/s, mm, kPa, °C):
    std::vector<int> DuctFlowUnits;
    std::vector<int> DuctLossUnits;
    std::vector<int> DuctVelocityUnits;
    std::vector<int> DuctLengthUnits;
    std::vector<int> DuctPressureUnits;
    std::vector<int> DuctTempUnits;
    // The display units of each outlet style, counted the same way
    // (0 = m³/h, m/s, mm, m²):
    std::vector<int> DiffuserFlowUnits;
    std::vector<int> DiffuserVelocityUnits;
    std::vector<int> DiffuserLengthUnits;
    std::vector<int> DiffuserAreaUnits;

    int DuctStyleIndex = 0;
    int DiffuserStyleIndex = 0;
    int16_t ActiveTab = 0;              // 0 duct, 1 outlet
    int SkinIndex = 0;                  // 0 default look, i+1 = SkinNames[i]
    std::string CfgPath;                // folder of the last style file
    std::string ProgramDir;             // program folder, no trailing "/"
    int CurFlowUnit = 0;
    int CurLossUnit = 0;
    int CurVelocityUnit = 0;
    int CurLengthUnit = 0;
    int CurPressureUnit = 0;
    std::array<double, venmora::UnitFactorCount> UnitFactors{};    // 27
    std::array<std::string, venmora::UnitNameCount> UnitNames;     // 29
    double Density = 0;                 // kg/m³
    double Viscosity = 0;               // Pa·s
    int DuctHistoryPos = 0;
    int DiffuserHistoryPos = 0;
    int HistoryMax = 0;
    bool WheelReady = false;
    bool LocaleSepNotDot = false;
    std::string FontName;
    std::string FontStyle;              // letters B, I, U, S
    int FontSize = 0;                   // points
    int FontCharset = 0;
    // The start-up works on this copy of the window's font and applies it
    // with setFont(WindowFont).
    QFont WindowFont;
    std::string LocaleDecimalSep;       // the user's decimal separator
    venmora::platform::FpEnvironment SavedFpuCW;  // environment before construction

    // ---- Window events (src/app/main_form.cpp, shutdown.cpp; start-up in
    // src/app/startup*.cpp; layout and wheel in src/ui) -------------------
    void FormCreate(QObject *Sender);                                   // src/app/startup*.cpp
    void FormDestroy(QObject *Sender);                                  // src/app/shutdown.cpp
    void FormClose(QObject *Sender, CloseAction &Action);               // src/app/shutdown.cpp
    void FormResize(QObject *Sender = nullptr);                         // src/ui (layout)
    void FormAfterMonitorDpiChanged(QObject *Sender, int OldDPI, int NewDPI);  // src/ui (layout)
    void FormMouseWheelUp(QObject *Sender, ShiftState Shift, QPoint MousePos, bool &Handled);    // src/ui
    void FormMouseWheelDown(QObject *Sender, ShiftState Shift, QPoint MousePos, bool &Handled);  // src/ui
    void Timer1Timer(QObject *Sender);                                  // src/ui

    // ---- Tabs (src/ui) -----------------------------------------------------
    void PC_1Change(QObject *Sender);            // the user showed another tab

    // ---- Duct tab handlers (src/ui) --------------------------------------
    void TS_1Enter(QObject *Sender);
    void Set_Button1Click(QObject *Sender);
    void DuctStyleCBChange(QObject *Sender);
    void DuctStyleCBDropDown(QObject *Sender);   // both style combos
    void Q1Change(QObject *Sender);
    void Q1KeyDown(QObject *Sender, int &Key, ShiftState Shift);
    void Q1KeyPress(QObject *Sender, char16_t &Key);
    void SP1Click(QObject *Sender);
    void RBT1Click(QObject *Sender);
    void whlClick(QObject *Sender);
    void whlMouseDown(QObject *Sender, Qt::MouseButton Button, ShiftState Shift, int X, int Y);
    void whlMouseMove(QObject *Sender, ShiftState Shift, int X, int Y);
    void d_spliCanResize(QObject *Sender, int &NewSize, bool &Accept);
    void RBT2Click(QObject *Sender);
    void L_szClick(QObject *Sender);
    void L_szDblClick(QObject *Sender);
    void E_hChange(QObject *Sender);             // E_w and E_h
    void E_wClick(QObject *Sender);
    void E_hClick(QObject *Sender);
    void E_wKeyPress(QObject *Sender, char16_t &Key);
    void E_hKeyPress(QObject *Sender, char16_t &Key);
    void Bn_xClick(QObject *Sender);
    void SP2Click(QObject *Sender);
    void E_dpClick(QObject *Sender);             // the twelve result edits of both tabs
    void E_dpEnter(QObject *Sender);             // the seven duct result edits
    void E_dpKeyDown(QObject *Sender, int &Key, ShiftState Shift);
    void L_apClick(QObject *Sender);
    void L_veClick(QObject *Sender);
    void L_dyClick(QObject *Sender);
    void L_dpClick(QObject *Sender);
    void L_sfClick(QObject *Sender);
    void L_edClick(QObject *Sender);
    void L_daClick(QObject *Sender);

    // ---- Outlet tab handlers (src/ui) ------------------------------------
    void TS_2Enter(QObject *Sender);
    void Set_Button2Click(QObject *Sender);
    void KiguStyleCBChange(QObject *Sender);
    void Q3Change(QObject *Sender);
    void Q3KeyDown(QObject *Sender, int &Key, ShiftState Shift);
    void Q3KeyPress(QObject *Sender, char16_t &Key);
    void HSCalClick(QObject *Sender);
    void bRB1Click(QObject *Sender);
    void hsboxClick(QObject *Sender);
    void hsboxMouseDown(QObject *Sender, Qt::MouseButton Button, ShiftState Shift, int X, int Y);
    void hsboxMouseMove(QObject *Sender, ShiftState Shift, int X, int Y);
    void h_spliCanResize(QObject *Sender, int &NewSize, bool &Accept);
    void bRB2Click(QObject *Sender);
    void L_sz2Click(QObject *Sender);
    void L_sz2DblClick(QObject *Sender);
    void bE_wChange(QObject *Sender);            // bE_w and bE_h
    void bE_wClick(QObject *Sender);
    void bE_hClick(QObject *Sender);
    void bE_wKeyPress(QObject *Sender, char16_t &Key);
    void bE_hKeyPress(QObject *Sender, char16_t &Key);
    void Bn_x2Click(QObject *Sender);
    void BP2Click(QObject *Sender);
    void L_faClick(QObject *Sender);
    void L_sv2Click(QObject *Sender);
    void l_hmClick(QObject *Sender);
    void l_ymClick(QObject *Sender);
    void L_sf2Click(QObject *Sender);

    // ---- Pop-up menu handlers --------------------------------------------
    void Skin00Click(QObject *Sender);           // every theme item; src/appearance
    void English1Click(QObject *Sender);         // both language items; src/appearance
    void topviewClick(QObject *Sender);          // src/ui
    void help1Click(QObject *Sender);            // src/ui
    void aboutClick(QObject *Sender);            // src/ui

    // ---- Units, number text, formulas (src/app/units_adapters.cpp) ------
    void InitUnits();
    std::string NormalizeDecimal(const std::string &Text) const;
    std::string LocalizeDecimal(const std::string &Text) const;
    bool IsPositiveNumberText(const std::string &Text) const;
    bool IsPlainNumber(const std::string &Text) const;
    std::string FormatResult(double Value, int Digits, int ExponentForm = 0, int ZeroPadding = 1) const;
    void ReplaceAll(std::string &Text, const std::string &From, const std::string &To) const;
    std::string EvaluateFlowText(const std::string &Text);

    // ---- Air properties and sizing engines (src/ui engine adapters) ------
    int CalcAirProperties(double Pressure, double Temperature, double Humidity, bool Store);
    double CalcFrictionLoss(double D, double V);
    void CalcDuctSizes();
    void CalcDuctProperties();
    void CalcDuctStdFlow();
    void CalcDiffuserSizes();
    void CalcDiffuserProperties();
    void CalcDiffuserStdFlow();
    int TextWidthInListFont(const std::string &Text);  // src/ui (layout)

    // ---- Style-list storage (src/app/style_storage.cpp) ------------------
    bool LoadConfigList(const std::string &Name, StringList &List, bool FromSettings);
    int CheckTextFile(const std::string &Path);
    void SaveConfigList(const std::string &Name, const StringList &Lines, bool ToSettings);

    // ---- Start-up (src/app/startup*.cpp) ---------------------------------
    void SetLanguageCaptions();
    void RestoreWindowPlacement(const venmora::IniDocument &Settings);

    // ---- Duct tab captions (src/ui) --------------------------------------
    void UpdateDuctCaptions();

    // ---- Appearance and language (src/appearance) ------------------------
    void BuildSkinMenu();
    void ApplySkin(const std::string &Name);
    void CheckLanguageMenu();

    // ---- Shut-down and restart (src/app/shutdown.cpp) --------------------
    // Writes the settings (as FormDestroy does), then has the program end;
    // the new instance is started once this one has written its settings
    // for the last time (at the end of the program). Returns to its caller:
    // false, the program going on as it was, when the settings could not be
    // stored (which the settings store tells), since the new run would not
    // have the language or font chosen.
    bool RestartApplication();
    // True after RestartApplication: the program entry starts the new
    // instance when the main window is gone.
    static bool RestartRequested();
    static void ClearRestartRequest();

private:
    void CreateControls();   // src/app/main_controls.cpp
    void WireEvents();       // src/app/main_controls.cpp
};

// The main window; set while one exists.
extern TForm1 *Form1;

// The recent flow texts of each tab, newest first, at most HistoryMax.
// Created by the start-up handler, freed by FormClose.
extern std::unique_ptr<StringList> DuctFlowHistory;
extern std::unique_ptr<StringList> DiffuserFlowHistory;
