// The help files beside the program say what the program does, checked
// against the real window in the help's language: every button, menu and
// field name the help marks as shown on screen (class "ui") is a text of the
// string table in force; every flow text it gives as an example (rows of
// class "evaluated") leaves in the flow box what the help says; its summary
// lines and its list of candidates are what the window shows for the
// shipped styles.
#include "app/string_table.h"
#include "tab_fixture.h"
#include "waits.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <ostream>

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
// unit bracket or ellipsis after it.
std::string Bare(const std::string &text)
{
    QString s = QString::fromStdString(text);
    s.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    s.remove(QLatin1Char('&'));
    s = s.trimmed();
    for (const char *tail : {":", "[%]", "..."})
        if (s.endsWith(QString::fromUtf8(tail)))
            s.chop(static_cast<int>(QString::fromUtf8(tail).size()));
    return s.trimmed().toStdString();
}

class HelpFileTest : public tab_test::TabTest, public ::testing::WithParamInterface<Language> {
protected:
    TForm1 &OpenInLanguage()
    {
        QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                    QString::fromStdString(prog_ + "/venmora.JPN"));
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

TEST_P(HelpFileTest, EveryNameItQuotesIsShownByTheProgram)
{
    OpenInLanguage();
    std::vector<std::string> shown;
    for (const venmora::StringEntry &e : venmora::EnglishStringTable()) {
        shown.push_back(Bare(venmora::LoadStr(e.id)));
        shown.push_back(Bare("\u22BF" + venmora::LoadStr(e.id)));  // the friction loss label
    }
    const std::vector<std::string> names = Found(Help(), "class=\"ui\">([^<]+)<");
    ASSERT_GE(names.size(), 30u);
    for (const std::string &name : names)
        EXPECT_NE(std::find(shown.begin(), shown.end(), Bare(name)), shown.end())
            << GetParam().helpFile << " quotes \"" << name << "\", which the program does not show";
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
    std::vector<std::string> sizes;
    for (const QString &size : QString::fromStdString(lists[0]).split(QStringLiteral(", ")))
        sizes.push_back(size.trimmed().toStdString());
    EXPECT_EQ(sizes, Items(f.whl)) << GetParam().helpFile;
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpFileTest,
                         ::testing::Values(Language{"Vnmra_Help_en.html", 0}, Language{"Vnmra_Help_jp.html", 1}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return info.param.lang == 0 ? std::string("English") : std::string("Japanese");
                         });

} // namespace
