// The selection-style settings dialog: the styles of one kind (the main
// window's current tab, ActiveTab: 0 ducts, else diffusers and air grilles)
// with their limits, air state and units, and the interface choices common
// to the whole program (font, theme, language, stay on top).
//
// The dialog edits a working copy of the kind's tables (StyleTables, under
// the main window's names) and hands it back only on Apply, Save or Export;
// Cancel drops it. It is created for one opening and destroyed after it.
//
// Its operations are defined by concern:
//   Size_Prop.cpp           object and opening (FormCreate)
//   size_prop_controls.cpp  the controls and their events
//   dialog_texts.cpp        LoadTexts: captions and unit choices
//   dialog_layout_pass.cpp  LayoutDialog (arithmetic in dialog_layout.h)
//   style_display.cpp       LoadStylesFromMainWindow, ShowSelectedStyle, ZLISTChange
//   dialog_apply.cpp        ApplyToMainWindow, Set_BtnClick
//   style_list.cpp          selection, order and in-place rename
//   style_list_edit.cpp     New, Rename, Delete
//   limit_entries.cpp       the limit edits
//   unit_choice.cpp         the unit lists
//   air_state.cpp           pressure, temperature, humidity
//   dialog_commands.cpp     Cancel, Help, drop-down widths, DPI change
//   file_commands.cpp       Save, Save to File, Load from File
// and, free of widgets: style_tables.h (the working copy), dialog_rules.h,
// dialog_layout.h (the layout arithmetic).
#pragma once

#include "dialogs/dialog_controls.h"
#include "dialogs/style_tables.h"
#include "platform/settings_store.h"
#include "platform/widgets/controls.h"

#include <QDialog>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QScrollArea>
#include <QSize>

#include <array>
#include <optional>
#include <string>
#include <vector>

class TDuctStyle : public QDialog, public venmora::dialogs::StyleTables {
public:
    // Sets DuctStyle to the new dialog at once, then runs FormCreate.
    explicit TDuctStyle(QWidget *owner = nullptr);
    ~TDuctStyle() override;

    TDuctStyle(const TDuctStyle &) = delete;
    TDuctStyle &operator=(const TDuctStyle &) = delete;

    std::string Caption() const;
    void SetCaption(const std::string &caption);

