#include "dialogs/Style_name.h"

#include "app/Main.h"
#include "app/string_table.h"
#include "dialogs/Size_Prop.h"
#include "dialogs/style_tables.h"
#include "platform/widgets/message_box.h"

#include <QKeyEvent>

#include <algorithm>

TDuctStyle2 *DuctStyle2 = nullptr;

using venmora::LoadStr;

TDuctStyle2::TDuctStyle2(QWidget *owner) : QDialog(owner)
{
    DuctStyle2 = this;
    setObjectName(QStringLiteral("DuctStyle2"));
    setModal(true);
    setFixedSize(344, 77);
    Label1 = new venmora::widgets::Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->SetAutoSize(false);
    Label1->setGeometry(8, 13, 60, 13);
    name = new venmora::widgets::Edit(this);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(88, 8, 250, 21);
    // The proposed name is not selected: a key typed adds to it.
    name->SetAutoSelect(false);
    Button1 = new venmora::widgets::Button(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(88, 40, 120, 23);
    Button2 = new venmora::widgets::Button(this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(220, 40, 120, 23);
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
    name->setFocus();
}

void TDuctStyle2::Button1Click(QObject *)
{
    const std::string typed = venmora::dialogs::QuotesToApostrophes(name->Text());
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
