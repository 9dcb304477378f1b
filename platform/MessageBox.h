#pragma once
#include <functional>
#include <string>

namespace platform {

// Button sets, icons and answers with the numbers the program's records and
// its plug-ins use (a question of the model is type 52: exclamation + Yes/No).
namespace mb {
constexpr unsigned Ok = 0x0, OkCancel = 0x1, AbortRetryIgnore = 0x2, YesNoCancel = 0x3, YesNo = 0x4, RetryCancel = 0x5;
constexpr unsigned ButtonMask = 0xF;
constexpr unsigned IconStop = 0x10, IconQuestion = 0x20, IconExclamation = 0x30, IconInformation = 0x40;
constexpr unsigned IconMask = 0xF0;
constexpr unsigned DefaultButton2 = 0x100, DefaultButton3 = 0x200;
} // namespace mb

namespace answer {
constexpr int Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
} // namespace answer

struct MessageBoxRequest {
    void* owner = nullptr; // owner window of the box, or null
    std::string text;
    std::string caption; // never empty: an empty caption becomes the application title
    unsigned type = mb::Ok;
    bool relabelButtons = false; // label the buttons from the active language
};

using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// The one place every box of the module goes through. The UI installs the Qt
// box; tests install a scripted answerer. Returns the previous handler.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// The title used for boxes shown without a caption.
void setApplicationTitle(std::string title);

// Shows a box through the installed handler. Without a handler (a program
// without windows) the text goes to standard error and the default button is
// the answer.
int showMessageBox(MessageBoxRequest request);

// Shows one of the program's own messages: while a language table is loaded
// the Yes, No, OK and Cancel buttons carry its labels, else the toolkit's.
int showProgramMessageBox(MessageBoxRequest request);

// The answer of the default button of a button set.
int defaultAnswer(unsigned type);

} // namespace platform
