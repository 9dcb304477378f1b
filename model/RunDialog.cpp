/*
 * Shows the run's questions and errors in message boxes and keeps the run's hold of the data lock
 * in step with them. AskOnce, Ask and ShowError build their text and pass it through ShowBox,
 * which gives up a held lock for the box and restores it. Accepted answers are remembered by kind
 * in m_answered until ResetQuestions clears them for the next pass.
 */
#include "model/RunDialog.h"

#include "model/ModelMessages.h"
#include "model/ModelStrings.h"
#include "platform/MessageBox.h"

namespace drift {

namespace {

constexpr uint32_t kErrorCaption = 293;
constexpr uint32_t kAttentionCaption = 295;

// A switch rather than an offset from the enumeration, because SrhConditions takes the six strings
// 303 to 308 and the next kind goes on at 309.
constexpr uint32_t QuestionString(Question kind)
{
    switch (kind) {
    case Question::Transformation: return 296;
    case Question::Generation: return 297;
    case Question::Recombination: return 298;
    case Question::BulkCapture: return 299;
    case Question::BulkRelease: return 300;
    case Question::BulkReleaseOpposite: return 301;
    case Question::SrhCapture: return 302;
    case Question::SrhConditions: return 303;
    case Question::Photogeneration: return 309;
    case Question::InterfaceCapture: return 310;
    case Question::InterfaceRelease: return 311;
    case Question::InterfaceReleaseOpposite: return 312;
    }
    return 0;
}

} // namespace

RunDialog::~RunDialog()
{
    if (m_locked)
        LeaveLock();
}

void RunDialog::EnterLock()
{
    // Without a lock from the host m_locked stays false, so LeaveLock does nothing either and
    // never follows the null pointer.
    if (m_locked || !m_services.pDataLock)
        return;
    m_services.pDataLock->lock();
    m_locked = true;
}

void RunDialog::LeaveLock()
{
    if (!m_locked)
        return;
    m_locked = false;
    m_services.pDataLock->unlock();
}

void RunDialog::ResetQuestions()
{
    m_answered.fill(false);
}

std::string RunDialog::QuestionText(const HOSTSERVICES* services, Question kind)
{
    if (kind != Question::SrhConditions)
        return LoadModelString(services, QuestionString(kind));
    // The conditions, one line each, then the question.
    std::string text;
    for (uint32_t id = 303; id <= 307; ++id)
        text += LoadModelString(services, id) + "\n";
    return text + LoadModelString(services, 308);
}

int RunDialog::ShowBox(const std::string& text, uint32_t captionId, uint32_t type)
{
    // Noted before LeaveLock clears m_locked; a caller that has already left the lock gets control
    // back without it.
    const bool relock = m_locked;
    LeaveLock();
    const int answer = ShowModelMessage(m_services, text, LoadModelString(&m_services, captionId), type);
    if (relock)
        EnterLock();
    return answer;
}

bool RunDialog::AskOnce(Question kind)
{
    bool& answered = m_answered[static_cast<size_t>(kind)];
    if (answered || !m_services.questionsAllowed)
        return true;
    // Only a No counts as a refusal, and it is not remembered: asking the same kind again shows
    // the box again.
    if (ShowBox(QuestionText(&m_services, kind), kAttentionCaption, kQuestionBox) == platform::answer::No)
        return false;
    answered = true;
    return true;
}

bool RunDialog::Ask(uint32_t textId, std::initializer_list<platform::FormatArgument> arguments)
{
    if (!m_services.questionsAllowed)
        return true;
    const std::string text = platform::formatText(LoadModelString(&m_services, textId), arguments);
    return ShowBox(text, kAttentionCaption, kQuestionBox) != platform::answer::No;
}

void RunDialog::ShowError(uint32_t textId, std::initializer_list<platform::FormatArgument> arguments)
{
    const std::string text = platform::formatText(LoadModelString(&m_services, textId), arguments);
    ShowBox(text, kErrorCaption, kErrorBox);
}

} // namespace drift
