// The settings dialog object and its opening.
#include "dialogs/Size_Prop.h"

#include "app/Main.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/widgets/align.h"
#include "platform/widgets/event_guard.h"
#include "dialogs/dialog_layout.h"
#include "platform/ini_file.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cctype>

TDuctStyle *DuctStyle = nullptr;

using venmora::dialogs::StyleKind;

namespace venmora::dialogs {

QPoint DialogPlace(std::optional<QPoint> stored, QSize size, const QRect &primary, const std::vector<QRect> &screens)
{
    const QPoint centred(static_cast<int>((primary.width() - size.width()) * 0.5) + primary.left(),
                         static_cast<int>((primary.height() - size.height()) * 0.5) + primary.top());
    if (!stored)
        return centred;
    const QRect wanted(*stored, size);
    const QRect *on = nullptr;
    long long most = 0;
    for (const QRect &s : screens) {
        const QRect seen = wanted.intersected(s);
        const long long area = static_cast<long long>(seen.width()) * seen.height();
        if (area > most) {
            most = area;
            on = &s;
        }
    }
    if (!on)
        return centred;
    const auto within = [](int at, int extent, int start, int room) {
        return std::max(start, std::min(at, start + room - extent));
    };
    return {within(stored->x(), size.width(), on->x(), on->width()),
            within(stored->y(), size.height(), on->y(), on->height())};
}

} // namespace venmora::dialogs

namespace {

int ScreenPpi(const QWidget *w) { return venmora::widgets::PixelsPerInchOf(w); }

std::string Lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Index of `text` among the items, case ignored; -1 when absent.
int FindIgnoringCase(const venmora::widgets::ComboBox *cb, const std::string &text)
{
    const std::string want = Lower(text);
    for (int i = 0; i < cb->Count(); ++i)
        if (Lower(cb->ItemText(i)) == want)
            return i;
    return -1;
}

} // namespace

TDuctStyle::TDuctStyle(QWidget *owner) : QDialog(owner)
{
    DuctStyle = this;
    setObjectName(QStringLiteral("DuctStyle"));
    setModal(true);
    CreateControls();
    WireEvents();
    FormCreate(this);
}

TDuctStyle::~TDuctStyle()
{
    if (DuctStyle == this)
        DuctStyle = nullptr;
}

std::string TDuctStyle::Caption() const { return windowTitle().toStdString(); }
void TDuctStyle::SetCaption(const std::string &caption) { setWindowTitle(QString::fromStdString(caption)); }

StyleKind TDuctStyle::Kind() const { return venmora::dialogs::KindOfTab(Form1 ? Form1->ActiveTab : 0); }

bool TDuctStyle::HasSelection() const { return Has(Kind(), SelIndex); }