    // ---- Controls, by group ----------------------------------------------
    // The groups lie in DialogContent, shown in DialogBody, which scrolls it
    // on a screen too small for it; the commands along the bottom lie below
    // the body, always in view.
    QScrollArea *DialogBody = nullptr;
    QWidget *DialogContent = nullptr;
    // Duct limits and air state
    venmora::widgets::GroupBox *d_area = nullptr;
    venmora::widgets::Label *L_maxairve2 = nullptr;
    venmora::widgets::Label *L_maxairve1 = nullptr;
    venmora::widgets::Label *L_maxloss1 = nullptr;
    venmora::widgets::Label *L_zlist = nullptr;
    venmora::widgets::Edit *DVV = nullptr;
    venmora::widgets::Edit *DPP = nullptr;
    venmora::widgets::ComboBox *ZLIST = nullptr;
    venmora::widgets::Label *L_epu = nullptr;
    venmora::widgets::Edit *EPU = nullptr;
    venmora::widgets::Label *L_aspect1 = nullptr;
    venmora::widgets::Edit *MASP = nullptr;
    venmora::widgets::Label *L_aspect2 = nullptr;
    venmora::widgets::Label *L_humi = nullptr;
    venmora::widgets::Edit *E_humi = nullptr;
    venmora::widgets::Edit *E_temp = nullptr;
    venmora::widgets::Label *L_temp = nullptr;
    venmora::widgets::Edit *E_pres = nullptr;
    venmora::widgets::Label *L_pres = nullptr;
    venmora::widgets::Label *L_humi2 = nullptr;
    venmora::widgets::Label *L_maxloss2 = nullptr;
    venmora::widgets::Button *Btn_Pres = nullptr;
    venmora::widgets::Button *Btn_Temp = nullptr;
    // Outlet limits
    venmora::widgets::GroupBox *h_area = nullptr;
    venmora::widgets::Label *L_aper = nullptr;
    venmora::widgets::Edit *e_hkr = nullptr;
    venmora::widgets::Label *L_surve1 = nullptr;
    venmora::widgets::Edit *e_hdv = nullptr;
    venmora::widgets::Label *L_surve2 = nullptr;
    venmora::widgets::Label *L_aspect3 = nullptr;
    venmora::widgets::Edit *E_ASP = nullptr;
    venmora::widgets::Label *L_aspect4 = nullptr;
    // Style list
    venmora::widgets::GroupBox *StyleG = nullptr;
    venmora::widgets::Button *NewBTN = nullptr;
    venmora::widgets::Button *RenameBTN = nullptr;
    venmora::widgets::Button *DelBTN = nullptr;
    venmora::widgets::Button *btnUP = nullptr;
    venmora::widgets::Button *btnDN = nullptr;
    venmora::dialogs::StyleGrid *SGN = nullptr;
    // Units
    venmora::widgets::GroupBox *G_unit = nullptr;
    venmora::widgets::Label *L_unit1 = nullptr;
    venmora::widgets::Label *L_unit2 = nullptr;
    venmora::widgets::Label *L_unit3 = nullptr;
    venmora::widgets::Label *L_unit4 = nullptr;
    venmora::widgets::Label *L_unit5 = nullptr;
    venmora::widgets::Label *L_unit6 = nullptr;
    venmora::widgets::ComboBox *CB_SZ = nullptr;   // length
    venmora::widgets::ComboBox *CB_FL = nullptr;   // flow
    venmora::widgets::ComboBox *CB_FV = nullptr;   // velocity
    venmora::widgets::ComboBox *CB_LS = nullptr;   // friction loss (duct) or area (outlet)
    venmora::widgets::ComboBox *CB_PR = nullptr;   // pressure (duct)
    venmora::widgets::ComboBox *CB_TM = nullptr;   // temperature (duct)
    // Interface choices
    venmora::widgets::GroupBox *GB_UI = nullptr;
    venmora::widgets::Label *L_the = nullptr;
    venmora::widgets::Label *L_lan = nullptr;
    venmora::dialogs::CheckBox *CB_VT = nullptr;
    venmora::widgets::ComboBox *CB_SKN = nullptr;
    venmora::widgets::ComboBox *CB_LAG = nullptr;
    venmora::widgets::Label *L_font1 = nullptr;
    venmora::widgets::ComboBox *CBFontname = nullptr;
    venmora::widgets::ComboBox *CBFontsize = nullptr;
    // Commands along the bottom
    venmora::widgets::Button *BTN_StoF = nullptr;  // Save to File
    venmora::widgets::Button *BTN_LfF = nullptr;   // Load from File
    venmora::widgets::Button *Set_Save = nullptr;
    venmora::widgets::Button *Set_Btn = nullptr;   // Apply
    venmora::widgets::Button *BtnCancel = nullptr;
    venmora::widgets::Button *BtnHelp = nullptr;

    // ---- Data members (besides the 23 tables of StyleTables) -----------------
    std::array<std::string, 17> CfgHeaderLines;  // entries 1201, 1202..1216, 1234
    std::string RenameCaption;                    // entry 1221
    std::string FontName;                         // interface font being chosen
    std::string FontStyle;                        // letters B, I, U, S
    int FontSize = 0;                             // points
    int FontCharset = 0;
    int SelIndex = 0;                             // selected style; the grid's row
    bool GridUpdating = false;                    // UP/DN are moving the grid's row

    // ---- Opening (Size_Prop.cpp) ----------------------------------------
    void FormCreate(QObject *Sender);
    // The interface fonts offered: scalable families, without vertical ("@")
    // and hidden ("$") names and symbol fonts, sorted without regard to case.
    static std::vector<std::string> InterfaceFontNames();

    // ---- Texts, layout, display, apply -----------------------------------
    void LoadTexts();
    void LayoutDialog();
    void LoadStylesFromMainWindow();
    void ShowSelectedStyle();
    void ZLISTChange(QObject *Sender);
    void ApplyToMainWindow();
    void Set_BtnClick(QObject *Sender);

    // ---- Style list ------------------------------------------------------
    void SGNSelectCell(QObject *Sender, int ACol, int ARow, bool &CanSelect);
    void SGNSetEditText(QObject *Sender, int ACol, int ARow, const std::string &Value);
    void btnUPClick(QObject *Sender);
    void btnDNClick(QObject *Sender);
    void NewBTNClick(QObject *Sender);
    void RenameBTNClick(QObject *Sender);
    void DelBTNClick(QObject *Sender);

    // ---- Limit entries ---------------------------------------------------
    void DVVChange(QObject *Sender);
    void DPPChange(QObject *Sender);
    void EPUChange(QObject *Sender);
    void MASPChange(QObject *Sender);
    void e_hkrChange(QObject *Sender);
    void e_hdvChange(QObject *Sender);
    void E_ASPChange(QObject *Sender);

