// The main window's controls as the window's design has them: places, sizes,
// docking and design texts, and the wiring of their events to the window's
// handlers. Captions that depend on the language are set at start-up; the
// layout pass places most controls anew.
#include "app/Main.h"

#include "platform/widgets/align.h"
#include "platform/widgets/skin.h"
#include "platform/widgets/value_box.h"
#include "ui/layout.h"
#include "ui/tab_support.h"

#include <QActionGroup>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

using namespace venmora::widgets;

namespace {

// Settings picture: a slider panel, normal and greyed, 16 x 16 each. The
// buttons draw it in the window's text colour (its shape is what counts).
QImage SettingsGlyph()
{
    QImage img(32, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int cell = 0; cell < 2; ++cell) {
        const int x0 = cell * 16;
        const QColor line = cell == 0 ? QColor(0x30, 0x30, 0x30) : QColor(0xA0, 0xA0, 0xA0);
        const QColor knob = cell == 0 ? QColor(0x20, 0x70, 0xC0) : QColor(0xC0, 0xC0, 0xC0);
        p.setPen(QPen(line, 1.2));
        for (int row = 0; row < 3; ++row)
            p.drawLine(QPointF(x0 + 2.5, 3.5 + row * 4.5), QPointF(x0 + 13.5, 3.5 + row * 4.5));
        p.setPen(Qt::NoPen);
        p.setBrush(knob);
        const double knobs[3] = {5.0, 10.0, 7.0};
        for (int row = 0; row < 3; ++row)
            p.drawEllipse(QPointF(x0 + knobs[row], 3.5 + row * 4.5), 2.0, 2.0);
    }
    return img;
}

// Calculate picture: an "equals" sign over a play triangle, normal and greyed.
QImage CalculateGlyph()
{
    QImage img(32, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int cell = 0; cell < 2; ++cell) {
        const int x0 = cell * 16;
        const QColor fill = cell == 0 ? QColor(0x18, 0x8A, 0x3A) : QColor(0xB8, 0xB8, 0xB8);
        QPainterPath tri;
        tri.moveTo(x0 + 4, 2);
        tri.lineTo(x0 + 13, 8);
        tri.lineTo(x0 + 4, 14);
        tri.closeSubpath();
        p.fillPath(tri, fill);
    }
    return img;
}

// A font of the control's own, every property of it set, so that the
// interface font the start-up gives the window ([Font]) reaches none of them:
// face, style and size stay as set here (the layout pass sets the size of
// some of them).
void KeepOwnFont(QWidget *w, QFont font)
{
    font.setResolveMask(QFont::AllPropertiesResolved);
    w->setFont(font);
}

template <class T>
T *Make(QWidget *parent, const char *name)
{
    auto *w = new T(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

Label *MakeLabel(QWidget *parent, const char *name, int left, int top, const std::string &caption)
{
    auto *l = Make<Label>(parent, name);
    l->move(left, top);
    l->SetCaption(caption);
    return l;
}

template <class T = Edit>
Edit *MakeEdit(QWidget *parent, const char *name, int left, int top, int width, int height,
               const std::string &designText)
{
    auto *e = Make<T>(parent, name);
    e->setGeometry(left, top, width, height);
    e->setText(QString::fromStdString(designText));
    return e;
}

// A borderless, read-only value field of a properties panel; one too narrow
// for its value marks the cut and shows the whole value on hover.
Edit *MakeValue(QWidget *parent, const char *name, int left, int top, const std::string &designText)
{
    Edit *e = MakeEdit<venmora::widgets::ValueBox>(parent, name, left, top, 80, 17, designText);
    e->SetReadOnly(true);
    e->SetBorderless(true);
    e->SetShowStart(true);
    // Declared in the button face: the default look's result boxes, at start
    // as after "Default".
    e->SetColor(venmora::ui::ButtonFaceColour());
    return e;
}

Label *MakeValueLabel(QWidget *parent, const char *name, int right, int top, const std::string &caption)
{
    Label *l = MakeLabel(parent, name, 0, top, caption);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->move(right - l->width(), top);
    return l;
}

} // namespace

void TForm1::CreateControls()
{
    setObjectName(QStringLiteral("Form1"));
    SetCaption("Venmora");
    // System menu and minimise only: no maximise box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(260, 340);
    // The designed place, kept when [Window] holds no place of the window
    // (the settings dialog's keys alone).
    move(368, 123);

    // ---- window level ----
    BottomPanel = Make<Panel>(this, "BottomPanel");
    BottomPanel->setFrameShape(QFrame::StyledPanel);
    BottomPanel->resize(260, 19);
    SetAlign(BottomPanel, Align::Bottom);

    PC_1 = Make<PageControl>(this, "PC_1");
    SetAlign(PC_1, Align::Client);
    TS_1 = PC_1->AddPage("TS_1");
    TS_1->SetCaption("&Duct Size");
    TS_2 = PC_1->AddPage("TS_2");
    TS_2->SetCaption("Diffuser, Air &Grille");

    // The two layers of the notice; the start-up puts them on the status bar.
    bri_f = MakeLabel(this, "bri_f", 4, 2, "bri_f");
    bri_b = MakeLabel(this, "bri_b", 5, 3, "bri_b");
    // Already at the size the layout pass gives the notice for the window's
    // font: each size of a face costs a font engine, and this face is not
    // shown at any other.
    const int noticePoints = venmora::ui::layout::SmallFontSize(font().pointSize() > 0 ? font().pointSize() : 9);
    for (Label *l : {bri_f, bri_b}) {
        QFont f(QStringLiteral("Times New Roman"));
        f.setBold(true);
        f.setPointSize(noticePoints);
        KeepOwnFont(l, f);
        l->SetTransparent(true);
    }
    bri_f->SetFontColor(palette().color(QPalette::Light));
    bri_b->SetFontColor(palette().color(QPalette::Dark));
    // The text lies over its own highlight, which is no face to read it
    // on: its colour is chosen for the window (theme_menu.cpp).
    KeepTextColour(bri_b);

    dvlst = Make<ListBox>(this, "dvlst");
    dplst = Make<ListBox>(this, "dplst");
    aslst = Make<ListBox>(this, "aslst");
    aplst = Make<ListBox>(this, "aplst");
    HSVV = Make<ListBox>(this, "HSVV");
    // The window's font as the platform gives it, plain: the design font of
    // the controls that keep their own (the hidden lists, the summary
    // lines, the outlet tab's separator).
    QFont designFont = font();
    designFont.setBold(false);
    designFont.setItalic(false);
    designFont.setUnderline(false);
    designFont.setStrikeOut(false);
    for (ListBox *l : {dvlst, dplst, aslst, aplst, HSVV}) {
        l->hide();
        KeepOwnFont(l, designFont);
    }

    Timer1 = new Timer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);

    SKM = new SkinManager(this);
    SKM->ShownAtHueOffsets = {venmora::ui::kOutletHueOffset};
    SKM->setObjectName(QStringLiteral("SKM"));
    SProv = new SkinProvider(this);
    SProv->setObjectName(QStringLiteral("SProv"));
    SProv->Manager = SKM;

    // ---- pop-up menu ----
    PopM = new QMenu(this);
    PopM->setObjectName(QStringLiteral("PopM"));
    Skin1 = PopM->addMenu(QStringLiteral("&Theme"));
    Skin1->setObjectName(QStringLiteral("Skin1"));
    SkinMenuGroup = new QActionGroup(Skin1);
    SkinMenuGroup->setExclusive(true);
    Skin00 = new QAction(QStringLiteral("&Default"), Skin1);
    Skin00->setObjectName(QStringLiteral("Skin00"));
    Skin00->setCheckable(true);
    SetTag(Skin00, 10);
    SkinMenuGroup->addAction(Skin00);
    Skin1->addAction(Skin00);

    Language1 = PopM->addMenu(QStringLiteral("&Language"));
    Language1->setObjectName(QStringLiteral("Language1"));
    LanguageMenuGroup = new QActionGroup(Language1);
    LanguageMenuGroup->setExclusive(true);
    English1 = new QAction(QStringLiteral("&English"), Language1);
    English1->setObjectName(QStringLiteral("English1"));
    Japanese1 = new QAction(QStringLiteral("&Japanese"), Language1);
    Japanese1->setObjectName(QStringLiteral("Japanese1"));
    SetTag(English1, 100);
    SetTag(Japanese1, 101);
    for (QAction *a : {English1, Japanese1}) {
        a->setCheckable(true);
        LanguageMenuGroup->addAction(a);
        Language1->addAction(a);
    }

    topview = PopM->addAction(QStringLiteral("View on &Top Most"));
    topview->setObjectName(QStringLiteral("topview"));
    topview->setCheckable(true);
    help1 = PopM->addAction(QStringLiteral("&Help"));
    help1->setObjectName(QStringLiteral("help1"));
    about = PopM->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("about"));
    SetPopupMenu(PopM);

