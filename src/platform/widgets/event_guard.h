// One guard around every event handler of the program's windows.
//
// A handler may throw. Whatever escapes the outermost handler of an event is
// shown in the application's error box (caption = application title, error
// icon, OK) and the event loop goes on; an exception must never unwind through
// Qt's own frames. A handler that runs inside another one (code that sets an
// edit's text runs the edit's change handler at once) lets its exception reach
// the outer handler instead, as a plain call would: when it was raised inside
// a Qt signal, the control that emitted it rethrows it once Qt has returned.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace venmora::widgets {

// The caption of the error box and of the program's other message boxes.
void SetApplicationTitle(const std::string &title);
const std::string &ApplicationTitle();

// Text shown for an error message: a non-empty message whose last character
// sorts after "." gets a "." appended ("Bad value" -> "Bad value.", "Why?"
// -> "Why?.", but "Done." and "(x)" stay), unless it ends a sentence in
// Japanese already ("。", "．", "！", "？"): such a message keeps its one full
// stop in the form of its language.
std::string ExceptionDisplayText(const std::string &message);

// Shows an error box for one escaped error. std::exception shows what();
// anything else shows an empty box.
void ShowException(std::exception_ptr error);
void ShowExceptionMessage(const std::string &message);

// Tests replace the modal box by a recorder: handler(caption, text). An empty
// function restores the real box.
using ErrorBoxHandler = std::function<void(const std::string &caption, const std::string &text)>;
void SetErrorBoxHandler(ErrorBoxHandler handler);

// True while a guarded handler runs.
bool InsideHandler();

// Rethrows (once) an exception that a nested handler raised inside a Qt call
// that has now returned. Controls call it after their own Qt calls.
void RethrowPendingHandlerError();

namespace detail {
void EnterHandler();
void LeaveHandler();
void StashNestedError(std::exception_ptr error);
std::exception_ptr TakePendingError();
} // namespace detail

// Marks a stretch of code that is no handler but wants handler errors raised
// inside it to reach it, as a nested handler's would (the window's
// construction: an error in a change event it causes ends construction).
class HandlerScope {
public:
    HandlerScope() { detail::EnterHandler(); }
    ~HandlerScope() { detail::LeaveHandler(); }
    HandlerScope(const HandlerScope &) = delete;
    HandlerScope &operator=(const HandlerScope &) = delete;
};

// Runs f as an event handler: at the outermost level every escaping error is
// shown and swallowed; nested inside another handler it is kept and rethrown
// to the outer handler by RethrowPendingHandlerError.
template <class F>
void RunGuarded(F &&f)
{
    const bool outermost = !InsideHandler();
    detail::EnterHandler();
    try {
        std::forward<F>(f)();
        detail::LeaveHandler();
    } catch (...) {
        detail::LeaveHandler();
        if (outermost)
            ShowException(std::current_exception());
        else
            detail::StashNestedError(std::current_exception());
    }
    if (outermost) {
        // A nested handler failed inside a Qt call whose caller did not
        // rethrow it: show it now rather than lose it.
        if (std::exception_ptr late = detail::TakePendingError())
            ShowException(late);
    }
}

// Calls an event (a std::function member of a control) through the guard when
// one is assigned.
template <class Event, class... Args>
void Fire(const Event &event, Args &&...args)
{
    if (!event)
        return;
    RunGuarded([&] { event(std::forward<Args>(args)...); });
}

} // namespace venmora::widgets
