// The application's message box: a modal box with a text, a caption and a
// fixed set of buttons, answering which button closed it. Tests replace the
// box by a recorder that answers for the user.
#pragma once

#include <functional>
#include <string>

namespace venmora::widgets {

enum class MsgButtons { Ok, OkCancel, YesNo };
enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

// A box that closes without the user's choice of a button (the program's
// stop ends its loop) answers Cancel, or No: never the answer that goes on.
MsgResult MessageBox(const std::string &text, const std::string &caption, MsgButtons buttons = MsgButtons::Ok,
                     MsgIcon icon = MsgIcon::None);

using MessageBoxHandler =
    std::function<MsgResult(const std::string &text, const std::string &caption, MsgButtons buttons)>;
// An empty function gives the real box back.
void SetMessageBoxHandler(MessageBoxHandler handler);

} // namespace venmora::widgets
