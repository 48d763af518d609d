// The main window with Japanese asked for and a language module beside the
// program that gives few texts or none: the window shows English for every
// text the module does not give, and a module without a single text is as
// good as none. A module is read line by line whatever its line ends.
#include "startup_fixture.h"

#include "platform/widgets/controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>

#include <map>

namespace {

using venmora::widgets::TabSheet;

class LanguageFallbackTest : public startup_test::StartupTest {
protected:
    void SetUp() override
    {
        StartupTest::SetUp();
        CopyDefaultStyleFiles();
    }

    // Every text of the window the user reads, by the name of its control:
    // caption, tab names, labels, buttons, group titles, menu items, hints.
    static std::map<std::string, std::string> WindowTexts(const TForm1 &f)
    {
        std::map<std::string, std::string> texts;
        texts["caption"] = f.windowTitle().toStdString();
        for (const QWidget *w : f.findChildren<QWidget *>()) {
            const std::string name = w->objectName().toStdString();
            if (!w->toolTip().isEmpty())
                texts[name + " hint"] = w->toolTip().toStdString();
            if (const auto *tab = dynamic_cast<const TabSheet *>(w))
                texts[name] = tab->Caption();
            else if (const auto *label = qobject_cast<const QLabel *>(w))
                texts[name] = label->text().toStdString();
            else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
                texts[name] = button->text().toStdString();
            else if (const auto *group = qobject_cast<const QGroupBox *>(w))
                texts[name] = group->title().toStdString();
            else if (const auto *menu = qobject_cast<const QMenu *>(w))
                texts[name] = menu->title().toStdString();
        }
        for (const QAction *a : f.findChildren<QAction *>())
            texts[a->objectName().toStdString() + " item"] = a->text().toStdString();
        return texts;
    }

    // The texts of the window started with Japanese asked for and `module`
    // as its Japanese module (none when absent).
    std::map<std::string, std::string> TextsWith(const std::optional<std::string> &module)
    {
        QFile::remove(QString::fromStdString(prog_ + "/venmora.JPN"));
        if (module)
            WriteProgramFile("venmora.JPN", *module);
        WriteSettings("", 1);
        const std::map<std::string, std::string> texts = WindowTexts(Start());
        form_.reset();
        venmora::ResetToBuiltInTexts();
        return texts;
    }
};

TEST_F(LanguageFallbackTest, AModuleWithoutASingleTextLeavesTheWindowInEnglish)
{
    const auto english = TextsWith(std::nullopt);
    ASSERT_EQ(english.at("TS_1"), venmora::LoadStrEnglish(1119));
    for (const char *module : {"", "# only a comment\n", "1089=\n", "1089=\n1119=\n1120=\n", "1089=\\s\n1119=\\t\\n\n"}) {
        EXPECT_EQ(TextsWith(module), english) << "module \"" << module << "\"";
    }
}

TEST_F(LanguageFallbackTest, AModuleThatGivesSomeTextsLeavesTheOthersInEnglish)
{
    const auto english = TextsWith(std::nullopt);
    // The duct tab's name given, the outlet tab's given empty, or given as
    // blanks alone, which show nothing either: a blank, a tab and a line
    // break, a full-width blank, a no-break blank, a zero-width one.
    auto expected = english;
    expected["TS_1"] = "\xE3\x83\x80\xE3\x82\xAF\xE3\x83\x88";  // ダクト
    for (const char *outlet : {"", "\\s", "\\s\\t\\n\\s", "\xE3\x80\x80", "\xC2\xA0", "\xE2\x80\x8B"})
        EXPECT_EQ(TextsWith(std::string("1089=JPN\n1119=\xE3\x83\x80\xE3\x82\xAF\xE3\x83\x88\n1120=") + outlet + "\n"),
                  expected)
            << "1120=" << outlet;
}

// The shipped module as an editor may leave it: a blank or a tab at the end
// of lines (the first line included, "1089=JPN ") is no fault, and the
// window reads Japanese as with the module untouched. A line the reader
// cannot take costs its own entry alone, which reads in English, and the
// user is told which line of which file it was, in the language in force.
TEST_F(LanguageFallbackTest, TrailingBlanksCostNothingAndABadLineOnlyItsOwnEntry)
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/venmora.JPN"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string shipped = file.readAll().toStdString();
    const auto japanese = TextsWith(shipped);
    ASSERT_EQ(japanese.at("TS_2"), "\xE5\x90\xB9\xE5\x87\xBA\xE5\x8F\xA3\xE3\x83\xBB\xE3\x82\xB0\xE3\x83\xAA\xE3\x83\xAB(&G)");
    EXPECT_TRUE(boxes_.empty());

