// The settings dialog's controls as the form creates them, and their events.
// Places and sizes come from the layout pass (LayoutDialog); what is set here
// are the texts and states that no other step sets.
#include "dialogs/Size_Prop.h"

#include <QString>

namespace {

using namespace venmora::widgets;

template <class T>
T *Make(QWidget *parent, const char *name)
{
    T *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// A label whose size the layout gives; its text centred vertically.
Label *MakeLabel(QWidget *parent, const char *name, bool rightJustified)
{
    Label *l = Make<Label>(parent, name);
    l->SetAutoSize(false);
    l->setAlignment((rightJustified ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return l;
}

Button *MakeButton(QWidget *parent, const char *name, const std::string &caption = std::string())
{
    Button *b = Make<Button>(parent, name);
    // No button is pressed by Enter.
    b->setAutoDefault(false);
    b->setDefault(false);
    if (!caption.empty())
        b->SetCaption(caption);
    return b;
}

} // namespace

void TDuctStyle::CreateControls()
{
    // Created in tab order: the style list, the limits of both kinds, the
    // units, the interface choices, the commands. The scroll area takes no
    // focus itself; it scrolls to the control that gets it.
    DialogBody = Make<QScrollArea>(this, "DialogBody");
    DialogBody->setFrameShape(QFrame::NoFrame);
    DialogBody->setFocusPolicy(Qt::NoFocus);
    DialogBody->setWidgetResizable(false);
    DialogContent = new QWidget;
    DialogContent->setObjectName(QStringLiteral("DialogContent"));
    DialogBody->setWidget(DialogContent);
    QWidget *content = DialogContent;
    StyleG = Make<GroupBox>(content, "StyleG");
    NewBTN = MakeButton(StyleG, "NewBTN");
    RenameBTN = MakeButton(StyleG, "RenameBTN");
    DelBTN = MakeButton(StyleG, "DelBTN");
    SGN = Make<venmora::dialogs::StyleGrid>(StyleG, "SGN");
    btnUP = MakeButton(StyleG, "btnUP", "UP");
    btnDN = MakeButton(StyleG, "btnDN", "DN");

    // Duct limits and air state.
    d_area = Make<GroupBox>(content, "d_area");
    L_pres = MakeLabel(d_area, "L_pres", true);
    E_pres = Make<Edit>(d_area, "E_pres");
    Btn_Pres = MakeButton(d_area, "Btn_Pres", "default");
    L_temp = MakeLabel(d_area, "L_temp", true);
    E_temp = Make<Edit>(d_area, "E_temp");
    Btn_Temp = MakeButton(d_area, "Btn_Temp", "default");
    L_humi = MakeLabel(d_area, "L_humi", true);
    E_humi = Make<Edit>(d_area, "E_humi");
    L_humi2 = MakeLabel(d_area, "L_humi2", false);
    L_humi2->SetCaption("0 < RH <100");
    L_zlist = MakeLabel(d_area, "L_zlist", true);
    ZLIST = Make<ComboBox>(d_area, "ZLIST");
    L_epu = MakeLabel(d_area, "L_epu", true);
    EPU = Make<Edit>(d_area, "EPU");
    EPU->setEnabled(false);
    L_maxairve1 = MakeLabel(d_area, "L_maxairve1", true);
    DVV = Make<Edit>(d_area, "DVV");
    L_maxairve2 = MakeLabel(d_area, "L_maxairve2", false);
    L_maxloss1 = MakeLabel(d_area, "L_maxloss1", true);
    DPP = Make<Edit>(d_area, "DPP");
    L_maxloss2 = MakeLabel(d_area, "L_maxloss2", false);
    L_aspect1 = MakeLabel(d_area, "L_aspect1", true);
    MASP = Make<Edit>(d_area, "MASP");
    L_aspect2 = MakeLabel(d_area, "L_aspect2", false);

    // Outlet limits, in the same place.
    h_area = Make<GroupBox>(content, "h_area");
    L_aper = MakeLabel(h_area, "L_aper", false);
    e_hkr = Make<Edit>(h_area, "e_hkr");
    L_surve1 = MakeLabel(h_area, "L_surve1", false);
    e_hdv = Make<Edit>(h_area, "e_hdv");
    L_surve2 = MakeLabel(h_area, "L_surve2", false);
    L_aspect3 = MakeLabel(h_area, "L_aspect3", false);
    E_ASP = Make<Edit>(h_area, "E_ASP");
    E_ASP->SetText("10");
    L_aspect4 = MakeLabel(h_area, "L_aspect4", false);

    // Units.
    G_unit = Make<GroupBox>(content, "G_unit");
    L_unit1 = MakeLabel(G_unit, "L_unit1", true);
    CB_SZ = Make<ComboBox>(G_unit, "CB_SZ");
    L_unit2 = MakeLabel(G_unit, "L_unit2", true);
    CB_FL = Make<ComboBox>(G_unit, "CB_FL");
    L_unit3 = MakeLabel(G_unit, "L_unit3", true);
    CB_FV = Make<ComboBox>(G_unit, "CB_FV");
    L_unit4 = MakeLabel(G_unit, "L_unit4", true);
    CB_LS = Make<ComboBox>(G_unit, "CB_LS");
    L_unit6 = MakeLabel(G_unit, "L_unit6", true);
    CB_TM = Make<ComboBox>(G_unit, "CB_TM");
    L_unit5 = MakeLabel(G_unit, "L_unit5", true);
    CB_PR = Make<ComboBox>(G_unit, "CB_PR");

    // Interface choices.
    GB_UI = Make<GroupBox>(content, "GB_UI");
    CB_VT = Make<venmora::dialogs::CheckBox>(GB_UI, "CB_VT");
    L_lan = Make<Label>(GB_UI, "L_lan");   // as wide as its caption
    L_lan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    CB_LAG = Make<ComboBox>(GB_UI, "CB_LAG");
    L_the = MakeLabel(GB_UI, "L_the", true);
    CB_SKN = Make<ComboBox>(GB_UI, "CB_SKN");
    L_font1 = MakeLabel(GB_UI, "L_font1", true);
    CBFontname = Make<ComboBox>(GB_UI, "CBFontname");
    CBFontsize = Make<ComboBox>(GB_UI, "CBFontsize");
    for (const char *size : {"8", "9", "10", "11", "12"})
        CBFontsize->AddItem(size);

    // Commands along the bottom.
    BTN_StoF = MakeButton(this, "BTN_StoF");
    BTN_LfF = MakeButton(this, "BTN_LfF");
    Set_Save = MakeButton(this, "Set_Save");
    Set_Btn = MakeButton(this, "Set_Btn");
    BtnCancel = MakeButton(this, "BtnCancel", "Cancel");
    BtnHelp = MakeButton(this, "BtnHelp");

    // A text the dialog cannot give its room, on a small screen, shows its
    // start and a mark, and the whole text on hover.
    for (Label *l : findChildren<Label *>())
        l->SetMarkCut(true);
    for (Button *b : findChildren<Button *>())
        b->SetMarkCut(true);

    // Every control of the body that can take the focus is scrolled into
    // view as it does (eventFilter).
    for (QWidget *w : DialogContent->findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    // No edit of the dialog selects its text when the focus arrives: a key
    // typed goes where the cursor is, and never replaces a limit whole.
    // Every edit holds a number: what an input method gives in full width
    // is read as the number it shows.
    for (Edit *e : findChildren<Edit *>()) {
        e->SetAutoSelect(false);
        e->SetFoldsWideForms(true);
    }
}

void TDuctStyle::WireEvents()
{
    SGN->OnSelectCell = [this](QObject *s, int c, int r, bool &can) { SGNSelectCell(s, c, r, can); };
    SGN->OnSetEditText = [this](QObject *s, int c, int r, const std::string &v) { SGNSetEditText(s, c, r, v); };
    btnUP->OnClick = [this](QObject *s) { btnUPClick(s); };
    btnDN->OnClick = [this](QObject *s) { btnDNClick(s); };
    NewBTN->OnClick = [this](QObject *s) { NewBTNClick(s); };
    RenameBTN->OnClick = [this](QObject *s) { RenameBTNClick(s); };
    DelBTN->OnClick = [this](QObject *s) { DelBTNClick(s); };

    DVV->OnChange = [this](QObject *s) { DVVChange(s); };
    DPP->OnChange = [this](QObject *s) { DPPChange(s); };
    EPU->OnChange = [this](QObject *s) { EPUChange(s); };
    MASP->OnChange = [this](QObject *s) { MASPChange(s); };
    e_hkr->OnChange = [this](QObject *s) { e_hkrChange(s); };
    e_hdv->OnChange = [this](QObject *s) { e_hdvChange(s); };
    E_ASP->OnChange = [this](QObject *s) { E_ASPChange(s); };

    ZLIST->OnChange = [this](QObject *s) { ZLISTChange(s); };
    CB_SZ->OnChange = [this](QObject *s) { CB_SZChange(s); };
    CB_FL->OnChange = [this](QObject *s) { CB_FLChange(s); };
    CB_FV->OnChange = [this](QObject *s) { CB_FVChange(s); };
    CB_LS->OnChange = [this](QObject *s) { CB_LSChange(s); };
    CB_PR->OnChange = [this](QObject *s) { CB_PRChange(s); };
    CB_TM->OnChange = [this](QObject *s) { CB_TMChange(s); };

    E_pres->OnChange = [this](QObject *s) { E_presChange(s); };
    E_temp->OnChange = [this](QObject *s) { E_tempChange(s); };
    E_humi->OnChange = [this](QObject *s) { E_humiChange(s); };
    E_pres->OnKeyPress = [this](QObject *s, char16_t &k) { E_tempKeyPress(s, k); };
    E_temp->OnKeyPress = [this](QObject *s, char16_t &k) { E_tempKeyPress(s, k); };
    Btn_Pres->OnClick = [this](QObject *s) { Btn_PresClick(s); };
    Btn_Temp->OnClick = [this](QObject *s) { Btn_TempClick(s); };

    for (venmora::widgets::ComboBox *cb : {ZLIST, CB_SKN, CB_LAG, CBFontname})
        cb->OnDropDown = [this](QObject *s) { ZLISTDropDown(s); };

    Set_Btn->OnClick = [this](QObject *s) { Set_BtnClick(s); };
    BtnCancel->OnClick = [this](QObject *s) { BtnCancelClick(s); };
    BtnHelp->OnClick = [this](QObject *s) { BtnHelpClick(s); };
    Set_Save->OnClick = [this](QObject *s) { Set_SaveClick(s); };
    BTN_StoF->OnClick = [this](QObject *s) { BTN_StoFClick(s); };
    BTN_LfF->OnClick = [this](QObject *s) { BTN_LfFClick(s); };
}
