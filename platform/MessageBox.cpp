/*
 * Keeps one handler and one title for the whole process behind a mutex and passes message box
 * requests to that handler. showProgramMessageBox only sets a flag before it joins showMessageBox,
 * which prints to standard error when no handler is installed.
 */
#include "MessageBox.h"

#include "StringTable.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {

struct MessageBoxState {
    std::mutex mutex;
    MessageBoxHandler handler;
    std::string title;
};

MessageBoxState& state()
{
    static MessageBoxState instance;
    return instance;
}

} // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard<std::mutex> guard(state().mutex);
    std::swap(state().handler, handler);
    return handler;
}

void setApplicationTitle(std::string title)
{
    std::lock_guard<std::mutex> guard(state().mutex);
    state().title = std::move(title);
}

int defaultAnswer(unsigned type)
{
    // Rows follow the button set numbers, columns the default button: type 0x104 selects row 4,
    // column 1, which is No.
    static const int answers[][3] = {
        {answer::Ok, answer::Ok, answer::Ok},           {answer::Ok, answer::Cancel, answer::Cancel},
        {answer::Abort, answer::Retry, answer::Ignore}, {answer::Yes, answer::No, answer::Cancel},
        {answer::Yes, answer::No, answer::No},          {answer::Retry, answer::Cancel, answer::Cancel},
    };
    unsigned buttons = type & mb::ButtonMask;
    if (buttons > mb::RetryCancel)
        return answer::Ok;
    int index = (type & mb::DefaultButton3) ? 2 : (type & mb::DefaultButton2) ? 1 : 0;
    return answers[buttons][index];
}

int showMessageBox(MessageBoxRequest request)
{
    // The handler is copied so that it runs with the mutex released; a handler that shows another
    // box would otherwise lock the same mutex twice.
    MessageBoxHandler handler;
    {
        std::lock_guard<std::mutex> guard(state().mutex);
        handler = state().handler;
        if (request.caption.empty())
            request.caption = state().title;
    }
    if (handler)
        return handler(request);
    std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
    return defaultAnswer(request.type);
}

int showProgramMessageBox(MessageBoxRequest request)
{
    request.relabelButtons = languageStrings() != nullptr;
    return showMessageBox(std::move(request));
}

} // namespace platform
