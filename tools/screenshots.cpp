// Saves pictures of the program's windows for a look before a release: the
// main window (both tabs, with results shown), the settings dialog (both
// kinds of style), the style-name dialog and the about box, each opened the
// way the user opens it. The main window shows the flows that bring the
// longest candidate sizes of the shipped styles: 1000 m³/h on both tabs,
// 100,000 ft³/min under the inch-pound duct style and 10,000 ft³/min under
// the inch-pound outlet style; a candidate that does not show whole is
// reported and fails the run.
//
//   venmora_screenshots FOLDER LANGUAGE [FONT_SIZE]
//
// LANGUAGE is "en" or "ja"; FONT_SIZE is an interface font size in points
// (the settings dialog offers 8 to 12). The program runs on settings of its
// own in a temporary folder, so the user's settings are never touched. The
// pictures are FOLDER/<window>_<LANGUAGE>[_<FONT_SIZE>pt].png.
#include "app/Main.h"
#include "appearance/BriAbout.h"
#include "dialogs/Size_Prop.h"
#include "dialogs/Style_name.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <string>

namespace {

QString g_folder;
QString g_suffix;
int g_failures = 0;

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Reports the candidates of a list that are shortened: given less room than
// their text needs (a column out of sight is only scrolled away).
void CheckCandidates(const venmora::widgets::ListBox *list, const char *picture)
{
    for (int row = 0; row < list->Count(); ++row)
        if (list->visualItemRect(list->item(row)).width() < list->RowWidth(row)) {
            std::fprintf(stderr, "%s%s: candidate \"%s\" does not show whole\n", picture, qPrintable(g_suffix),
                         list->ItemText(row).c_str());
            ++g_failures;
        }
}

void Save(QWidget *w, const char *name)
{
    Settle();
    const QString path = QDir(g_folder).filePath(QString::fromLatin1(name) + g_suffix + QStringLiteral(".png"));
    if (!w->grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        ++g_failures;
        return;
    }
    std::printf("%s\n", qPrintable(path));
}

// Runs `open`, which shows a modal window of type T and returns when that
// window closes; `visit` sees the window once it is the active modal one and
// must close it. A window that never comes is reported.
template <class T>
void WithModal(const std::function<void()> &open, const std::function<void(T *)> &visit)
{
    QTimer poll;
    bool seen = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (seen)
            return;
        if (auto *w = dynamic_cast<T *>(QApplication::activeModalWidget())) {
            seen = true;
            poll.stop();
            visit(w);
        }
    });
    poll.start(10);
    open();
    poll.stop();
    if (!seen) {
        std::fprintf(stderr, "a window did not open\n");
        ++g_failures;
    }
}

void SettingsDialog(TForm1 &f, venmora::widgets::SpeedButton *opener, const char *name, bool withNameDialog)
{
    WithModal<TDuctStyle>([opener] { opener->click(); },
                          [&](TDuctStyle *d) {
                              Save(d, name);
                              // The last shipped style is the inch-pound one:
                              // its captions carry the longest unit names.
                              if (d->SGN->RowCount() > 1) {
                                  d->SGN->SetRow(d->SGN->RowCount() - 1);
                                  Save(d, (std::string(name) + "_inch").c_str());
                                  d->SGN->SetRow(0);
                              }
                              if (withNameDialog)
                                  WithModal<TDuctStyle2>([d] { d->NewBTN->click(); },
                                                         [](TDuctStyle2 *n) {
                                                             Save(n, "style_name");
                                                             n->reject();
                                                         });
                              d->BtnCancel->click();
                              if (d->isVisible())
                                  d->reject();
                          });
    (void)f;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER en|ja [FONT_SIZE]\n", argv[0]);
        return 2;
    }
    const std::string language = argv[2];
    if (language != "en" && language != "ja") {
        std::fprintf(stderr, "language must be en or ja\n");
        return 2;
    }
    const int fontSize = argc > 3 ? std::atoi(argv[3]) : 0;

    // Settings of its own: the window writes its settings when it closes.
    QTemporaryDir config;
    if (!config.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QDir().mkpath(config.filePath(QStringLiteral("BRIVANE/Venmora")));
    {
        QFile ini(config.filePath(QStringLiteral("BRIVANE/Venmora/settings.ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        std::string text = "[Common]\nLang=" + std::string(language == "ja" ? "1" : "0") + "\n";
        if (fontSize > 0)
            text += "[Font]\nFont_Size=" + std::to_string(fontSize) + "\n";
        ini.write(text.data(), static_cast<qint64>(text.size()));
    }

    QApplication app(argc, argv);
    g_folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(g_folder);
    g_suffix = QStringLiteral("_") + QString::fromStdString(language);
    if (fontSize > 0)
        g_suffix += QStringLiteral("_%1pt").arg(fontSize);

    // A message box the start or a window shows (no styles found, say) is
    // pictured and answered, so that the run goes on.
    QTimer messages;
    int messageCount = 0;
    QObject::connect(&messages, &QTimer::timeout, [&messageCount] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || dynamic_cast<TDuctStyle *>(w) || dynamic_cast<TDuctStyle2 *>(w) || dynamic_cast<TAboutBox *>(w))
            return;
        Save(w, ("message" + std::to_string(++messageCount)).c_str());
        w->close();
    });
    messages.start(50);

    std::unique_ptr<TForm1> form = TForm1::Create();
    TForm1 &f = *form;
    f.show();
    Settle();

    // Results on both tabs, the first candidate's properties shown: under
    // the first shipped style and under the last (inch-pound) one.
    const auto duct = [&f](int style, const char *flow, const char *name) {
        f.PC_1->SetActivePage(f.TS_1);
        f.DuctStyleCB->SetItemIndex(style);
        f.DuctStyleCBChange(f.DuctStyleCB);
        f.Q1->SetText(flow);
        f.SP1Click(f.SP1);
        if (f.whl->Count() > 0) {
            f.whl->SetItemIndex(0);
            f.whlClick(f.whl);
        }
        Save(&f, name);
        CheckCandidates(f.whl, name);
    };
    const auto outlet = [&f](int style, const char *flow, const char *name) {
        f.PC_1->SetActivePage(f.TS_2);
        f.KiguStyleCB->SetItemIndex(style);
        f.KiguStyleCBChange(f.KiguStyleCB);
        f.Q3->SetText(flow);
        f.HSCalClick(f.HSCal);
        if (f.hsbox->Count() > 0) {
            f.hsbox->SetItemIndex(0);
            f.hsboxClick(f.hsbox);
        }
        Save(&f, name);
        CheckCandidates(f.hsbox, name);
    };
    duct(0, "1000", "main_duct");
    outlet(0, "1000", "main_outlet");
    duct(f.DuctStyleCB->Count() - 1, "100000", "main_duct_inch");
    outlet(f.KiguStyleCB->Count() - 1, "10000", "main_outlet_inch");
    // The settings dialog opens on the first styles again.
    f.KiguStyleCB->SetItemIndex(0);
    f.KiguStyleCBChange(f.KiguStyleCB);
    f.PC_1->SetActivePage(f.TS_1);
    f.DuctStyleCB->SetItemIndex(0);
    f.DuctStyleCBChange(f.DuctStyleCB);

    SettingsDialog(f, f.Set_Button1, "settings_duct", true);
    SettingsDialog(f, f.Set_Button2, "settings_outlet", false);
    WithModal<TAboutBox>([&f] { f.about->trigger(); },
                         [](TAboutBox *box) {
                             Save(box, "about");
                             box->accept();
                         });

    form.reset();
    return g_failures == 0 ? 0 : 1;
}