    // ---- Units -----------------------------------------------------------
    void CB_SZChange(QObject *Sender);
    void CB_FLChange(QObject *Sender);
    void CB_FVChange(QObject *Sender);
    void CB_LSChange(QObject *Sender);
    void CB_PRChange(QObject *Sender);
    void CB_TMChange(QObject *Sender);

    // ---- Air state -------------------------------------------------------
    void E_presChange(QObject *Sender);
    void E_tempChange(QObject *Sender);
    void E_humiChange(QObject *Sender);
    void E_tempKeyPress(QObject *Sender, char16_t &Key);
    void Btn_PresClick(QObject *Sender);
    void Btn_TempClick(QObject *Sender);
    void HumidityLimit(double Pressure, double Temperature);

    // ---- Commands --------------------------------------------------------
    void BtnCancelClick(QObject *Sender);
    void BtnHelpClick(QObject *Sender);
    void ZLISTDropDown(QObject *Sender);
    void FormAfterMonitorDpiChanged(QObject *Sender, int OldDPI, int NewDPI);
    void Set_SaveClick(QObject *Sender);
    void BTN_StoFClick(QObject *Sender);
    void BTN_LfFClick(QObject *Sender);

    // The kind being edited (the main window's ActiveTab), and whether the
    // selected style exists (an empty list selects none).
    venmora::dialogs::StyleKind Kind() const;
    bool HasSelection() const;

    // Whether the dialog's place could be read from the settings file as it
    // opened: one that could not be read opens where a first opening does,
    // and that place is not stored over the one the file holds.
    bool PlaceRead() const { return placeRead_; }
    // The user action of the command that closed the dialog (Apply, Save,
    // Save to File), null for any other way: the place stored as it closes
    // belongs to that action, which waits once at most for the settings
    // file and tells at most one failure of it.
    std::shared_ptr<venmora::SettingsAction::State> ClosingAction() const { return closingAction_; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    // A control of the scrolled body that gets the focus from the keys.
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void CreateControls();
    void WireEvents();
    // Style list, New/Rename/Delete and the value edits answer only while a
    // style is selected.
    void UpdateSelectionState();
    // Grid rows from the names of the kind.
    void FillGrid();
    void FillMaterials();
    // What an Apply comes to: done (the dialog closes), a restart for a new
    // font or language (after which it closes), or a selected duct style
    // whose air cannot be: nothing is handed over and the dialog stays open
    // to correct it.
    // A new font or language that could not be stored restarts nothing:
    // the dialog closes, and the program goes on as it was.
    enum class ApplyOutcome { Done, Restart, CorrectAir };
    ApplyOutcome ApplyStylesAndChoices();
    void FinishApply(ApplyOutcome outcome);
    // Says so (message 1150) and gives true when the selected duct style's
    // air cannot be; Apply, Save and Export then do nothing at all.
    bool RefusesSelectedAir();
    void WatchScreen();

    // Runs `change` with the grid's select-cell event ignored: the opening,
    // New and the import move the grid's row and show the style themselves.
    template <typename Change>
    void WithoutRowEvent(Change &&change)
    {
        const bool before = rowByCode_;
        rowByCode_ = true;
        struct Restore {
            bool &flag;
            bool value;
            ~Restore() { flag = value; }
        } restore{rowByCode_, before};
        change();
    }

    // Begins the user action of a command that may close the dialog.
    void BeginClosingAction(const venmora::SettingsAction &action) { closingAction_ = action.Shared(); }

    bool rowByCode_ = false;  // see WithoutRowEvent
    bool placeRead_ = false;
    std::shared_ptr<venmora::SettingsAction::State> closingAction_;
    int gridWidth_ = 0;   // the style grid's width left by the last layout pass
    int dpi_ = 0;         // pixels per inch of the dialog's screen
};

// The open settings dialog; null while none is open.
extern TDuctStyle *DuctStyle;

namespace venmora::dialogs {
// Where a dialog of `size` (its outer size) opens: at the stored place,
// moved as little as it takes for the whole dialog to lie on the one of
// `screens` (their work areas) that shows most of it there; centred on
// `primary` (the primary screen's work area; truncating half pixels toward
// zero) when none is stored or none of the screens shows any of it (a
// monitor that is gone). A dialog larger than its screen keeps its
// top-left corner on the screen.
QPoint DialogPlace(std::optional<QPoint> stored, QSize size, const QRect &primary,
                   const std::vector<QRect> &screens);
} // namespace venmora::dialogs