    const QImage settingsGlyph = SettingsGlyph();
    const QImage calculateGlyph = CalculateGlyph();

    // ---- duct tab ----
    Panel1 = Make<Panel>(TS_1, "Panel1");
    Panel1->resize(250, 66);
    SetAlign(Panel1, Align::Top);
    Select = MakeLabel(Panel1, "Select", 7, 1, "Select");
    KeepOwnFont(Select, designFont);
    // A narrow window cuts the line: "v=1" of "v=10.0m/s" would read as a
    // limit of its own, so the cut is marked and the whole line is a hover away.
    Select->SetMarkCut(true);
    Set_Button1 = Make<SpeedButton>(Panel1, "Set_Button1");
    Set_Button1->setGeometry(0, 16, 22, 22);
    Set_Button1->SetGlyph(settingsGlyph);
    Set_Button1->SetInkFromText(true);
    // The settings dialog opens from the keyboard too: Tab reaches the
    // button and Space presses it.
    Set_Button1->setFocusPolicy(Qt::TabFocus);
    DuctStyleCB = Make<ComboBox>(Panel1, "DuctStyleCB");
    DuctStyleCB->setGeometry(23, 16, 222, 22);
    Sh_1 = Make<Shape>(Panel1, "Sh_1");
    Sh_1->setGeometry(8, 42, 234, 2);
    AnchorRight(Sh_1);
    L_fl = MakeLabel(Panel1, "L_fl", 7, 48, "&Flow");
    Q1 = MakeEdit(Panel1, "Q1", 60, 44, 160, 21, "Q1");
    L_fl->SetFocusControl(Q1);
    // The button sits left of the style list but comes after it with Tab:
    // a page shown by its access key still lands on the list, and the
    // button is one Shift+Tab away from the flow box.
    QWidget::setTabOrder(DuctStyleCB, Set_Button1);
    SP1 = Make<SpeedButton>(Panel1, "SP1");
    SP1->setGeometry(223, 44, 22, 22);
    SP1->SetGlyph(calculateGlyph);

