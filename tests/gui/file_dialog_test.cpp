// The program's file dialogs, for real: a folder is shown by its files'
// names alone. No file's content is read to show it, so that no folder
// stops the dialog: a file that blocks whoever reads it (/proc/kmsg, a
// device, a file on a hung network disk) is shown like any other.
#include "dialogs/dialog_controls.h"

#include "platform/test_temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>

#include <set>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

TEST(FileDialogTest, ShowsAFolderWithoutReadingAFileInIt)
{
    venmora::test::TempDir dir;
    // Names that tell no type, whose type only their content would tell.
    const std::vector<std::string> names = {"notes", "report", "README", "styles.cfg"};
    venmora::test::WriteBytes(dir.File("notes"), "Supply air for the second floor\n");
    venmora::test::WriteBytes(dir.File("report"), std::string("%PDF-1.4\n\x01\x02\x03", 12));
    venmora::test::WriteBytes(dir.File("README"), "#!/bin/sh\necho hello\n");
    venmora::test::WriteBytes(dir.File("styles.cfg"), "  1,\"Grille A\",  75.00,   2.50,   6.00, 0, 0, 0, 0\r\n");
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_OPEN | IN_ACCESS), 0);

    // Once the dialog shows every file with its type, it is closed.
    bool shown = false;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
        if (!model)
            return;
        for (const std::string &name : names) {
            const QModelIndex index = model->index(QString::fromStdString(dir.File(name)));
            if (!index.isValid() || model->type(index).isEmpty())
                return;
        }
        shown = true;
        dialog->reject();
    });
    look.start(10);
    venmora::dialogs::FileDialogRequest request;
    request.title = "Load from File";
    request.filter = "All files|*";
    request.initialDir = dir.path();
    EXPECT_FALSE(venmora::dialogs::RunFileDialog(nullptr, request));
    ASSERT_TRUE(shown) << "the dialog never showed the folder's files";

    std::set<std::string> read;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *p = buffer; p < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(p);
            if (event->len && !(event->mask & IN_ISDIR))
                read.insert(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    EXPECT_TRUE(read.empty()) << "opened to be shown: " << *read.begin();
}

} // namespace
