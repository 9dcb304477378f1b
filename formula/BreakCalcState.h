#pragma once
// What the Break dialog shows of a running job and how its caption changes:
// the progress the waiting side hands to the dialog handler.

#include "formula/BreakDialogHook.h"
#include "formula/CalcJob.h"

#include <cstdint>
#include <functional>
#include <string>

namespace formula {

enum BreakCalcText : std::uint32_t {
    MsgBreakSequenceExceeds = 2648,  // "Calculation time of a sequence of values exceeds 2 s"
    MsgBreakPreviousSequence = 2649, // "Previous sequence was calculated longer than 2 s"
    MsgBreakValueExceeds = 2700,     // "Calculation time of a formula value exceeds 2 s"
};

// Registers the dialog's English texts (once).
void registerBreakCalcTexts();

class BreakCalcState final : public BreakCalcProgress {
public:
    // `code` is the job's code object: a dialog opened early (time-out below
    // 2000 ms) raises its time-out back to 2000 ms once the job has run 2 s.
    // `stopWanted` (may be empty) ends the dialog as the job's end does once
    // the application wants the job stopped.
    BreakCalcState(const CalcJob& job, const CALCCONTEXT& context, OPDATA& code, std::string numberFormat,
                   std::function<bool()> stopWanted = {});

    BreakCalcFields openFields() override;
    bool tick(BreakCalcFields& fields) override;

private:
    void fillProgress(BreakCalcFields& fields) const;

    const CalcJob& m_job;
    const CALCCONTEXT& m_context;
    OPDATA& m_code;
    std::string m_numberFormat;
    std::string m_caption;
    std::function<bool()> m_stopWanted;
};

} // namespace formula