    Spacer1 = Make<Panel>(TS_1, "Spacer1");
    Spacer1->resize(250, 1);
    SetAlign(Spacer1, Align::Top);

    // Design place of the mode radio buttons; the start-up moves them onto
    // the frame lines of their groups.
    RBT1 = Make<RadioButton>(TS_1, "RBT1");
    RBT1->move(8, 70);
    RBT1->SetCaption("RBT1");
    RBT1->SetChecked(true);
    RBT2 = Make<RadioButton>(TS_1, "RBT2");
    RBT2->move(8, 200);
    RBT2->SetCaption("Properties of selected Duct  ");

    d_hyo = Make<GroupBox>(TS_1, "d_hyo");
    SetAlign(d_hyo, Align::Client);
    spacer3 = Make<Label>(d_hyo, "spacer3");
    spacer3->SetAutoSize(false);
    spacer3->resize(240, 5);
    SetAlign(spacer3, Align::Top);
    whl = Make<ListBox>(d_hyo, "whl");
    SetAlign(whl, Align::Client);

    d_pro = Make<GroupBox>(TS_1, "d_pro");
    d_pro->resize(250, 130);
    SetAlign(d_pro, Align::Bottom);
    d_spli = Make<Splitter>(TS_1, "d_spli");
    d_spli->resize(250, 5);
    d_spli->SetMinSize(1);
    SetAlign(d_spli, Align::Bottom);
    d_spli->SetResizeControl(d_pro);

