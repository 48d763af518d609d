// The help files beside the program say what the program does, checked
// against the real window in the help's language: every button, menu and
// field name the help marks as shown on screen (class "ui") is shown in the
// place it names (data-on: the pop-up menu, the tabs, a tab's page, the
// settings dialog); every message it explains (data-message) is worded as
// the program words it, and every message a user can meet is there; every
// flow text it gives as an example (rows of class "evaluated") leaves in the
// flow box what the help says; its summary lines and its lists of candidates
// are what the window shows for the shipped styles.
#include "app/message_format.h"
#include "app/string_table.h"
#include "calc/duct_sizes.h"
#include "tab_fixture.h"
#include "waits.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include <string>
#include <utility>
#include <vector>

namespace {

struct Language {
    const char *helpFile;
    int lang;
};
void PrintTo(const Language &l, std::ostream *os) { *os << l.helpFile; }

std::string Unescaped(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s.toStdString();
}

// The first group of every match of `pattern` in `html`.
std::vector<std::string> Found(const QString &html, const char *pattern)
{
    std::vector<std::string> out;
    QRegularExpressionMatchIterator it = QRegularExpression(QString::fromUtf8(pattern)).globalMatch(html);
    while (it.hasNext())
        out.push_back(Unescaped(it.next().captured(1)));
    return out;
}

// A caption as the help quotes it: no access key ("&", "(&A)"), no colon,
// unit bracket ("[m/s]", "[%]") or ellipsis after it.
std::string Bare(const std::string &text)
{
    QString s = QString::fromStdString(text);
    s.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    s.remove(QLatin1Char('&'));
    s = s.trimmed();
    for (bool changed = true; changed;) {
        const QString before = s;
        s.remove(QRegularExpression(QStringLiteral("\\s*(:|\\[[^\\]]*\\]|\\.\\.\\.)$")));
        changed = s != before;
    }
    return s.trimmed().toStdString();
}

class HelpFileTest : public tab_test::TabTest, public ::testing::WithParamInterface<Language> {
protected:
    TForm1 &OpenInLanguage()
    {
        CopyLanguageModule();
        WriteSettings("", GetParam().lang);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_TRUE(gui_wait::Activate(&f));
        EXPECT_EQ(venmora::LoadStr(1157), GetParam().helpFile) << "the help file of the language in force";
        return f;
    }

    static QString Help()
    {
        QFile file(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(GetParam().helpFile));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().helpFile;
        return QString::fromUtf8(file.readAll());
    }
};

// The texts a user sees in one place of the program.
using ShownTexts = std::vector<std::string>;

void AddTextsOf(const QWidget *root, ShownTexts &out)
{
    auto add = [&out](const QString &text) {
        out.push_back(Bare(text.toStdString()));
        out.push_back(Bare("\u22BF" + text.toStdString()));  // the friction loss label draws its ⊿ apart
    };
    QList<const QWidget *> widgets = root->findChildren<const QWidget *>();
    widgets.prepend(root);
    for (const QWidget *w : widgets) {
        if (const auto *l = qobject_cast<const QLabel *>(w)) {
            add(l->text());
        } else if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            add(b->text());
            add(b->toolTip());  // a button that shows a picture is named by its hint
        } else if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            add(g->title());
        } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < c->count(); ++i)
                add(c->itemText(i));
        } else if (const auto *t = qobject_cast<const QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i));
        }
    }
}

void AddMenuTexts(const QMenu *menu, ShownTexts &out)
{
    for (const QAction *a : menu->actions()) {
        out.push_back(Bare(a->text().toStdString()));
        if (a->menu())
            AddMenuTexts(a->menu(), out);
    }
}

// The places the help names, with what each shows: the pop-up menu, the
// tabs' captions, each tab's page and the settings dialog of either kind.
std::map<std::string, ShownTexts> TextsByPlace(TForm1 &f)
{
    std::map<std::string, ShownTexts> places;
    AddMenuTexts(f.PopM, places["menu"]);
    for (int i = 0; i < f.PC_1->TabBar()->count(); ++i)
        places["tabs"].push_back(Bare(f.PC_1->TabBar()->tabText(i).toStdString()));
    AddTextsOf(f.TS_1, places["duct"]);
    AddTextsOf(f.TS_2, places["outlet"]);
    for (venmora::widgets::SpeedButton *settings : {f.Set_Button1, f.Set_Button2}) {
        f.PC_1->SetActivePage(settings == f.Set_Button1 ? f.TS_1 : f.TS_2);
        f.ActiveTab = settings == f.Set_Button1 ? 0 : 1;
        startup_test::ModalCloser closer([&](QWidget *dialog) { AddTextsOf(dialog, places["dialog"]); });
        settings->click();
        EXPECT_EQ(closer.Closed(), 1) << "the settings dialog opens";
    }
    f.PC_1->SetActivePage(f.TS_1);
    f.ActiveTab = 0;
    return places;
}

