#include "dialogs/Size_Prop.h"

#include "app/settings_path.h"
#include "platform/ini_file.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TDuctStyle *DuctStyle = nullptr;

namespace venmora::dialogs {

QPoint DialogPlace(std::optional<QPoint> stored, QSize size, const QRect &primary, const std::vector<QRect> &screens)
{
    const QPoint centred(static_cast<int>((primary.width() - size.width()) * 0.5) + primary.left(),
                         static_cast<int>((primary.height() - size.height()) * 0.5) + primary.top());
    if (!stored)
        return centred;
    // The caption strip must show on some screen, far enough to be grabbed.
    const QRect caption(stored->x(), stored->y(), std::max(size.width(), 1), std::min(std::max(size.height(), 1), 24));
    for (const QRect &s : screens) {
        const QRect seen = caption.intersected(s);
        if (seen.width() >= std::min(caption.width(), 40) && seen.height() >= std::min(caption.height(), 8))
            return *stored;
    }
    return centred;
}

} // namespace venmora::dialogs

TDuctStyle::TDuctStyle(QWidget *owner) : QDialog(owner)
{
    DuctStyle = this;
    setObjectName(QStringLiteral("DuctStyle"));
    setModal(true);
    resize(420, 300);
    auto *layout = new QVBoxLayout(this);
    d_area = new venmora::widgets::GroupBox(this);
    d_area->setObjectName(QStringLiteral("d_area"));
    h_area = new venmora::widgets::GroupBox(this);
    h_area->setObjectName(QStringLiteral("h_area"));
    BtnCancel = new venmora::widgets::Button(this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption("Cancel");
    layout->addWidget(d_area, 1);
    layout->addWidget(h_area, 1);
    layout->addWidget(BtnCancel, 0, Qt::AlignRight);
    BtnCancel->OnClick = [this](QObject *s) { BtnCancelClick(s); };
    FormCreate(this);
}

TDuctStyle::~TDuctStyle()
{
    if (DuctStyle == this)
        DuctStyle = nullptr;
}

std::string TDuctStyle::Caption() const { return windowTitle().toStdString(); }
void TDuctStyle::SetCaption(const std::string &caption) { setWindowTitle(QString::fromStdString(caption)); }

void TDuctStyle::FormCreate(QObject *)
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QRect primaryRect = primary ? primary->geometry() : QRect(0, 0, 800, 600);
    std::vector<QRect> screens;
    for (const QScreen *s : QGuiApplication::screens())
        screens.push_back(s->availableGeometry());
    const QSize size = frameGeometry().size();
    const QPoint centred = venmora::dialogs::DialogPlace(std::nullopt, size, primaryRect, screens);
    std::optional<QPoint> stored;
    try {
        venmora::IniFile settings(venmora::GetSettingsPath());
        if (settings.ValueExists("Window", "CfgTop") || settings.ValueExists("Window", "CfgLeft"))
            stored = QPoint(settings.ReadInteger("Window", "CfgLeft", centred.x()),
                            settings.ReadInteger("Window", "CfgTop", centred.y()));
    } catch (...) {
        // An unreadable settings file opens the dialog centred.
    }
    move(venmora::dialogs::DialogPlace(stored, size, primaryRect, screens));
}

void TDuctStyle::BtnCancelClick(QObject *) { reject(); }