    L_sz = MakeLabel(d_pro, "L_sz", 8, 22, "Size");
    L_sz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    E_w = MakeEdit(d_pro, "E_w", 50, 18, 50, 21, "E_w");
    // Read-only in list mode, the mode the window starts in: the colour
    // of that mode.
    venmora::ui::SetSizeBoxEditable(E_w, false);
    Bn_x = Make<Button>(d_pro, "Bn_x");
    Bn_x->setGeometry(102, 21, 16, 16);
    Bn_x->SetCaption("x");
    E_h = MakeEdit(d_pro, "E_h", 120, 18, 50, 21, "E_h");
    venmora::ui::SetSizeBoxEditable(E_h, false);
    SP2 = Make<SpeedButton>(d_pro, "SP2");
    SP2->setGeometry(172, 18, 21, 21);
    SP2->SetGlyph(calculateGlyph);
    SP2->setEnabled(false);
    // Two columns of label and value, four rows; the last row has the
    // right column only.
    L_ap = MakeValueLabel(d_pro, "L_ap", 50, 42, "Aspect ratio");
    E_as = MakeValue(d_pro, "E_as", 52, 42, "E_as");
    L_ve = MakeValueLabel(d_pro, "L_ve", 170, 42, "Velocity");
    E_wv = MakeValue(d_pro, "E_wv", 172, 42, "E_wv");
    L_dy = MakeValueLabel(d_pro, "L_dy", 50, 59, "Dynamic pressure");
    E_ap = MakeValue(d_pro, "E_ap", 52, 59, "E_ap");
    L_dp = MakeValueLabel(d_pro, "L_dp", 170, 59, "Friction loss");
    E_dp = MakeValue(d_pro, "E_dp", 172, 59, "E_dp");
    L_sf = MakeValueLabel(d_pro, "L_sf", 50, 76, "Std. flow");
    E_aq = MakeValue(d_pro, "E_aq", 52, 76, "E_aq");
    L_ed = MakeValueLabel(d_pro, "L_ed", 170, 76, "Eq. diameter");
    E_fai = MakeValue(d_pro, "E_fai", 172, 76, "E_fai");
    L_da = MakeValueLabel(d_pro, "L_da", 170, 93, "Velocity at eq. dia.");
    M_wv = MakeValue(d_pro, "M_wv", 172, 93, "M_wv");

    // ---- outlet tab ----
    Panel5 = Make<Panel>(TS_2, "Panel5");
    Panel5->resize(250, 66);
    SetAlign(Panel5, Align::Top);
    Select2 = MakeLabel(Panel5, "Select2", 7, 1, "Select2");
    KeepOwnFont(Select2, designFont);
    Select2->SetMarkCut(true);
    Set_Button2 = Make<SpeedButton>(Panel5, "Set_Button2");
    Set_Button2->setGeometry(0, 16, 22, 22);
    Set_Button2->SetGlyph(settingsGlyph);
    Set_Button2->SetInkFromText(true);
    Set_Button2->setFocusPolicy(Qt::TabFocus);
    KiguStyleCB = Make<ComboBox>(Panel5, "KiguStyleCB");
    KiguStyleCB->setGeometry(23, 16, 222, 22);
    Sh_2 = Make<Shape>(Panel5, "Sh_2");
    Sh_2->setGeometry(8, 42, 234, 2);
    AnchorRight(Sh_2);
    L_fl2 = MakeLabel(Panel5, "L_fl2", 7, 48, "F&low");
    Q3 = MakeEdit(Panel5, "Q3", 60, 44, 160, 21, "Q3");
    L_fl2->SetFocusControl(Q3);
    QWidget::setTabOrder(KiguStyleCB, Set_Button2);
    HSCal = Make<SpeedButton>(Panel5, "HSCal");
    HSCal->setGeometry(223, 44, 22, 22);
    HSCal->SetGlyph(calculateGlyph);

