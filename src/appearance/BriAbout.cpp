#include "appearance/BriAbout.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "app/version.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include <algorithm>
#include <string_view>

TAboutBox *AboutBox = nullptr;

namespace venmora::appearance {

namespace {

std::function<void(const std::string &)> g_webOpener;

// Labels show their texts as they are: no "&" is taken for an access key.
std::string Literal(const std::string &text)
{
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '&')
            out += '&';
    }
    return out;
}

int ScreenPixelsPerInch() { return venmora::widgets::PixelsPerInchOf(static_cast<const QScreen *>(nullptr)); }

QFont LabelFont(const char *family, int pixels, bool bold, int ppi)
{
    QFont f{QString::fromLatin1(family)};
    f.setStyleHint(std::string_view(family) == "Times New Roman" ? QFont::Serif : QFont::SansSerif);
    f.setPixelSize(ScaleFor(ppi, pixels));
    f.setBold(bold);
    // All of the face is the label's own: nothing of the box's font (the
    // interface font the user chose) reaches it.
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    return f;
}

QPixmap BannerPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1F, 0x4E, 0x79));
    g.setColorAt(1, QColor(0x5B, 0x9B, 0xD5));
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0, 0, size.width(), size.height()), size.height() / 4.0, size.height() / 4.0);
    p.fillPath(frame, g);
    QFont f = QApplication::font();
    f.setPixelSize(std::max(1, size.height() * 2 / 3));
    f.setBold(true);
    f.setLetterSpacing(QFont::PercentageSpacing, 115);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("Venmora"));
    return pm;
}

// The program's icon: the application's own when it has one, else a drawn
// mark, at the standard icon size.
QPixmap ProgramIcon()
{
    const int side = QApplication::style()->pixelMetric(QStyle::PM_LargeIconSize);
    if (!QApplication::windowIcon().isNull())
        return QApplication::windowIcon().pixmap(side, side);
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, side);
    g.setColorAt(0, QColor(0x5B, 0x9B, 0xD5));
    g.setColorAt(1, QColor(0x1F, 0x4E, 0x79));
    QPainterPath body;
    body.addRoundedRect(QRectF(1, 1, side - 2, side - 2), side / 5.0, side / 5.0);
    p.fillPath(body, g);
    // A duct seen from its end with the air leaving it.
    p.setPen(QPen(Qt::white, std::max(1.0, side / 14.0)));
    p.drawRect(QRectF(side * 0.2, side * 0.3, side * 0.36, side * 0.4));
    for (int i = 0; i < 3; ++i) {
        const double y = side * (0.38 + 0.12 * i);
        p.drawLine(QPointF(side * 0.64, y), QPointF(side * 0.82, y));
    }
    return pm;
}

} // namespace

int ScaleFor(int ppi, int pixels) { return (pixels * ppi + 48) / 96; }

Place AboutBannerPlace(int ppi, int clientWidth)
{
    Place b;
    b.width = ppi * 168 / 96;
    b.height = ppi * 21 / 96;
    b.left = static_cast<int>(0.5 * clientWidth - 0.5 * b.width);
    b.top = ScaleFor(ppi, 5);
    return b;
}

void SetWebOpenerForTests(std::function<void(const std::string &)> opener) { g_webOpener = std::move(opener); }

void OpenWebAddress(const std::string &address)
{
    // The address comes from the language module, a file beside the
    // program: only a web page is ever opened from it, never a local file
    // or program.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return;
    if (g_webOpener) {
        g_webOpener(address);
        return;
    }
    QDesktopServices::openUrl(url);
}

} // namespace venmora::appearance

using venmora::appearance::ScaleFor;
using venmora::widgets::Label;

TAboutBox::TAboutBox(QWidget *owner) : QDialog(owner), previous_(AboutBox)
{
    AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    const int ppi = venmora::appearance::ScreenPixelsPerInch();

    auto place = [ppi](QWidget *w, int left, int top, int width, int height) {
        w->setGeometry(ScaleFor(ppi, left), ScaleFor(ppi, top), ScaleFor(ppi, width), ScaleFor(ppi, height));
    };
    auto label = [this](const char *name, QFont font) {
        auto *l = new Label(this);
        l->setObjectName(QString::fromLatin1(name));
        l->SetAutoSize(false);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(font);
        return l;
    };

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    Image1->setAttribute(Qt::WA_TranslucentBackground);
    place(Image1, 76, 5, 168, 21);
    Ibri = new QLabel(this);
    Ibri->setObjectName(QStringLiteral("Ibri"));
    Ibri->setScaledContents(true);
    place(Ibri, 8, 13, 40, 40);
    Ibri->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Ibri, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        if (Form1 && Form1->PopM)
            Form1->PopM->popup(Ibri->mapToGlobal(pos));
    });

    using venmora::appearance::LabelFont;
    Lt2 = label("Lt2", LabelFont("Tahoma", 11, true, ppi));
    Lt3 = label("Lt3", LabelFont("Tahoma", 9, false, ppi));
    Lcp1 = label("Lcp1", LabelFont("Times New Roman", 11, false, ppi));
    Lcp2 = label("Lcp2", LabelFont("Tahoma", 11, false, ppi));
    Lurl = label("Lurl", LabelFont("Tahoma", 11, false, ppi));
    Lurl->setCursor(Qt::PointingHandCursor);
    Lurl->OnClick = [this](QObject *s) { LurlClick(s); };
    // The lines that only show a text lie over part of the icon (the version
    // lines over its right half, the rights notice over its bottom): the
    // mouse passes through them, so that a right click anywhere on the icon
    // opens its menu.
    for (Label *l : {Lt2, Lt3, Lcp1, Lcp2})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    FollowTheme();

    B_Ok = new venmora::widgets::Button(this);
    B_Ok->setObjectName(QStringLiteral("B_Ok"));
    B_Ok->SetCaption("OK");
    B_Ok->setDefault(true);
    place(B_Ok, 120, 125, 80, 23);
    B_Ok->OnClick = [this](QObject *) { accept(); };

    sSkinProvider1 = new venmora::widgets::SkinProvider(this);
    sSkinProvider1->setObjectName(QStringLiteral("sSkinProvider1"));
    sSkinProvider1->Manager = Form1 ? Form1->SKM : nullptr;

    // Constructor steps proper.
    setWindowTitle(QString::fromStdString(venmora::LoadStr(100)));
    Lt2->SetCaption(venmora::appearance::Literal("version " + (Form1 ? Form1->VersionText : venmora::GetVersionText())));
    Lt3->SetCaption(venmora::appearance::Literal("AC ver." + (Form1 ? Form1->SKM->Version : venmora::widgets::SkinManager::EngineVersion())));

    B_Ok->setFocus();
    FormCreate(this);
    Layout();
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = static_cast<TAboutBox *>(previous_.data());
}