    std::string blanks, damaged;
    int lineOf1120 = 0, line = 0;
    for (std::size_t pos = 0; pos < shipped.size();) {
        std::size_t end = shipped.find('\n', pos);
        end = end == std::string::npos ? shipped.size() : end;
        const std::string text = shipped.substr(pos, end - pos);
        pos = end + 1;
        ++line;
        blanks += text + (line % 2 ? " " : " \t") + "\n";
        if (text.starts_with("1120=")) {
            lineOf1120 = line;
            damaged += "1120=\\q\n";
        } else {
            damaged += text + "\n";
        }
    }
    ASSERT_GT(lineOf1120, 0);
    EXPECT_EQ(TextsWith(blanks), japanese);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;

    auto expected = japanese;
    expected["TS_2"] = venmora::LoadStrEnglish(1120);
    EXPECT_EQ(TextsWith(damaged), expected);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].text.find(prog_ + "/venmora.JPN"), std::string::npos) << boxes_[0].text;
    EXPECT_TRUE(boxes_[0].text.ends_with(": " + std::to_string(lineOf1120))) << boxes_[0].text;
    // In Japanese, the module's own words.
    EXPECT_NE(boxes_[0].text.find("\xE8\xA1\x8C"), std::string::npos) << boxes_[0].text;  // 行
    EXPECT_NE(boxes_[0].caption, venmora::LoadStrEnglish(1094));
}

// The shipped module as an editor that ends lines with CR alone (or CR LF)
// leaves it: read line by line, the window reads Japanese as with the module
// untouched, without a word; a bad line in it is told by its number.
TEST_F(LanguageFallbackTest, LinesEndingInACarriageReturnAreReadAsLines)
{
    QFile file(QCoreApplication::applicationDirPath() + QStringLiteral("/venmora.JPN"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString shipped = QString::fromUtf8(file.readAll());
    ASSERT_FALSE(shipped.contains(QLatin1Char('\r')));
    const auto japanese = TextsWith(shipped.toStdString());
    ASSERT_NE(japanese.at("TS_1"), venmora::LoadStrEnglish(1119));
    const QStringList lines = shipped.split(QLatin1Char('\n'));
    const int lineOf1120 = static_cast<int>(lines.indexOf(QRegularExpression(QStringLiteral("^1120=.*")))) + 1;
    ASSERT_GT(lineOf1120, 0);
    for (const char *end : {"\r", "\r\n"}) {
        SCOPED_TRACE(end[1] ? "CR LF" : "CR");
        boxes_.clear();
        EXPECT_EQ(TextsWith(lines.join(QLatin1String(end)).toStdString()), japanese);
        EXPECT_TRUE(boxes_.empty()) << boxes_.front().text;

        QStringList damaged = lines;
        damaged[lineOf1120 - 1] = QStringLiteral("1120=\\q");
        auto expected = japanese;
        expected["TS_2"] = venmora::LoadStrEnglish(1120);
        EXPECT_EQ(TextsWith(damaged.join(QLatin1String(end)).toStdString()), expected);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_TRUE(boxes_[0].text.ends_with(": " + std::to_string(lineOf1120))) << boxes_[0].text;
    }
}

} // namespace
