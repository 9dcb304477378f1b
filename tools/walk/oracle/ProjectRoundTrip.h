#pragma once
// The oracle's round trip through a project file: what the project holds
// (each graph's curves, formula values, X datasets and data table, the
// global and local parameters, the model's parameters) before the project
// is saved and opened again in the same program, compared with what it
// holds afterwards.
#include "tools/walk/oracle/FormulaChecks.h"
#include "tools/walk/oracle/WindowLooks.h"

#include <memory>
#include <string>
#include <vector>

namespace oracle {

// One look per graph window, named by its number, and one at the project's
// parameters. Formula values are compared when both sides hold settled
// values of a formula that gives the same values at each computation (none
// that holds the values of a computation `stopped` noted).
std::vector<Look> ProjectContent(const OracleParts& parts, const StoppedValues& stopped = {});

// What differs between the content before and after.
std::vector<Difference> CompareContent(const std::vector<Look>& before, const std::vector<Look>& after);

// The project commands with every question they ask answered by its default
// button, the file dialogs answered with the round trip's file and the
// libraries the project names approved, while this lives.
class AnsweredProjectCommands {
public:
    explicit AnsweredProjectCommands(const OracleParts& parts);
    ~AnsweredProjectCommands();
    AnsweredProjectCommands(const AnsweredProjectCommands&) = delete;
    AnsweredProjectCommands& operator=(const AnsweredProjectCommands&) = delete;

    // "Save as..." into `path`; false when the project was not saved there.
    bool SaveAs(const std::string& path);
    // Opens `path` in place of the project; false when it did not open.
    bool Open(const std::string& path);
    // The texts of the questions and messages answered so far.
    std::vector<std::string> asked() const;

private:
    struct Kept;
    OracleParts m_parts;
    std::unique_ptr<Kept> m_kept;
};

} // namespace oracle