// Every button, menu item, caption and field name the help quotes as shown
// on the screen is shown there, in the place the help says: the pop-up
// menu's own items for the menu, the dialog's own controls for the dialog.
TEST_P(HelpFileTest, EveryNameItQuotesIsShownWhereItSays)
{
    TForm1 &f = OpenInLanguage();
    const std::map<std::string, ShownTexts> places = TextsByPlace(f);
    const QString help = Help();
    EXPECT_EQ(Found(help, "(class=\"ui\">[^<]+)<"), std::vector<std::string>{}) << "names without a place";
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("class=\"ui\" data-on=\"([a-z]+)\">([^<]+)<")).globalMatch(help);
    int names = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const std::string place = m.captured(1).toStdString(), name = Unescaped(m.captured(2));
        ++names;
        const auto where = places.find(place);
        ASSERT_NE(where, places.end()) << GetParam().helpFile << " names a place the program lacks: " << place;
        EXPECT_NE(std::find(where->second.begin(), where->second.end(), Bare(name)), where->second.end())
            << GetParam().helpFile << " quotes \"" << name << "\" as shown in the " << place
            << ", which shows: " << ::testing::PrintToString(where->second);
    }
    EXPECT_GE(names, 50);
}

// The string-table messages the program's sources can show: the entries a
// message box is given first (in the call, or in the text the call names,
// built just before it), the tabs' error messages, and the numbers the
// engines and the style functions hand back to be shown (their message
// constants; a caption's constant is none).
std::set<int> MessagesInTheSources()
{
    std::set<int> ids;
    const auto idsIn = [&ids](const QString &code) {
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("(?:LoadStr|FormatStr)\\((\\d+)")).globalMatch(code);
        while (it.hasNext())
            ids.insert(it.next().captured(1).toInt());
    };
    for (const auto &entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(VENMORA_SOURCE_DIR) / "src")) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".cpp" && ext != ".h")
            continue;
        QFile file(QString::fromStdString(entry.path().string()));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << entry.path();
        const QString code = QString::fromUtf8(file.readAll());
        QRegularExpressionMatchIterator calls =
            QRegularExpression(QStringLiteral("\\bMessageBox\\(|ShowErrorMessage\\((\\d+)\\)")).globalMatch(code);
        while (calls.hasNext()) {
            const QRegularExpressionMatch m = calls.next();
            if (!m.captured(1).isEmpty()) {
                ids.insert(m.captured(1).toInt());
                continue;
            }
            // The first argument: up to the first comma outside parentheses.
            qsizetype end = m.capturedEnd();
            for (int depth = 0; end < code.size() && (depth > 0 || (code[end] != u',' && code[end] != u')')); ++end)
                depth += code[end] == u'(' ? 1 : code[end] == u')' ? -1 : 0;
            const QString first = code.mid(m.capturedEnd(), end - m.capturedEnd()).trimmed();
            idsIn(first);
            // A text named by the call: where it was set last before it.
            if (QRegularExpression(QStringLiteral("^\\w+$")).match(first).hasMatch()) {
                const qsizetype set = code.lastIndexOf(QRegularExpression(QStringLiteral("\\b") + first + QStringLiteral("\\s*=[^=]")),
                                                       m.capturedStart());
                if (set >= 0)
                    idsIn(code.mid(set, code.indexOf(u';', set) - set));
            }
        }
        QRegularExpressionMatchIterator constants =
            QRegularExpression(QStringLiteral("constexpr int (k?Msg\\w*)\\s*=\\s*(\\d+);")).globalMatch(code);
        while (constants.hasNext()) {
            const QRegularExpressionMatch m = constants.next();
            if (!m.captured(1).contains(QStringLiteral("Caption")))
                ids.insert(m.captured(2).toInt());
        }
    }
    return ids;
}