void TAboutBox::FormCreate(QObject *)
{
    if (Form1) {
        setWindowOpacity(Form1->windowOpacity());
        setFont(Form1->font());
    }
    Lcp1->SetCaption(venmora::appearance::Literal("Copyright \u00A9" + venmora::LoadStr(1090)));
    Lcp2->SetCaption(venmora::appearance::Literal(venmora::LoadStr(1091)));
    Lurl->SetCaption(venmora::appearance::Literal("(" + venmora::LoadStr(1092) + ")"));
    Ibri->setPixmap(venmora::appearance::ProgramIcon());
    QFont f = Lurl->font();
    f.setBold(false);
    f.setItalic(false);
    f.setStrikeOut(false);
    f.setUnderline(true);
    Lurl->setFont(f);
}

// A theme draws the labels in its own text colour; only the built-in look
// has these two in black.
void TAboutBox::FollowTheme()
{
    const bool themed = Form1 && Form1->SKM->Active;
    for (Label *l : {Lt3, Lcp1}) {
        if (!themed) {
            l->SetFontColor(Qt::black);
            continue;
        }
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        l->setPalette(p);
    }
}

void TAboutBox::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // A theme chosen while the box is open (from the icon's menu) reaches it
    // at once.
    if (e->type() == QEvent::PaletteChange && Lt3 && Lcp1)
        FollowTheme();
}

void TAboutBox::Layout()
{
    // The design's places at the screen's density. Each line is as high as
    // its font needs (a face with tall glyphs, as the Japanese ones, needs
    // more than the design's 14 pixels for its descenders and the address's
    // underline) and lies below the one before; the button and the box's
    // bottom make way. A line wider than its place widens the box.
    const int ppi = venmora::appearance::ScreenPixelsPerInch();
    const int designWidth = ScaleFor(ppi, 308);
    struct Line {
        Label *label;
        int left, top, width;  // in the design, at 96 pixels per inch
    };
    const Line lines[] = {{Lt2, 25, 26, 259}, {Lt3, 25, 38, 259}, {Lcp1, 0, 52, 308}, {Lcp2, 0, 67, 308},
                          {Lurl, 0, 82, 308}};
    int boxWidth = designWidth;
    for (const Line &l : lines) {
        const int need = QFontMetrics(l.label->font()).horizontalAdvance(l.label->text()) + 4;
        boxWidth = std::max(boxWidth, designWidth - ScaleFor(ppi, l.width) + need);
    }
    int bottom = 0;
    for (const Line &l : lines) {
        const int top = std::max(ScaleFor(ppi, l.top), bottom);
        const int height = std::max(ScaleFor(ppi, 14), QFontMetrics(l.label->font()).height());
        l.label->setGeometry(ScaleFor(ppi, l.left), top, boxWidth - designWidth + ScaleFor(ppi, l.width), height);
        bottom = top + height;
    }
    const QSize ok(std::max(ScaleFor(ppi, 80), B_Ok->sizeHint().width()),
                   std::max(ScaleFor(ppi, 23), B_Ok->sizeHint().height()));
    const int okTop = std::max(ScaleFor(ppi, 125), bottom + ScaleFor(ppi, 29));
    B_Ok->setGeometry(ScaleFor(ppi, 120) + (boxWidth - designWidth) / 2, okTop, ok.width(), ok.height());
    setFixedSize(boxWidth, okTop + ok.height() + ScaleFor(ppi, 3));

    const venmora::appearance::Place banner = venmora::appearance::AboutBannerPlace(ppi, width());
    Image1->setGeometry(banner.left, banner.top, banner.width, banner.height);
    Image1->setPixmap(venmora::appearance::BannerPicture(QSize(banner.width, banner.height)));
}

void TAboutBox::LurlClick(QObject *)
{
    venmora::appearance::OpenWebAddress(venmora::LoadStr(1092));
}
