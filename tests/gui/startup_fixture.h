// A program folder and a settings file of their own for each test, the real
// main window started on them, and every message box and error box recorded
// instead of shown.
#pragma once

#include "app/Main.h"
#include "app/settings_path.h"
#include "app/string_table.h"
#include "platform/widgets/event_guard.h"
#include "platform/widgets/message_box.h"
#include "platform/widgets/system_locale.h"
#include "platform/widgets/toolkit_language.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace startup_test {

// A restart a test asked for ends the next event loop that runs, and every
// modal one after it, until the application's own loop has run once: let it
// end one here, so that no later test finds its dialogs closing by
// themselves.
inline void EndAnyRestart()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    TForm1::ClearRestartRequest();
}

struct Box {
    std::string text;
    std::string caption;
};

inline const char kDuctStandard[] =
    "  1,\"Standard\",  2,  10.00,   1.00,   4.00,   0.15,101.32500,  20.00, 0.00, 0, 0, 0, 0, 0, 0";
inline const char kDuctInch[] =
    "  2,\"Inch\",  2,  32.81,   0.08,   4.00,   0.01, 14.69598,  68.00, 0.00, 4, 6, 1, 1, 3, 1";
inline const char kDuctQuiet[] =
    "  3,\"Quiet\",  2,   5.00,   0.80,   3.00,   0.15,101.32500,  20.00, 0.00, 0, 1, 0, 0, 0, 0";
inline const char kDefuGrille[] = "  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0";
inline const char kDefuOld[] = "  2,\"Old form\",  60.00, 393.70, 0, 2, 0, 0";
inline const char kDefuSlot[] = "  3,\"Slot\",  50.00,   3.00,  20.00, 1, 0, 1, 2";

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        prog_ = dir_.filePath(QStringLiteral("prog")).toStdString();
        QDir().mkpath(QString::fromStdString(prog_));
        settings_ = dir_.filePath(QStringLiteral("settings.ini")).toStdString();
        venmora::SetProgramFolderForTests(prog_);
        venmora::SetSettingsPathForTests(settings_);
        venmora::ResetToBuiltInTexts();
        venmora::widgets::SetSystemDecimalSeparatorForTests(".");
        venmora::widgets::SetMessageBoxHandler(
            [this](const std::string &text, const std::string &caption, venmora::widgets::MsgButtons) {
                boxes_.push_back({text, caption});
                return venmora::widgets::MsgResult::Ok;
            });
        venmora::widgets::SetErrorBoxHandler(
            [this](const std::string &, const std::string &text) { errors_.push_back(text); });
    }

    void TearDown() override
    {
        form_.reset();
        venmora::SetProgramFolderForTests(std::nullopt);
        venmora::SetSettingsPathForTests(std::nullopt);
        venmora::ResetToBuiltInTexts();
        venmora::widgets::SetSystemDecimalSeparatorForTests(std::nullopt);
        venmora::widgets::SetMessageBoxHandler(nullptr);
        venmora::widgets::SetErrorBoxHandler(nullptr);
        venmora::widgets::UseToolkitLanguage("ENU");
        EndAnyRestart();
    }

    static void WriteText(const std::string &path, const std::string &content)
    {
        std::ofstream out(path, std::ios::binary);
        out << content;
    }

    // A file in the program folder.
    void WriteProgramFile(const std::string &name, const std::string &content)
    {
        WriteText(prog_ + "/" + name, content);
    }

    // The settings file; the language is English unless the text says more.
    void WriteSettings(const std::string &content, int lang = 0)
    {
        WriteText(settings_, "[Common]\nLang=" + std::to_string(lang) + "\n" + content);
    }

    // The program's four default style files, as the build places them.
    // The Japanese language module beside the program, as installed.
    void CopyLanguageModule()
    {
        QFile::copy(QCoreApplication::applicationDirPath() + "/venmora.JPN",
                    QString::fromStdString(prog_ + "/venmora.JPN"));
    }

    void CopyDefaultStyleFiles()
    {
        for (const char *name : {"Venmora_Duct_default_en.cfg", "Venmora_Duct_default_jp.cfg",
                                 "Venmora_Defu_default_en.cfg", "Venmora_Defu_default_jp.cfg"}) {
            const QString from = QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(name);
            ASSERT_TRUE(QFile::exists(from)) << name << " beside the test program";
            QFile::copy(from, QString::fromStdString(prog_ + "/" + name));
        }
    }

    // A style-list section of the settings file, one key per line.
    static std::string Section(const std::string &name, const std::vector<std::string> &lines)
    {
        std::string s = "[" + name + "]\n";
        for (std::size_t i = 0; i < lines.size(); ++i)
            s += std::to_string(i) + "=" + lines[i] + "\n";
        return s;
    }

    TForm1 &Start()
    {
        form_ = TForm1::Create();
        return *form_;
    }

    // The texts of the recorded message boxes, as entries of the string table.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> out;
        for (const Box &b : boxes_)
            out.push_back(b.text);
        return out;
    }

    static std::string Str(int id) { return venmora::LoadStr(id); }

    QTemporaryDir dir_;
    std::string prog_;
    std::string settings_;
    std::vector<Box> boxes_;
    std::vector<std::string> errors_;
    std::unique_ptr<TForm1> form_;
};

// Closes every modal window that opens (the settings dialog a start-up may
// open) until it is destroyed; `beforeClose`, when given, looks at each one
// first.
class ModalCloser {
public:
    explicit ModalCloser(std::function<void(QWidget *)> beforeClose = {})
    {
        QObject::connect(&timer_, &QTimer::timeout, [this, beforeClose] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ++closed_;
                if (beforeClose)
                    beforeClose(w);
                w->close();
            }
        });
        timer_.start(20);
    }
    int Closed() const { return closed_; }

private:
    QTimer timer_;
    int closed_ = 0;
};

} // namespace startup_test
