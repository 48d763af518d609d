#include "appearance/BriAbout.h"

#include "app/Main.h"

#include <QVBoxLayout>

TAboutBox *AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget *owner) : QDialog(owner)
{
    AboutBox = this;
    setObjectName(QStringLiteral("AboutBox"));
    setModal(true);
    setWindowTitle(QStringLiteral("Venmora"));
    auto *layout = new QVBoxLayout(this);
    ProductName = new venmora::widgets::Label(this);
    ProductName->setObjectName(QStringLiteral("ProductName"));
    ProductName->SetCaption("Venmora");
    Version = new venmora::widgets::Label(this);
    Version->setObjectName(QStringLiteral("Version"));
    Version->SetCaption(Form1 ? Form1->VersionText : std::string());
    OKButton = new venmora::widgets::Button(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->SetCaption("OK");
    OKButton->OnClick = [this](QObject *) { accept(); };
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
}

TAboutBox::~TAboutBox()
{
    if (AboutBox == this)
        AboutBox = nullptr;
}
