#include "dialogs/Style_name.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "dialogs/Size_Prop.h"
#include "dialogs/style_tables.h"
#include "platform/widgets/message_box.h"
#include "styles/style_name.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <algorithm>

TDuctStyle2 *DuctStyle2 = nullptr;

using venmora::LoadStr;

TDuctStyle2::TDuctStyle2(QWidget *owner) : QDialog(owner)
{
    DuctStyle2 = this;
    setObjectName(QStringLiteral("DuctStyle2"));
    setModal(true);
    Label1 = new venmora::widgets::Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetAutoSize(false);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name = new venmora::widgets::Edit(this);
    name->setObjectName(QStringLiteral("name"));
    // The proposed name is not selected: a key typed adds to it.
    name->SetAutoSelect(false);
    // No length limit of its own: a limit in the edit would cut a pasted or
    // typed name by another rule than the grid and the style files (even
    // between the halves of a character beyond U+FFFF). OK cuts the name as
    // they do.
    Button1 = new venmora::widgets::Button(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new venmora::widgets::Button(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    for (venmora::widgets::Button *b : {Button1, Button2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setTabOrder(name, Button1);
    setTabOrder(Button1, Button2);
    name->OnKeyPress = [this](QObject *s, char16_t &k) { nameKeyPress(s, k); };
    Button1->OnClick = [this](QObject *s) { Button1Click(s); };
    Button2->OnClick = [this](QObject *s) { Button2Click(s); };
    FormCreate(this);
}

TDuctStyle2::~TDuctStyle2()
{
    if (DuctStyle2 == this)
        DuctStyle2 = nullptr;
}

std::string TDuctStyle2::Caption() const { return windowTitle().toStdString(); }
void TDuctStyle2::SetCaption(const std::string &caption) { setWindowTitle(QString::fromStdString(caption)); }

void TDuctStyle2::FormCreate(QObject *)
{
    if (Form1) {
        setWindowOpacity(Form1->windowOpacity());
        setFont(Form1->font());
    }
    Label1->SetCaption(LoadStr(1302));
    Button1->SetCaption(LoadStr(1303));
    Button2->SetCaption(LoadStr(1304));
    Layout();
    name->setFocus();
}

void TDuctStyle2::Layout()
{
    // The places of a 344 x 77 design at 96 pixels per inch, scaled to the
    // screen; a caption that needs more room than its place there gets it,
    // and the controls after it and the dialog make way.
    const int ppi = venmora::widgets::PixelsPerInchOf(this);
    auto s = [ppi](int n) { return (n * ppi + 48) / 96; };

    const QFontMetrics fm(Label1->font());
    const int labelW = std::max(s(60), fm.horizontalAdvance(Label1->text()) + 2);
    const int labelH = std::max(s(13), fm.height());
    const int editH = std::max(s(21), name->sizeHint().height());
    const int buttonW = std::max({s(120), Button1->sizeHint().width(), Button2->sizeHint().width()});
    const int buttonH = std::max(s(23), std::max(Button1->sizeHint().height(), Button2->sizeHint().height()));
    const int buttonGap = s(12);

    const int editLeft = std::max(s(88), s(8) + labelW + s(8));
    const int editTop = s(8);
    const int editW = std::max(s(250), 2 * buttonW + buttonGap - s(2));
    name->setGeometry(editLeft, editTop, editW, editH);
    Label1->setGeometry(s(8), editTop + (editH - labelH) / 2, labelW, labelH);
    const int buttonTop = editTop + editH + s(11);
    Button1->setGeometry(editLeft, buttonTop, buttonW, buttonH);
    Button2->setGeometry(editLeft + buttonW + buttonGap, buttonTop, buttonW, buttonH);
    setFixedSize(std::max(editLeft + editW + s(6), Button2->geometry().right() + 1 + s(4)),
                 buttonTop + buttonH + s(14));
}

void TDuctStyle2::Button1Click(QObject *)
{
    const std::string typed = venmora::BoundStyleName(venmora::dialogs::QuotesToApostrophes(name->Text()));
    name->SetText(typed);
    // The names of the kind being edited, as the settings dialog has them now.
    static const std::vector<std::string> none;
    const std::vector<std::string> &names =
        DuctStyle ? DuctStyle->Names(venmora::dialogs::KindOfTab(Form1 ? Form1->ActiveTab : 0)) : none;
    const bool taken = std::find(names.begin(), names.end(), typed) != names.end();
    if (taken && Caption() == LoadStr(1218)) {
        venmora::widgets::MessageBox(LoadStr(1300) + typed + LoadStr(1301), LoadStr(1243));
        return;
    }
    accept();
}

void TDuctStyle2::Button2Click(QObject *) { reject(); }

void TDuctStyle2::keyPressEvent(QKeyEvent *e)
{
    // Neither button is the cancel button: Esc closes nothing.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TDuctStyle2::nameKeyPress(QObject *, char16_t &Key)
{
    if (Key != venmora::widgets::KeyEnter)
        return;
    Button1->click();
    Key = 0;
}
