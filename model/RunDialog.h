#pragma once
// The run's side of the host: the data lock as the run holds it, and the
// questions and errors it shows. Every message box is shown with the lock
// released and the lock is taken again afterwards, so the window thread can
// read the model data while the user thinks.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "interface/PluginInterface.h"
#include "platform/TextFormat.h"

namespace drift {

// The question kinds of the parameter checks, each asked at most once a pass.
enum class Question {
    Transformation,           // 296
    Generation,               // 297
    Recombination,            // 298
    BulkCapture,              // 299
    BulkRelease,              // 300
    BulkReleaseOpposite,      // 301
    SrhCapture,               // 302
    SrhConditions,            // 303 to 308
    Photogeneration,          // 309
    InterfaceCapture,         // 310
    InterfaceRelease,         // 311
    InterfaceReleaseOpposite, // 312
};
constexpr int kQuestionKinds = 12;

// Whether the run goes on after a step of its set-up: End once the step
// showed an error or the user refused a question.
enum class ReadOutcome { Continue, End };

// Error texts of the reading.
namespace runtext {
constexpr uint32_t InitialConcentrationError = 294;
constexpr uint32_t UndefinedReference = 320;    // with the layer number
constexpr uint32_t UndefinedStateDensity = 321; // with the layer number
constexpr uint32_t IncompleteParameters = 322;
constexpr uint32_t Diverged = 325;
constexpr uint32_t NoThickness = 326; // with the layer number
} // namespace runtext

class RunDialog {
public:
    explicit RunDialog(HOSTSERVICES& services)
        : m_services(services)
    {
    }
    ~RunDialog();
    RunDialog(const RunDialog&) = delete;
    RunDialog& operator=(const RunDialog&) = delete;

    HOSTSERVICES& Services() { return m_services; }

    // The run's one hold of the data lock (the lock is recursive for the host,
    // but the run holds it at most once so that a box can release it fully).
    void EnterLock();
    void LeaveLock();
    bool HoldsLock() const { return m_locked; }

    // Marks every question kind as not yet asked (start of a pass).
    void ResetQuestions();
    // Asks question `kind` unless it was answered in this pass or the host
    // allows no questions; false when the user answered No.
    bool AskOnce(Question kind);
    // Asks string `textId` formatted with `arguments` (caption "Attention!")
    // when the host allows questions; false on No.
    bool Ask(uint32_t textId, std::initializer_list<platform::FormatArgument> arguments = {});
    // Shows string `textId` formatted with `arguments` as an error (caption
    // "Error", stop icon), whether or not questions are allowed.
    void ShowError(uint32_t textId, std::initializer_list<platform::FormatArgument> arguments = {});

    static std::string QuestionText(const HOSTSERVICES* services, Question kind);

private:
    int ShowBox(const std::string& text, uint32_t captionId, uint32_t type);

    HOSTSERVICES& m_services;
    bool m_locked = false;
    std::array<bool, kQuestionKinds> m_answered{};
};

} // namespace drift
