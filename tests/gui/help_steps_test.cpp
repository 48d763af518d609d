// The steps the help files give for typing a size, played as a user plays
// them on the real window: each click on a control at its place on the
// screen, each key to whatever has the focus then. On an X server (the test
// below starts this test program on an X session of its own, with the twm
// window manager) the input goes through the server's XTest extension, as a
// keyboard and mouse give it; elsewhere through the toolkit's own events.
//
// The help marks its steps for this: data-before (what comes first), data-do
// on each step ("click NAME", "type TEXT", "key NAME", joined by ";"; "|"
// between ways that are alternatives) and data-expect (what the boxes then
// hold).
#include "tab_fixture.h"
#include "waits.h"
#include "x11/x_session.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Language {
    const char *helpFile;
    int lang;
};
void PrintTo(const Language &l, std::ostream *os) { *os << l.helpFile; }

bool OnTheXServer() { return qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("xcb"); }

// The user's hands: clicks and keys, each waited for until the window has
// taken it.
class User : public QObject {
public:
    User()
    {
        if (OnTheXServer()) {
            const char *display = std::getenv("DISPLAY");
            xtest::SessionOptions options;
            options.existingDisplay = display ? display : "";
            x_ = std::make_unique<xtest::XSession>(options);
        }
        qApp->installEventFilter(this);
    }
    ~User() override { qApp->removeEventFilter(this); }
    User(const User &) = delete;
    User &operator=(const User &) = delete;

    std::string Error() const
    {
        if (x_ && !x_->Ready())
            return x_->Error();
        if (x_ && !x_->HasInput())
            return "the X server has no XTest extension";
        return {};
    }

    bool Click(QWidget *w)
    {
        const int before = releases_;
        const QPoint centre = w->rect().center();
        if (x_) {
            const QPoint p = w->mapToGlobal(centre);
            x_->Click(p.x(), p.y());
        } else {
            QTest::mouseClick(w, Qt::LeftButton, {}, centre);
        }
        return QTest::qWaitFor([&] { return releases_ > before; }, gui_wait::kDeadlineMs);
    }

    bool Type(const std::string &text)
    {
        for (const char c : text) {
            const int before = keys_;
            if (x_)
                x_->Type(std::string(1, c));
            else if (QWidget *w = QApplication::focusWidget())
                QTest::keyClick(w, c);
            if (!QTest::qWaitFor([&] { return keys_ > before; }, gui_wait::kDeadlineMs))
                return false;
        }
        return true;
    }

    bool Key(const std::string &name)
    {
        const int before = keys_;
        if (x_) {
            x_->Key(name);
        } else if (QWidget *w = QApplication::focusWidget()) {
            QTest::keyClick(w, name == "Tab" ? Qt::Key_Tab : Qt::Key_Return);
        }
        return QTest::qWaitFor([&] { return keys_ > before; }, gui_wait::kDeadlineMs);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::MouseButtonRelease)
            ++releases_;
        else if (e->type() == QEvent::KeyRelease && !static_cast<QKeyEvent *>(e)->isAutoRepeat())
            ++keys_;
        return QObject::eventFilter(o, e);
    }

private:
    std::unique_ptr<xtest::XSession> x_;
    int releases_ = 0;
    int keys_ = 0;
};

