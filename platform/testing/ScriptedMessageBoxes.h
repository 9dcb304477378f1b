#pragma once
#include "platform/MessageBox.h"

#include <deque>
#include <mutex>
#include <vector>

// For tests: while it lives, every message box of the module is recorded in
// `shown` instead of being shown, and answered from the script: the queued
// `answers` first, in order, then the fixed answer (or, without one, the box's
// default button). Boxes may come from other threads; read `shown` once they
// have ended.
class ScriptedMessageBoxes {
public:
    ScriptedMessageBoxes() { install(); }
    explicit ScriptedMessageBoxes(int fixedAnswer)
        : m_fixedAnswer(fixedAnswer)
        , m_hasFixedAnswer(true)
    {
        install();
    }
    ~ScriptedMessageBoxes() { platform::setMessageBoxHandler(std::move(m_previous)); }
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    std::vector<platform::MessageBoxRequest> shown;
    std::deque<int> answers;

private:
    void install()
    {
        m_previous = platform::setMessageBoxHandler([this](const platform::MessageBoxRequest& request) {
            std::lock_guard<std::mutex> guard(m_mutex);
            shown.push_back(request);
            if (!answers.empty()) {
                int answer = answers.front();
                answers.pop_front();
                return answer;
            }
            return m_hasFixedAnswer ? m_fixedAnswer : platform::defaultAnswer(request.type);
        });
    }

    int m_fixedAnswer = platform::answer::Ok;
    bool m_hasFixedAnswer = false;
    std::mutex m_mutex;
    platform::MessageBoxHandler m_previous;
};