// The messages section quotes every message a user can meet, each as the
// program words it in the help's language, with what to do about it.
TEST_P(HelpFileTest, ItsMessagesAreEveryMessageAUserCanMeet)
{
    OpenInLanguage();
    const QString help = Help();
    std::set<int> explained;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<td data-message=\"([0-9 ]+)\">(.*?)</td>\\s*(<td[^>]*>(.*?)</td>)?"),
                           QRegularExpression::DotMatchesEverythingOption)
            .globalMatch(help);
    const auto plain = [](QString html) {
        html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        return QString::fromStdString(Unescaped(html)).simplified();
    };
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString quoted = plain(m.captured(2));
        // The fixed words of the message, in their order; what the program
        // fills in (%s, %d) and the line breaks lie between them.
        QString words;
        for (const QString &id : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            explained.insert(id.toInt());
            words += QString::fromStdString(venmora::LoadStr(id.toInt())) + QLatin1Char('\n');
        }
        qsizetype from = 0;
        for (const QString &piece :
             words.split(QRegularExpression(QStringLiteral("%[-+ 0#]*[0-9]*(\\.[0-9]+)?[sdif]|\\n")), Qt::SkipEmptyParts)) {
            const QString fixed = piece.simplified();
            if (fixed.isEmpty())
                continue;
            const qsizetype at = quoted.indexOf(fixed, from);
            EXPECT_GE(at, 0) << GetParam().helpFile << " message " << m.captured(1).toStdString() << ": \""
                             << quoted.toStdString() << "\" lacks \"" << fixed.toStdString() << "\"";
            if (at >= 0)
                from = at + fixed.size();
        }
    }
    // The sources name at least the messages known to be shown, and the help
    // explains each they name.
    const std::set<int> shown = MessagesInTheSources();
    for (int id : {1093, 1095, 1150, 1101, 1106, 1100, 1105, 1110, 1111, 1112, 1113, 1148, 1149, 1219, 1220, 1241,
                   1266, 1300, 1301, 1320, 1321, 1322, 1330, 1340, 1350})
        EXPECT_TRUE(shown.count(id)) << "message " << id << " not found in the sources";
    for (int id : shown)
        EXPECT_TRUE(explained.count(id)) << GetParam().helpFile << " does not explain message " << id << ": "
                                         << venmora::LoadStr(id);

    // A number the program always fills in is quoted as it is.
    const std::vector<std::string> cut = Found(help, "<td data-message=\"1330\">(.*?)</td>");
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(QString::fromStdString(cut[0]).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).toStdString(),
              venmora::FormatStr(venmora::MsgDuctListCut, {static_cast<long long>(venmora::kMaxDuctRectangleRows)}));
}

TEST_P(HelpFileTest, ItsFlowExamplesGiveWhatTheFlowBoxShows)
{
    TForm1 &f = OpenInLanguage();
    const QString help = Help();
    std::vector<std::pair<std::string, std::string>> examples;
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<tr class=\"evaluated\"><td><code>([^<]*)</code></td><td><samp>([^<]*)</samp>"))
            .globalMatch(help);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        examples.emplace_back(Unescaped(m.captured(1)), Unescaped(m.captured(2)));
    }
    // The thousands separator, a unit after the number and a bare name at
    // least.
    ASSERT_GE(examples.size(), 6u);
    for (const char *must : {"1,000", "1000m3/h", "abc"})
        EXPECT_NE(std::find_if(examples.begin(), examples.end(), [&](const auto &e) { return e.first == must; }),
                  examples.end())
            << must;
    for (const auto &[typed, result] : examples) {
        Type(f.Q1, typed);
        Enter(f.Q1);
        EXPECT_EQ(f.Q1->Text(), result) << GetParam().helpFile << ": " << typed;
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_P(HelpFileTest, ItsExampleLinesAreWhatTheWindowShowsForTheShippedStyles)
{
    TForm1 &f = OpenInLanguage();
    const QString help = Help();
    EXPECT_EQ(Found(help, "<code class=\"summary-duct\">([^<]+)</code>"), std::vector<std::string>{f.Select->Caption()});
    EXPECT_EQ(Found(help, "<code class=\"summary-outlet\">([^<]+)</code>"),
              std::vector<std::string>{f.Select2->Caption()});

    const std::vector<std::string> lists = Found(help, "<span class=\"candidates\">([^<]+)</span>");
    ASSERT_EQ(lists.size(), 1u);
    Type(f.Q1, "1000");
    Enter(f.Q1);
    const auto sizesOf = [](const QString &list) {
        std::vector<std::string> sizes;
        for (const QString &size : list.split(QStringLiteral(", ")))
            sizes.push_back(size.trimmed().toStdString());
        return sizes;
    };
    EXPECT_EQ(sizesOf(QString::fromStdString(lists[0])), Items(f.whl)) << GetParam().helpFile;

    // The outlet tab's candidates for the flows the help names.
    f.PC_1->SetActivePage(f.TS_2);
    QRegularExpressionMatchIterator it =
        QRegularExpression(QStringLiteral("<span class=\"outlet-candidates\"\\s+data-flow=\"([^\"]*)\">([^<]+)</span>"))
            .globalMatch(help);
    int outletLists = 0;
    for (; it.hasNext(); ++outletLists) {
        const QRegularExpressionMatch m = it.next();
        Type(f.Q3, m.captured(1).toStdString());
        Enter(f.Q3);
        EXPECT_EQ(sizesOf(m.captured(2)), Items(f.hsbox)) << GetParam().helpFile << ": flow " << m.captured(1).toStdString();
    }
    EXPECT_GE(outletLists, 1);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpFileTest,
                         ::testing::Values(Language{"Vnmra_Help_en.html", 0}, Language{"Vnmra_Help_jp.html", 1}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return info.param.lang == 0 ? std::string("English") : std::string("Japanese");
                         });

} // namespace
