// Do-nothing bodies of the main window's operations whose own files are not
// written yet, so that everything links. Whoever writes an operation in its
// own file deletes its line here. Grouped by the file that will hold it.
#include "app/Main.h"

// ---- src/ui: layout -----------------------------------------------------------
void TForm1::FormResize(QObject *) {}
void TForm1::FormAfterMonitorDpiChanged(QObject *, int, int) {}
void TForm1::d_spliCanResize(QObject *, int &, bool &) {}
void TForm1::h_spliCanResize(QObject *, int &, bool &) {}
void TForm1::DuctStyleCBDropDown(QObject *) {}
int TForm1::TextWidthInListFont(const std::string &) { return 0; }

// ---- src/ui: flow history -----------------------------------------------------
void TForm1::FormMouseWheelUp(QObject *, ShiftState, QPoint, bool &) {}
void TForm1::FormMouseWheelDown(QObject *, ShiftState, QPoint, bool &) {}
void TForm1::Timer1Timer(QObject *) {}
void TForm1::Q1KeyDown(QObject *, int &, ShiftState) {}
void TForm1::Q3KeyDown(QObject *, int &, ShiftState) {}

// ---- src/ui: duct tab ---------------------------------------------------------
void TForm1::TS_1Enter(QObject *) {}
void TForm1::Set_Button1Click(QObject *) {}
void TForm1::DuctStyleCBChange(QObject *) {}
void TForm1::Q1Change(QObject *) {}
void TForm1::Q1KeyPress(QObject *, char16_t &) {}
void TForm1::SP1Click(QObject *) {}
void TForm1::RBT1Click(QObject *) {}
void TForm1::whlClick(QObject *) {}
void TForm1::whlMouseDown(QObject *, Qt::MouseButton, ShiftState, int, int) {}
void TForm1::whlMouseMove(QObject *, ShiftState, int, int) {}
void TForm1::RBT2Click(QObject *) {}
void TForm1::L_szClick(QObject *) {}
void TForm1::L_szDblClick(QObject *) {}
void TForm1::E_hChange(QObject *) {}
void TForm1::E_wClick(QObject *) {}
void TForm1::E_hClick(QObject *) {}
void TForm1::E_wKeyPress(QObject *, char16_t &) {}
void TForm1::E_hKeyPress(QObject *, char16_t &) {}
void TForm1::Bn_xClick(QObject *) {}
void TForm1::SP2Click(QObject *) {}
void TForm1::E_dpClick(QObject *) {}
void TForm1::E_dpEnter(QObject *) {}
void TForm1::E_dpKeyDown(QObject *, int &, ShiftState) {}
void TForm1::L_apClick(QObject *) {}
void TForm1::L_veClick(QObject *) {}
void TForm1::L_dyClick(QObject *) {}
void TForm1::L_dpClick(QObject *) {}
void TForm1::L_sfClick(QObject *) {}
void TForm1::L_edClick(QObject *) {}
void TForm1::L_daClick(QObject *) {}
void TForm1::UpdateDuctCaptions() {}

// ---- src/ui: outlet tab -------------------------------------------------------
void TForm1::TS_2Enter(QObject *) {}
void TForm1::Set_Button2Click(QObject *) {}
void TForm1::KiguStyleCBChange(QObject *) {}
void TForm1::Q3Change(QObject *) {}
void TForm1::Q3KeyPress(QObject *, char16_t &) {}
void TForm1::HSCalClick(QObject *) {}
void TForm1::bRB1Click(QObject *) {}
void TForm1::hsboxClick(QObject *) {}
void TForm1::hsboxMouseDown(QObject *, Qt::MouseButton, ShiftState, int, int) {}
void TForm1::hsboxMouseMove(QObject *, ShiftState, int, int) {}
void TForm1::bRB2Click(QObject *) {}
void TForm1::L_sz2Click(QObject *) {}
void TForm1::L_sz2DblClick(QObject *) {}
void TForm1::bE_wChange(QObject *) {}
void TForm1::bE_wClick(QObject *) {}
void TForm1::bE_hClick(QObject *) {}
void TForm1::bE_wKeyPress(QObject *, char16_t &) {}
void TForm1::bE_hKeyPress(QObject *, char16_t &) {}
void TForm1::Bn_x2Click(QObject *) {}
void TForm1::BP2Click(QObject *) {}
void TForm1::L_faClick(QObject *) {}
void TForm1::L_sv2Click(QObject *) {}
void TForm1::l_hmClick(QObject *) {}
void TForm1::l_ymClick(QObject *) {}
void TForm1::L_sf2Click(QObject *) {}

// ---- src/ui: window commands --------------------------------------------------
void TForm1::topviewClick(QObject *) {}
void TForm1::help1Click(QObject *) {}
void TForm1::aboutClick(QObject *) {}

// ---- src/ui: engine adapters --------------------------------------------------
int TForm1::CalcAirProperties(double, double, double, bool) { return -1; }
double TForm1::CalcFrictionLoss(double, double) { return 0.0; }
void TForm1::CalcDuctSizes() {}
void TForm1::CalcDuctProperties() {}
void TForm1::CalcDuctStdFlow() {}
void TForm1::CalcDiffuserSizes() {}
void TForm1::CalcDiffuserProperties() {}
void TForm1::CalcDiffuserStdFlow() {}

// ---- src/appearance -----------------------------------------------------------
void TForm1::Skin00Click(QObject *) {}
void TForm1::English1Click(QObject *) {}
void TForm1::BuildSkinMenu() {}
void TForm1::ApplySkin(const std::string &) {}
void TForm1::CheckLanguageMenu() {}