std::vector<std::string> Split(const QString &text, QChar at)
{
    std::vector<std::string> out;
    for (const QString &part : text.split(at, Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            out.push_back(part.trimmed().toStdString());
    return out;
}

class HelpStepsTest : public tab_test::TabTest, public ::testing::WithParamInterface<Language> {
protected:
    TForm1 &OpenInLanguage()
    {
        form_.reset();
        QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                    QString::fromStdString(prog_ + "/venmora.JPN"));
        WriteSettings("", GetParam().lang);
        TForm1 &f = Start();
        f.show();
        EXPECT_TRUE(gui_wait::Exposed(&f));
        EXPECT_TRUE(gui_wait::Activate(&f));
        return f;
    }

    static QString Help()
    {
        QFile file(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(GetParam().helpFile));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << GetParam().helpFile;
        return QString::fromUtf8(file.readAll());
    }

    // Plays one action ("click E_w", "type 400", "key Tab").
    static void Play(User &user, TForm1 &f, const std::string &action)
    {
        const std::map<std::string, QWidget *> controls = {
            {"Q1", f.Q1}, {"RBT1", f.RBT1}, {"RBT2", f.RBT2}, {"E_w", f.E_w}, {"E_h", f.E_h}, {"SP2", f.SP2},
        };
        const std::size_t space = action.find(' ');
        const std::string verb = action.substr(0, space), what = action.substr(space + 1);
        if (verb == "click") {
            ASSERT_TRUE(controls.count(what)) << action;
            EXPECT_TRUE(user.Click(controls.at(what))) << action;
        } else if (verb == "type") {
            EXPECT_TRUE(user.Type(what)) << action;
        } else if (verb == "key") {
            EXPECT_TRUE(user.Key(what)) << action;
        } else {
            FAIL() << "the help names an action no user can do: " << action;
        }
    }
};

TEST_P(HelpStepsTest, TheStepsForATypedSizeDoWhatTheHelpSays)
{
    const QRegularExpressionMatch steps =
        QRegularExpression(QStringLiteral("<ol class=\"steps\" data-before=\"([^\"]*)\" data-expect=\"([^\"]*)\">(.*?)</ol>"),
                           QRegularExpression::DotMatchesEverythingOption)
            .match(Help());
    ASSERT_TRUE(steps.hasMatch()) << GetParam().helpFile << " marks no steps for a typed size";
    std::vector<std::vector<std::string>> ways;  // each step: its alternative ways
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("<li data-do=\"([^\"]*)\">")).globalMatch(steps.captured(3));
    while (it.hasNext())
        ways.push_back(Split(it.next().captured(1), QLatin1Char('|')));
    ASSERT_GE(ways.size(), 2u);

    // Every way of every step, the first ways of the others with it.
    std::vector<std::vector<std::string>> runs;
    for (std::size_t step = 0; step < ways.size(); ++step)
        for (std::size_t way = step == 0 ? 0 : 1; way < ways[step].size(); ++way) {
            std::vector<std::string> run;
            for (std::size_t s = 0; s < ways.size(); ++s)
                run.push_back(ways[s][s == step ? way : 0]);
            runs.push_back(run);
        }
    for (const std::vector<std::string> &run : runs) {
        std::string shown;
        for (const std::string &way : run)
            shown += (shown.empty() ? "" : " / ") + way;
        SCOPED_TRACE(std::string(GetParam().helpFile) + ": " + shown);
        TForm1 &f = OpenInLanguage();
        User user;
        ASSERT_EQ(user.Error(), "");
        for (const std::string &action : Split(steps.captured(1), QLatin1Char(';')))
            Play(user, f, action);
        ASSERT_FALSE(f.whl->Items().empty()) << "the list of the flow typed first";
        for (const std::string &way : run)
            for (const std::string &action : Split(QString::fromStdString(way), QLatin1Char(';')))
                Play(user, f, action);
        const std::map<std::string, venmora::widgets::Edit *> boxes = {{"Q1", f.Q1}, {"E_w", f.E_w}, {"E_h", f.E_h}};
        for (const std::string &expect : Split(steps.captured(2), QLatin1Char(' '))) {
            const std::string name = expect.substr(0, expect.find('='));
            ASSERT_TRUE(boxes.count(name)) << expect;
            EXPECT_EQ(boxes.at(name)->Text(), expect.substr(expect.find('=') + 1)) << name;
        }
        EXPECT_TRUE(f.DuctSizeMode);
        EXPECT_FALSE(f.E_wv->Text().empty()) << "the velocity of the typed size";
        EXPECT_TRUE(errors_.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HelpStepsTest,
                         ::testing::Values(Language{"Vnmra_Help_en.html", 0}, Language{"Vnmra_Help_jp.html", 1}),
                         [](const ::testing::TestParamInfo<Language> &info) {
                             return info.param.lang == 0 ? std::string("English") : std::string("Japanese");
                         });

// The same steps once more with real input on an X server under a window
// manager, where the focus a click leaves is the window manager's and the
// toolkit's to settle: this test program runs them there.
TEST(HelpStepsOnTheXServer, TheStepsWorkWithAKeyboardAndMouse)
{
    if (OnTheXServer())
        GTEST_SKIP() << "already on the X server";
    xtest::XSession x;
    XTEST_NEED(x.Ready(), "no Xvfb or twm: " + x.Error());
    XTEST_NEED(x.HasInput(), "the X server has no XTest extension");
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromStdString(x.Name()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/.config");
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BothLanguages/HelpStepsTest.*"});
    // A deadline for a run that must end, not a speed goal.
    const bool ended = program.waitForFinished(180000);
    if (!ended)
        program.kill();
    const std::string output = program.readAll().toStdString();
    ASSERT_TRUE(ended) << output;
    EXPECT_EQ(program.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 2 tests"), std::string::npos) << output;
}

} // namespace