    Spacer2 = Make<Panel>(TS_2, "Spacer2");
    Spacer2->resize(250, 1);
    KeepOwnFont(Spacer2, designFont);
    SetAlign(Spacer2, Align::Top);

    bRB1 = Make<RadioButton>(TS_2, "bRB1");
    bRB1->move(8, 70);
    bRB1->SetCaption("bRB1");
    bRB1->SetChecked(true);
    bRB2 = Make<RadioButton>(TS_2, "bRB2");
    bRB2->move(8, 200);
    bRB2->SetCaption("Properties of selected Diffuser, Air Grille  ");

    h_hyo = Make<GroupBox>(TS_2, "h_hyo");
    SetAlign(h_hyo, Align::Client);
    spacer4 = Make<Label>(h_hyo, "spacer4");
    spacer4->SetAutoSize(false);
    spacer4->resize(240, 5);
    SetAlign(spacer4, Align::Top);
    Blank2 = Make<Panel>(h_hyo, "Blank2");
    Blank2->resize(240, 1);
    SetAlign(Blank2, Align::Top);
    hsbox = Make<ListBox>(h_hyo, "hsbox");
    SetAlign(hsbox, Align::Client);

    h_pro = Make<GroupBox>(TS_2, "h_pro");
    h_pro->resize(250, 110);
    SetAlign(h_pro, Align::Bottom);
    h_spli = Make<Splitter>(TS_2, "h_spli");
    h_spli->resize(250, 5);
    h_spli->SetMinSize(1);
    SetAlign(h_spli, Align::Bottom);
    h_spli->SetResizeControl(h_pro);

    L_sz2 = MakeLabel(h_pro, "L_sz2", 8, 22, "Size");
    L_sz2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bE_w = MakeEdit(h_pro, "bE_w", 50, 18, 50, 21, "bE_w");
    // Read-only in list mode, the mode the window starts in: the colour
    // of that mode.
    venmora::ui::SetSizeBoxEditable(bE_w, false);
    Bn_x2 = Make<Button>(h_pro, "Bn_x2");
    Bn_x2->setGeometry(102, 21, 16, 16);
    Bn_x2->SetCaption("x");
    bE_h = MakeEdit(h_pro, "bE_h", 120, 18, 50, 21, "bE_h");
    venmora::ui::SetSizeBoxEditable(bE_h, false);
    // The flows and the typed sizes: what an input method gives in full
    // width is read as the number or formula it shows.
    for (Edit *e : {Q1, E_w, E_h, Q3, bE_w, bE_h})
        e->SetFoldsWideForms(true);
    BP2 = Make<SpeedButton>(h_pro, "BP2");
    BP2->setGeometry(172, 18, 21, 21);
    BP2->SetGlyph(calculateGlyph);
    BP2->setEnabled(false);
    L_fa = MakeValueLabel(h_pro, "L_fa", 50, 42, "Free area");
    hsk = MakeValue(h_pro, "hsk", 52, 42, "hsk");
    l_hm = MakeValueLabel(h_pro, "l_hm", 170, 42, "Necessary area");
    hsj = MakeValue(h_pro, "hsj", 172, 42, "hsj");
    L_sv2 = MakeValueLabel(h_pro, "L_sv2", 50, 59, "Surface velocity");
    hsv = MakeValue(h_pro, "hsv", 52, 59, "hsv");
    l_ym = MakeValueLabel(h_pro, "l_ym", 170, 59, "Effective area");
    hsy = MakeValue(h_pro, "hsy", 172, 59, "hsy");
    L_sf2 = MakeValueLabel(h_pro, "L_sf2", 50, 76, "Std. flow");
    haq = MakeValue(h_pro, "haq", 52, 76, "haq");

