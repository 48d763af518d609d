#include "platform/widgets/event_guard.h"

#include "platform/widgets/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace venmora::widgets {

namespace {

std::string g_title = "Venmora";
ErrorBoxHandler g_errorBox;
int g_depth = 0;
std::exception_ptr g_pending;

// Last code point of a UTF-8 text (0 for an empty text).
char32_t LastCodePoint(const std::string &text)
{
    if (text.empty())
        return 0;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
        --i;
    const QString tail = QString::fromUtf8(text.data() + i, static_cast<qsizetype>(text.size() - i));
    const auto ucs4 = tail.toUcs4();
    return ucs4.isEmpty() ? U'\uFFFD' : static_cast<char32_t>(ucs4.back());
}

// The marks that end a Japanese sentence (the ideographic full stop, its
// half-width form, and the full-width stop, exclamation and question marks):
// a "." after them would end it twice.
bool EndsAJapaneseSentence(char32_t c)
{
    return c == U'\u3002' || c == U'\uFF61' || c == U'\uFF0E' || c == U'\uFF01' || c == U'\uFF1F';
}

} // namespace

void SetApplicationTitle(const std::string &title) { g_title = title; }
const std::string &ApplicationTitle() { return g_title; }

std::string ExceptionDisplayText(const std::string &message)
{
    const char32_t last = LastCodePoint(message);
    if (!message.empty() && last > U'.' && !EndsAJapaneseSentence(last))
        return message + ".";
    return message;
}

void ShowExceptionMessage(const std::string &message)
{
    const std::string text = ExceptionDisplayText(message);
    if (g_errorBox) {
        g_errorBox(g_title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(g_title), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void ShowException(std::exception_ptr error)
{
    std::string message;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        message = e.what();
    } catch (...) {
        // Not a std::exception: an error box without text.
    }
    ShowExceptionMessage(message);
}

void SetErrorBoxHandler(ErrorBoxHandler handler) { g_errorBox = std::move(handler); }

bool InsideHandler() { return g_depth > 0; }

void RethrowPendingHandlerError()
{
    if (std::exception_ptr e = detail::TakePendingError())
        std::rethrow_exception(e);
}

namespace detail {
void EnterHandler() { ++g_depth; }
void LeaveHandler() { --g_depth; }
void StashNestedError(std::exception_ptr error)
{
    if (!g_pending)
        g_pending = std::move(error);
}
std::exception_ptr TakePendingError()
{
    std::exception_ptr e = std::move(g_pending);
    g_pending = nullptr;
    return e;
}
} // namespace detail

} // namespace venmora::widgets
