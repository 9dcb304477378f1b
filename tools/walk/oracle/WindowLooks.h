#pragma once
// The oracle's looks at the program's windows: for each window of a kind,
// what it shows now and what a fresh look at the same state shows (a table
// built anew for its graph, a formula computed anew, the tools bound anew).
// A window that cannot be seen, or that is still to follow a change it was
// told of (a refill or a redraw that is due), is left out: it shows nothing,
// or shows the change once its turn comes.
#include "formula/Opcodes.h"
#include "tools/walk/oracle/Look.h"

#include <array>
#include <string>
#include <vector>

class CCurvidorProgram;
class CGraphApp;
class CGraphView;
class QWidget;

namespace frame {
class CMainFrame;
}
namespace tables {
class CWksView;
}

namespace oracle {

class StoppedValues;

struct OracleParts {
    CGraphApp& app;
    CCurvidorProgram& program;
    frame::CMainFrame& frame;
};

struct LookPair {
    Look shown;
    Look fresh;
};

// The title of the graph's window.
std::string GraphWindow(const CGraphView& graph);

// `text` as a Qt widget shows it and gives it back: bytes that are not
// UTF-8 (a name read from a foreign project) read as replacement
// characters, as in the shown look of a dialog or list.
std::string AsWidgetShows(const std::string& text);

// Every data table that can be seen: its grid's size, header rows and the
// cells it painted that can be seen, against a table freshly built for its
// graph and mode.
void LookAtTables(const OracleParts& parts, std::vector<LookPair>& pairs);
// The content of `table` as a table freshly built for its graph and mode
// shows it: its size, header rows and the cells of its first `rows` rows.
Look FreshTableContent(const OracleParts& parts, tables::CWksView& table, int rows);

// Every formula curve of a graph that can be seen and is drawn as its data
// stand: its values against a fresh computation. Left out: a formula that
// waits for an update, whose last computation a Break stopped, that gives
// other values at each computation (random numbers, the clock, a library
// function) or that writes what formulas read (arrays, parameters), and,
// when any program of the project writes arrays or global parameters, the
// formulas that read them; a formula that keeps its values in the project
// file, whose values read are shown until it is computed again; and one
// that still holds the values of a computation `stopped` noted.
void LookAtFormulas(const OracleParts& parts, const StoppedValues& stopped, std::vector<LookPair>& pairs);

// A computation sets the system values the formulas read: while this lives,
// the oracle computes formulas, and its end puts the values back as the
// program's own computations left them.
class KeptSystemValues {
public:
    explicit KeptSystemValues(const OracleParts& parts);
    ~KeptSystemValues();
    KeptSystemValues(const KeptSystemValues&) = delete;
    KeptSystemValues& operator=(const KeptSystemValues&) = delete;

private:
    std::array<double, formula::kSystemVariableCount>& m_values;
    const std::array<double, formula::kSystemVariableCount> m_kept;
};

// The legend of every graph that can be seen and is drawn: its rows against
// the rows a legend built now has.
void LookAtLegends(const OracleParts& parts, std::vector<LookPair>& pairs);

// The point dialog while it shows a point of a curve: its fields against a
// dialog bound afresh to the same curve of the graph (the dialog keeps its
// curve when the graph's current curve goes, as a formula's window that
// closes takes it).
void LookAtPointDialog(const OracleParts& parts, std::vector<LookPair>& pairs);

// The programming tools: whether they are shown and whom they serve, and
// their controls against a tools window bound afresh to the active program
// window.
void LookAtProgrammingTools(const OracleParts& parts, std::vector<LookPair>& pairs);

// The "X datasets" dialog `dialog` (modal, nothing staged in it): its set
// rows and linked curves against those its graph gives now.
void LookAtXDatasetDialog(const OracleParts& parts, QWidget& dialog, std::vector<LookPair>& pairs);

} // namespace oracle