std::vector<std::string> TDuctStyle::InterfaceFontNames()
{
    std::vector<std::string> names;
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family.isEmpty() || family.startsWith(QLatin1Char('@')) || family.startsWith(QLatin1Char('$')))
            continue;
        if (!QFontDatabase::isSmoothlyScalable(family))
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        if (systems.size() == 1 && systems.front() == QFontDatabase::Symbol)
            continue;
        names.push_back(family.toStdString());
    }
    std::stable_sort(names.begin(), names.end(),
                     [](const std::string &a, const std::string &b) { return Lower(a) < Lower(b); });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void TDuctStyle::FormCreate(QObject *)
{
    TForm1 *f = Form1;
    // Working copies of the interface font, and the font the dialog takes.
    if (f) {
        FontName = f->FontName;
        FontCharset = f->FontCharset;
        FontSize = f->FontSize;
        FontStyle = f->FontStyle;
        setFont(f->font());
    }
    for (const std::string &name : InterfaceFontNames())
        CBFontname->AddItem(name);
    CBFontname->SetItemIndex(FindIgnoringCase(CBFontname, FontName));
    CBFontsize->SetItemIndex(FindIgnoringCase(CBFontsize, std::to_string(FontSize)));

    // Where it was left: CfgLeft and CfgTop, each when it holds a number. A
    // settings file that cannot be read (the store says why) opens the
    // dialog where a first opening does.
    std::optional<int> storedLeft, storedTop;
    if (const std::optional<venmora::IniDocument> settings = venmora::ReadSettings(venmora::GetSettingsPath())) {
        placeRead_ = true;
        const auto read = [&](const char *key, std::optional<int> &into) {
            int v = 0;
            if (settings->ValueExists("Window", key) &&
                venmora::ParseIniInteger(settings->ReadString("Window", key, ""), v))
                into = v;
        };
        read("CfgLeft", storedLeft);
        read("CfgTop", storedTop);
    }
    const int fs = FontSize > 0 ? FontSize : 9;
    resize(venmora::dialogs::ScaleDesign(621, ScreenPpi(this), fs),
           venmora::dialogs::ScaleDesign(352, ScreenPpi(this), fs));
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect primaryRect = primary ? primary->geometry() : QRect(0, 0, 800, 600);
    // A first opening is centred where windows go: a panel's strip is no
    // place for its caption or its buttons.
    const QRect primaryWork = primary ? primary->availableGeometry() : primaryRect;
    // The layout pass measures with the density of the screen the dialog
    // opens on; it is placed once that pass has given it its size.
    QScreen *opensOn = QGuiApplication::primaryScreen();
    if (storedLeft || storedTop) {
        const QPoint at(storedLeft.value_or(primaryRect.center().x()), storedTop.value_or(primaryRect.center().y()));
        if (QScreen *there = QGuiApplication::screenAt(QRect(at, size()).center()))
            opensOn = there;
    }
    if (opensOn)
        setScreen(opensOn);

    GridUpdating = false;
    if (f)
        setWindowOpacity(f->windowOpacity());
    LoadTexts();
    LoadStylesFromMainWindow();
    // The grid takes the row of the style just shown without showing it a
    // second time (twice would repeat a message about its values).
    if (SelIndex >= 0)
        WithoutRowEvent([&] { SGN->SetRow(SelIndex); });

    if (f) {
        for (const std::string &name : f->SkinNames) {
            if (name.empty())
                break;
            CB_SKN->AddItem(name);
        }
        CB_SKN->SetItemIndex(f->SkinIndex);
        CB_VT->SetChecked(f->topview && f->topview->isChecked());
    }
    CB_LAG->AddItem(venmora::LoadStr(1252));
    CB_LAG->AddItem(venmora::LoadStr(1253));
    CB_LAG->SetItemIndex(f && f->English1 && f->English1->isChecked() ? 0 : 1);
    LayoutDialog();
    // Placed with the size the layout gave it: where it was left when that
    // is on a screen, else centred; a place stored only in part takes the
    // centred one for the rest.
    // By its outer size, once a window manager has framed it: the whole
    // dialog on the screen, its caption and buttons in reach.
    std::vector<QRect> screens;
    const int slack = venmora::widgets::FrameSlack(this);
    for (const QScreen *s : QGuiApplication::screens())
        screens.push_back(s->availableGeometry().adjusted(slack, slack, -slack, -slack));
    const QSize client = size();
    venmora::widgets::PlaceByFrame(this, [=](const QMargins &frame) {
        const QSize outer = client.grownBy(frame);
        const QPoint centred = venmora::dialogs::DialogPlace(std::nullopt, outer, primaryWork, screens);
        std::optional<QPoint> stored;
        if (storedLeft || storedTop)
            stored = QPoint(storedLeft.value_or(centred.x()), storedTop.value_or(centred.y()));
        return QRect(venmora::dialogs::DialogPlace(stored, outer, primaryWork, screens), outer);
    });
    // The style list has the focus when the dialog shows, so that no value
    // edit takes the texts of a display as typed.
    SGN->setFocus();
}

void TDuctStyle::UpdateSelectionState()
{
    const bool selected = HasSelection();
    for (QWidget *w : std::initializer_list<QWidget *>{RenameBTN, DelBTN, btnUP, btnDN, d_area, h_area, G_unit})
        w->setEnabled(selected);
}

void TDuctStyle::FillGrid()
{
    const std::vector<std::string> &names = Names(Kind());
    const int n = static_cast<int>(Count(Kind()));
    SGN->SetRowCount(n);
    for (int i = 0; i < n; ++i)
        SGN->SetCell(i, names[i]);
}

void TDuctStyle::FillMaterials()
{
    ZLIST->Clear();
    if (Form1)
        for (const std::string &name : Form1->MaterialNames)
            ZLIST->AddItem(name);
}

void TDuctStyle::keyPressEvent(QKeyEvent *e)
{
    // No key closes the dialog: Esc and Enter press no button.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TDuctStyle::eventFilter(QObject *watched, QEvent *e)
{
    // Tab scrolls the body to the control it reaches; an access key, or the
    // dialog handing the focus on, does so too, so that no key reaches a
    // control out of sight (Down would pick a unit the user cannot see). A
    // click needs no scroll, and one under the pressed button would take the
    // control from under the pointer; the focus coming back with the window
    // leaves the body where the user scrolled it.
    if (e->type() == QEvent::FocusIn && watched->isWidgetType()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(e)->reason();
        if (reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            DialogBody->ensureWidgetVisible(static_cast<QWidget *>(watched));
    }
    return QDialog::eventFilter(watched, e);
}

void TDuctStyle::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    WatchScreen();
}

void TDuctStyle::WatchScreen()
{
    QWindow *window = windowHandle();
    if (!window || dpi_ != 0)
        return;
    dpi_ = ScreenPpi(this);
    connect(window, &QWindow::screenChanged, this, [this](QScreen *screen) {
        const int now = venmora::widgets::PixelsPerInchOf(screen);
        if (now == dpi_)
            return;
        const int old = dpi_;
        dpi_ = now;
        venmora::widgets::RunGuarded([&] { FormAfterMonitorDpiChanged(this, old, now); });
    });
}
