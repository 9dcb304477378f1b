#pragma once
#include "platform/MessageBox.h"

#include <vector>

// Records every box shown while it lives and answers with a fixed button.
class ScriptedMessageBox {
public:
    explicit ScriptedMessageBox(int answer = platform::answer::Ok)
        : m_answer(answer)
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            shown.push_back(request);
            return m_answer;
        });
    }
    ~ScriptedMessageBox() { platform::setMessageBoxHandler(m_previous); }

    std::vector<platform::MessageBoxRequest> shown;

private:
    int m_answer;
    platform::MessageBoxHandler m_previous;
};