    ArrangeTree(this);
}

void TForm1::WireEvents()
{
    // Window
    OnResize = [this](QObject *s) { FormResize(s); };
    OnClose = [this](QObject *s, CloseAction &a) { FormClose(s, a); };
    OnMouseWheelUp = [this](QObject *s, ShiftState sh, QPoint p, bool &h) { FormMouseWheelUp(s, sh, p, h); };
    OnMouseWheelDown = [this](QObject *s, ShiftState sh, QPoint p, bool &h) { FormMouseWheelDown(s, sh, p, h); };
    OnAfterMonitorDpiChanged = [this](QObject *s, int o, int n) { FormAfterMonitorDpiChanged(s, o, n); };
    Timer1->OnTimer = [this](QObject *s) { Timer1Timer(s); };
    PC_1->OnChange = [this](QObject *s) { PC_1Change(s); };
    TS_1->OnEnter = [this](QObject *s) { TS_1Enter(s); };
    TS_2->OnEnter = [this](QObject *s) { TS_2Enter(s); };

    // Pop-up menu
    ConnectMenuItem(Skin00, [this](QObject *s) { Skin00Click(s); });
    ConnectMenuItem(English1, [this](QObject *s) { English1Click(s); });
    ConnectMenuItem(Japanese1, [this](QObject *s) { English1Click(s); });
    ConnectMenuItem(topview, [this](QObject *s) { topviewClick(s); }, false);
    ConnectMenuItem(help1, [this](QObject *s) { help1Click(s); });
    ConnectMenuItem(about, [this](QObject *s) { aboutClick(s); });

    // Duct tab
    Select->OnClick = [this](QObject *s) { Set_Button1Click(s); };
    Set_Button1->OnClick = [this](QObject *s) { Set_Button1Click(s); };
    DuctStyleCB->OnChange = [this](QObject *s) { DuctStyleCBChange(s); };
    DuctStyleCB->OnDropDown = [this](QObject *s) { DuctStyleCBDropDown(s); };
    Q1->OnChange = [this](QObject *s) { Q1Change(s); };
    Q1->OnKeyDown = [this](QObject *s, int &k, ShiftState sh) { Q1KeyDown(s, k, sh); };
    Q1->OnKeyPress = [this](QObject *s, char16_t &k) { Q1KeyPress(s, k); };
    SP1->OnClick = [this](QObject *s) { SP1Click(s); };
    RBT1->OnClick = [this](QObject *s) { RBT1Click(s); };
    whl->OnClick = [this](QObject *s) { whlClick(s); };
    whl->OnMouseDown = [this](QObject *s, Qt::MouseButton b, ShiftState sh, int x, int y) {
        whlMouseDown(s, b, sh, x, y);
    };
    whl->OnMouseMove = [this](QObject *s, ShiftState sh, int x, int y) { whlMouseMove(s, sh, x, y); };
    d_spli->OnCanResize = [this](QObject *s, int &n, bool &a) { d_spliCanResize(s, n, a); };
    RBT2->OnClick = [this](QObject *s) { RBT2Click(s); };
    L_sz->OnClick = [this](QObject *s) { L_szClick(s); };
    L_sz->OnDblClick = [this](QObject *s) { L_szDblClick(s); };
    E_w->OnChange = [this](QObject *s) { E_hChange(s); };
    E_h->OnChange = [this](QObject *s) { E_hChange(s); };
    E_w->OnClick = [this](QObject *s) { E_wClick(s); };
    E_h->OnClick = [this](QObject *s) { E_hClick(s); };
    E_w->OnKeyPress = [this](QObject *s, char16_t &k) { E_wKeyPress(s, k); };
    E_h->OnKeyPress = [this](QObject *s, char16_t &k) { E_hKeyPress(s, k); };
    Bn_x->OnClick = [this](QObject *s) { Bn_xClick(s); };
    SP2->OnClick = [this](QObject *s) { SP2Click(s); };
    for (Edit *e : {E_as, E_wv, E_ap, E_dp, E_aq, E_fai, M_wv}) {
        e->OnClick = [this](QObject *s) { E_dpClick(s); };
        e->OnEnter = [this](QObject *s) { E_dpEnter(s); };
        e->OnKeyDown = [this](QObject *s, int &k, ShiftState sh) { E_dpKeyDown(s, k, sh); };
    }
    L_ap->OnClick = [this](QObject *s) { L_apClick(s); };
    L_ve->OnClick = [this](QObject *s) { L_veClick(s); };
    L_dy->OnClick = [this](QObject *s) { L_dyClick(s); };
    L_dp->OnClick = [this](QObject *s) { L_dpClick(s); };
    L_sf->OnClick = [this](QObject *s) { L_sfClick(s); };
    L_ed->OnClick = [this](QObject *s) { L_edClick(s); };
    L_da->OnClick = [this](QObject *s) { L_daClick(s); };

    // Outlet tab
    Select2->OnClick = [this](QObject *s) { Set_Button2Click(s); };
    Set_Button2->OnClick = [this](QObject *s) { Set_Button2Click(s); };
    KiguStyleCB->OnChange = [this](QObject *s) { KiguStyleCBChange(s); };
    KiguStyleCB->OnDropDown = [this](QObject *s) { DuctStyleCBDropDown(s); };
    Q3->OnChange = [this](QObject *s) { Q3Change(s); };
    Q3->OnKeyDown = [this](QObject *s, int &k, ShiftState sh) { Q3KeyDown(s, k, sh); };
    Q3->OnKeyPress = [this](QObject *s, char16_t &k) { Q3KeyPress(s, k); };
    HSCal->OnClick = [this](QObject *s) { HSCalClick(s); };
    bRB1->OnClick = [this](QObject *s) { bRB1Click(s); };
    hsbox->OnClick = [this](QObject *s) { hsboxClick(s); };
    hsbox->OnMouseDown = [this](QObject *s, Qt::MouseButton b, ShiftState sh, int x, int y) {
        hsboxMouseDown(s, b, sh, x, y);
    };
    hsbox->OnMouseMove = [this](QObject *s, ShiftState sh, int x, int y) { hsboxMouseMove(s, sh, x, y); };
    h_spli->OnCanResize = [this](QObject *s, int &n, bool &a) { h_spliCanResize(s, n, a); };
    bRB2->OnClick = [this](QObject *s) { bRB2Click(s); };
    L_sz2->OnClick = [this](QObject *s) { L_sz2Click(s); };
    L_sz2->OnDblClick = [this](QObject *s) { L_sz2DblClick(s); };
    bE_w->OnChange = [this](QObject *s) { bE_wChange(s); };
    bE_h->OnChange = [this](QObject *s) { bE_wChange(s); };
    bE_w->OnClick = [this](QObject *s) { bE_wClick(s); };
    bE_h->OnClick = [this](QObject *s) { bE_hClick(s); };
    bE_w->OnKeyPress = [this](QObject *s, char16_t &k) { bE_wKeyPress(s, k); };
    bE_h->OnKeyPress = [this](QObject *s, char16_t &k) { bE_hKeyPress(s, k); };
    Bn_x2->OnClick = [this](QObject *s) { Bn_x2Click(s); };
    BP2->OnClick = [this](QObject *s) { BP2Click(s); };
    for (Edit *e : {hsk, hsv, hsj, hsy, haq})
        e->OnClick = [this](QObject *s) { E_dpClick(s); };
    L_fa->OnClick = [this](QObject *s) { L_faClick(s); };
    L_sv2->OnClick = [this](QObject *s) { L_sv2Click(s); };
    l_hm->OnClick = [this](QObject *s) { l_hmClick(s); };
    l_ym->OnClick = [this](QObject *s) { l_ymClick(s); };
    L_sf2->OnClick = [this](QObject *s) { L_sf2Click(s); };
}
