// CompileProgram: entry, lines and block structure, segments for if, else and
// while, and the finishing steps (dependencies, value table, addresses,
// warnings).

#include "formula/CallClosure.h"
#include "formula/Compiler.h"

#include "formula/CompilerMessages.h"
#include "formula/CompilerState.h"
#include "formula/IdentifierCodes.h"
#include "formula/Opcodes.h"
#include "formula/ProgramText.h"
#include "formula/StatementTranslator.h"
#include "formula/StraightCode.h"

#include <algorithm>
#include <cctype>

namespace formula {

namespace {

// Compiles a program text into the instructions, segments and value addresses of an OPDATA record
// and reports the outcome in the EQDATA record. CompileProgram prepares the record and the slot
// layout, then passes the lines to ProgramCompiler, which keeps open if and while blocks on a
// stack and sends conditions and plain statements to the statement translator. The steps share one
// CompilerState, which holds the slot names, the set journal and the current line. finish must
// follow the last line, since it folds in called subroutines and binds argument slots to
// addresses. A CompileError from either step becomes the record's message and the returned line.
enum class BlockKind { If, While };

// One open if or while. The header values are taken before the condition is translated, so that a
// while can jump back and evaluate it again; partStart and lastUndefined start afresh for an else
// part.
struct Block {
    BlockKind kind = BlockKind::If;
    // While this is set only a closing brace ends the part; processPiece clears it when that brace
    // is read.
    bool braced = false;
    bool inElse = false;
    bool pendingElse = false; // the if part ended; an else may follow on the next line
    int headerPos = 0;
    int headerSegment = 0;
    int headerXBlocks = 0;
    // The segment that ends with the condition. Its jump waits for closePart, because the end of
    // the governed part is not known at the header.
    int conditionSegment = 0;
    int bodySegment = -1; // the segment that ends after the if part
    // Instruction count at the start of the current part; a part whose end finds the same count is
    // empty.
    int partStart = 0;
    bool bodyEmpty = false;
    bool elseEmpty = false;
    bool lastUndefined = false; // the last statement of the current part may leave no result
    bool bodyLastUndefined = false;
    // The set journal's length after the header: what the parts set lies
    // beyond it. The if part's entries are kept for the else part, with the
    // slot count when the if part ended.
    size_t journalMark = 0;
    // Sorted by closePart, since keepSetOnBothPaths looks slots up by binary search.
    std::vector<int> setInBody;
    size_t slotsAfterBody = 0;
};

// A keyword at the start of `text` (any letter case) followed by one of `followers` or the end.
bool startsWithKeyword(std::string_view text, std::string_view keyword, std::string_view followers)
{
    if (text.size() < keyword.size() || !EqualsIgnoreCase(text.substr(0, keyword.size()), keyword))
        return false;
    // The follower test keeps names that merely begin with a keyword apart: "else{" passes for
    // else, "elsewhere" does not, and a bare "else" passes because the text ends there.
    return text.size() == keyword.size() || followers.find(text[keyword.size()]) != std::string_view::npos;
}

// Turns lines into nested blocks with a stack instead of recursion, because a block may span lines
// and an if part stays open for an else until the next non-blank line is seen. Call compileLines
// once, then finish; endsInBlock and lastUndefined describe the whole program only after
// compileLines has returned.
class ProgramCompiler {
public:
    ProgramCompiler(CompilerState& state, EQDATA& eq, int ignoreSubroutineErrors)
        : m_state(state)
        , m_eq(eq)
        , m_translator(state)
        , m_ignoreSubroutineErrors(ignoreSubroutineErrors)
    {
    }

    void compileLines(const std::vector<std::string>& lines);
    void finish();
    bool lastUndefined() const { return m_lastUndefined; }
    bool endsInBlock() const { return m_endsInBlock; }

private:
    void processLine(std::string line);
    void processPiece(std::string_view text);
    std::string_view openHeader(BlockKind kind, std::string_view text);
    void statementCompleted(bool undefined, bool isBlock);
    void closePart(Block& block);
    bool popCompletedBlock();
    void completeBlock();
    void finalizePending();
    void startElse(std::string_view rest);
    void keepSetOnBothPaths(const Block& block);

    CompilerState& m_state;
    EQDATA& m_eq;
    StatementTranslator m_translator;
    int m_ignoreSubroutineErrors;
    // The innermost block is last; an else, a closing brace and a completed statement act on that
    // one first.
    std::vector<Block> m_blocks;
    // Written only when a statement completes with no block left open, so it speaks of the last
    // statement at the outermost level.
    bool m_lastUndefined = false;
    bool m_endsInBlock = false; // the program's last statement is an if or a while
};

// Feeds the non-blank lines in order. Blank lines are skipped before processLine, so they neither
// end a pending if nor serve as the body of a header.
void ProgramCompiler::compileLines(const std::vector<std::string>& lines)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (isBlankText(lines[i]))
            continue;
        // Zero-based index into all lines, blank ones included; a failure while this line is
        // processed is reported with it.
        m_state.line = static_cast<int>(i);
        processLine(lines[i]);
    }
    // What fails from here on belongs to no single line.
    m_state.line = -1;
    finalizePending();
    // After the pending ifs are completed, a block still open lacks its closing brace or, like a
    // last line "if (a)", its statement.
    if (!m_blocks.empty())
        failCompile(MsgKeywordUsage);
}

// An else must continue the innermost block while that one waits for it; any other line first
// completes the waiting ifs, so that a closing brace or a new statement reaches the block around
// them.
void ProgramCompiler::processLine(std::string line)
{
    // The rewriting scans each group of the line, so deep nesting is refused
    // before it; a header's own parentheses come on top of its condition's.
    if (NestingDepth(line) > kMaxNestingDepth + 1)
        failCompile(MsgNestingTooDeep, {kMaxNestingDepth});
    RewriteSigns(line);
    RewriteNestedArguments(line);
    std::string_view text = trimLeft(line);
    bool isElse = startsWithKeyword(text, "else", " \t{");
    bool pending = !m_blocks.empty() && m_blocks.back().pendingElse;
    if (isElse) {
        if (!pending)
            failCompile(MsgKeywordUsage);
        // Drops the four letters of "else".
        startElse(text.substr(4));
        return;
    }
    finalizePending();
    processPiece(text);
}

// Reopens the waiting if for its second part. Instruction count and undefined mark start anew,
// while the results of the if part stay in bodyEmpty and bodyLastUndefined. An else with nothing
// behind it leaves the part open for the next line.
void ProgramCompiler::startElse(std::string_view rest)
{
    Block& block = m_blocks.back();
    block.pendingElse = false;
    block.inElse = true;
    block.braced = false;
    block.partStart = m_state.code.nInstr;
    block.lastUndefined = false;
    rest = trimLeft(rest);
    if (!rest.empty() && rest.front() == '{') {
        block.braced = true;
        rest = rest.substr(1);
    }
    processPiece(rest);
}

// Handles the rest of a line: any number of headers, then at most one statement, then perhaps one
// closing brace, which must be the last thing on the line. For "if (a) while (b) x" two blocks are
// opened, and the completed statement x closes both parts.
void ProgramCompiler::processPiece(std::string_view text)
{
    // Headers on one line open their blocks one after the other.
    bool header = true;
    while (header) {
        text = trimLeft(text);
        // A header or an opening brace that ends the line leaves its block on the stack; the
        // statement comes from a later line.
        if (text.empty())
            return;
        header = false;
        for (auto [keyword, kind] : {std::pair{"if", BlockKind::If}, std::pair{"while", BlockKind::While}}) {
            std::string_view word(keyword);
            // The parenthesis is required as well as the keyword, so a text that starts with "if"
            // but has no condition goes to the translator as an ordinary statement.
            if (startsWithKeyword(text, word, " \t(") && trimLeft(text.substr(word.size())).starts_with("(")) {
                text = openHeader(kind, trimLeft(text.substr(word.size())));
                header = true;
                break;
            }
        }
    }
    size_t brace = text.find('}');
    if (brace == std::string_view::npos) {
        m_translator.translateStatement(std::string(text), false);
        statementCompleted(false, false);
        return;
    }
    // This also refuses "} else" on one line: an else has to start a line of its own.
    if (!isBlankText(text.substr(brace + 1)))
        failCompile(MsgBraceNotLast);
    if (m_blocks.empty() || m_blocks.back().pendingElse)
        failCompile(MsgKeywordUsage);
    // The innermost block has no brace of its own, so this one would belong to a block further
    // out. "if (a) { if (b) x }" on one line ends here, since x has not yet completed the inner if
    // when the brace is met.
    if (!m_blocks.back().braced)
        failCompile(MsgBraceOfHigherLevel);
    std::string_view before = text.substr(0, brace);
    if (!isBlankText(before)) {
        m_translator.translateStatement(std::string(before), false);
        // A plain statement leaves a result. With nothing before the brace, the mark set by the
        // previous statement of the part stays in force.
        m_blocks.back().lastUndefined = false;
    }
    // Cleared before the part is closed: for an if it then waits for its else like an unbraced
    // one, and an else part without a brace can end with its single statement.
    m_blocks.back().braced = false;
    closePart(m_blocks.back());
    if (m_blocks.back().pendingElse)
        return;
    completeBlock();
}

// Opens the block of the header at the start of `text` ("(" condition ")");
// returns the rest of the line, its first statement.
std::string_view ProgramCompiler::openHeader(BlockKind kind, std::string_view text)
{
    // The matching parenthesis, not the first closing one, ends the condition. For "(a>0) x" it is
    // at 4, and the condition is the three characters "a>0".
    size_t close = FindMatchingClose(text, 0);
    if (close == std::string_view::npos)
        failCompile(MsgMismatchedParentheses);
    std::string_view condition = text.substr(1, close - 1);
    if (isBlankText(condition))
        failCompile(MsgHeaderEmpty);

    OPDATA& code = m_state.code;
    Block block;
    block.kind = kind;
    // These three must be read before the condition is translated; closePart gives them to a while
    // as its jump target, so the condition runs again on each pass.
    block.headerPos = code.nInstr;
    block.headerSegment = code.nSegments;
    block.headerXBlocks = code.nXBlocks;
    m_translator.translateStatement(std::string(condition), true);
    block.conditionSegment = m_state.endSegment(true);
    block.partStart = code.nInstr;
    // Taken after the condition, so what the condition itself sets stays set whichever way the
    // branch goes.
    block.journalMark = m_state.setJournal.size();

    std::string_view rest = trimLeft(text.substr(close + 1));
    if (!rest.empty() && rest.front() == '{') {
        block.braced = true;
        rest = rest.substr(1);
    }
    // Pushed only now, after the condition has been translated and its segment ended; statements
    // from here on belong to the new block.
    m_blocks.push_back(std::move(block));
    return rest;
}

// After an if part and an else part: set is what both parts set, and what
// the else part set in slots that did not exist when the if part ended.
void ProgramCompiler::keepSetOnBothPaths(const Block& block)
{
    // Collected before the journal is cut back, since unsetSince withdraws the entries being read.
    // If the if part set slots 5 and 7, the else part 7, 9 and 12, and 12 slots existed in between
    // (0 to 11), then 7 is kept as common to both and 12 as new, while 9 is dropped.
    std::vector<int> kept;
    for (auto entry = m_state.setJournal.begin() + static_cast<std::ptrdiff_t>(block.journalMark);
         entry != m_state.setJournal.end(); ++entry) {
        if (static_cast<size_t>(*entry) >= block.slotsAfterBody ||
            std::binary_search(block.setInBody.begin(), block.setInBody.end(), *entry))
            kept.push_back(*entry);
    }
    m_state.unsetSince(block.journalMark);
    for (int slot : kept)
        m_state.markSet(slot);
}

// The governed part of the innermost block has ended: lay out its segments.
void ProgramCompiler::closePart(Block& block)
{
    OPDATA& code = m_state.code;
    bool empty = code.nInstr == block.partStart;
    if (block.kind == BlockKind::While) {
        block.bodyEmpty = empty;
        int back = m_state.endSegment(false);
        // The body's segment leads back to the state saved before the condition.
        m_state.setSegmentJump(back, block.headerPos, block.headerSegment, block.headerXBlocks);
        int after = m_state.endSegment(false);
        // The condition's way out skips the body and the jump back: it goes to the present
        // instruction count and the segment after the second one ended here.
        m_state.setSegmentJump(block.conditionSegment, code.nInstr, after + 1, code.nXBlocks);
        // The body may not run: nothing it sets counts as set afterwards.
        m_state.unsetSince(block.journalMark);
        return;
    }
    if (!block.inElse) {
        block.bodyEmpty = empty;
        block.bodyLastUndefined = block.lastUndefined;
        block.bodySegment = m_state.endSegment(false);
        // A false condition continues right behind the if part, which is the else part if one
        // follows and the next statement otherwise.
        m_state.setSegmentJump(block.conditionSegment, code.nInstr, block.bodySegment + 1, code.nXBlocks);
        block.setInBody.assign(m_state.setJournal.begin() + static_cast<std::ptrdiff_t>(block.journalMark),
                               m_state.setJournal.end());
        std::sort(block.setInBody.begin(), block.setInBody.end());
        block.slotsAfterBody = m_state.definitelySet.size();
        // The else part starts from what was set before the if part ran. Its own entries therefore
        // begin at journalMark again, which keepSetOnBothPaths relies on.
        m_state.unsetSince(block.journalMark);
        block.pendingElse = true;
        return;
    }
    block.elseEmpty = empty;
    // The if part has to jump over the else part, whose end is known only now. Without an else
    // this jump is never set here.
    m_state.setSegmentJump(block.bodySegment, code.nInstr, code.nSegments, code.nXBlocks);
    keepSetOnBothPaths(block);
}

// Takes the innermost block, a complete statement now; true when it may
// leave no result.
bool ProgramCompiler::popCompletedBlock()
{
    Block block = std::move(m_blocks.back());
    m_blocks.pop_back();
    // A while is judged by its empty body alone. An if leaves a result for certain only if it has
    // an else, neither part is empty and neither part ends in a statement that may leave none.
    return block.kind == BlockKind::While
        ? block.bodyEmpty
        : (!block.inElse || block.bodyEmpty || block.elseEmpty || block.bodyLastUndefined || block.lastUndefined);
}

void ProgramCompiler::completeBlock()
{
    statementCompleted(popCompletedBlock(), true);
}

// A statement is complete; so is each unbraced block that it ends, from the
// innermost out.
void ProgramCompiler::statementCompleted(bool undefined, bool isBlock)
{
    while (!m_blocks.empty()) {
        Block& block = m_blocks.back();
        block.lastUndefined = undefined;
        if (block.braced || block.pendingElse)
            return;
        closePart(block);
        if (block.pendingElse)
            return;
        undefined = popCompletedBlock();
        // From here on the completed statement is the popped block, not the plain statement that
        // ended it.
        isBlock = true;
    }
    m_lastUndefined = undefined;
    m_endsInBlock = isBlock;
}

// No else came for the waiting ifs. Completing one can close the part of an unbraced if around it,
// which then waits in turn, so the loop runs on until the innermost block is not waiting.
void ProgramCompiler::finalizePending()
{
    while (!m_blocks.empty() && m_blocks.back().pendingElse) {
        m_blocks.back().pendingElse = false;
        completeBlock();
    }
}

// Build the slot-name list and lay out the named slots.
void layOutSlots(CompilerState& state, const EQDATA& eq, int indexCount)
{
    FormulaContext& context = state.context;
    for (int s = 0; s < kSystemVariableCount; ++s) {
        state.slotNames.emplace_back(systemVariableName(s));
        state.slotKinds.push_back(SlotKind::System);
    }
    state.firstIndexSlot = static_cast<int>(state.slotNames.size());
    std::vector<std::string> indexNames = ParseFormalNames(context.initialiserIndexNames());
    // Brings the list to exactly indexCount names: surplus names are cut and absent ones become
    // empty, so the later groups start where the count says.
    indexNames.resize(indexCount);
    for (auto& name : indexNames) {
        state.slotNames.push_back(name);
        state.slotKinds.push_back(SlotKind::IndexVariable);
    }
    state.firstFormalSlot = static_cast<int>(state.slotNames.size());
    for (const std::string& name : state.ids.formalNames()) {
        state.slotNames.push_back(name);
        state.slotKinds.push_back(SlotKind::Formal);
    }
    state.firstLocalSlot = static_cast<int>(state.slotNames.size());
    for (int i = 0; i < eq.localCount; ++i) {
        state.slotNames.push_back(eq.locals[i].name);
        state.slotKinds.push_back(SlotKind::Local);
    }
    state.firstGlobalSlot = static_cast<int>(state.slotNames.size());
    for (int i = 0; i < context.globalParameterCount(); ++i) {
        state.slotNames.push_back(context.globalParameterName(i));
        state.slotKinds.push_back(SlotKind::Global);
    }
    auto addNumbered = [&](const char* prefix, int count, SlotKind kind) {
        // Names count from 1 and slots from the group's start, so FT1 lies at firstFtSlot itself
        // and FT3 two slots further.
        for (int i = 1; i <= count; ++i) {
            state.slotNames.push_back(std::string(prefix) + std::to_string(i));
            state.slotKinds.push_back(kind);
        }
    };
    state.firstFtSlot = static_cast<int>(state.slotNames.size());
    addNumbered("FT", context.ftTotal(), SlotKind::Ft);
    state.firstFxSlot = static_cast<int>(state.slotNames.size());
    addNumbered("FX", context.fxTotal(), SlotKind::Fx);
    state.firstFcSlot = static_cast<int>(state.slotNames.size());
    addNumbered("FC", state.graph ? state.graph->freeCurveCount : 0, SlotKind::Fc);
    // All slots laid out here count as set from the start.
    state.definitelySet.assign(state.slotNames.size(), 1);
}

// OR the summary of every subroutine that the code reaches into its own.
void mergeCalledSubroutines(CompilerState& state)
{
    OPDATA& code = state.code;
    int count = state.context.subroutineCount();
    auto codeOf = [&](int s) { return state.context.subroutineCode(s); };
    std::vector<std::uint8_t> reached = ReachableSubroutines(code, count, codeOf);
    for (int s = 0; s < count; ++s) {
        if (!reached[s])
            continue;
        code.subDepends[s] = 1;
        // The code under compilation may reach itself through recursion; it is marked as a
        // dependency but not folded into itself.
        if (const OPDATA* callee = codeOf(s); callee && callee != &code)
            FoldCalleeFlags(code, *callee);
    }
}

bool anySet(const std::vector<std::uint8_t>& flags)
{
    for (std::uint8_t f : flags)
        if (f)
            return true;
    return false;
}

// The line of the first call whose subroutine, or a subroutine that it
// reaches, uses what `uses` asks for; -1 when none does.
template <typename Uses> int firstCallLineReaching(CompilerState& state, Uses uses)
{
    const int count = state.context.subroutineCount();
    auto codeOf = [&](int s) { return state.context.subroutineCode(s); };
    for (auto [subroutine, line] : state.subroutineCalls) {
        const OPDATA* callee = codeOf(subroutine);
        if (!callee || callee == &state.code)
            continue;
        if (uses(*callee))
            return line;
        std::vector<std::uint8_t> reached = ReachableSubroutines(*callee, count, codeOf);
        for (int s = 0; s < count; ++s)
            if (const OPDATA* further = codeOf(s); reached[s] && further && further != &state.code && uses(*further))
                return line;
    }
    return -1;
}

// Derived from other flags, so it has to run after they are final; writeFailure calls it too,
// since a failure may come before finish gets that far.
void computeSummaryFlags(OPDATA& code)
{
    code.dependsOnShared = code.usesGlobals || code.usesVariableData || code.callsSubroutines;
    code.dependsOnUserData = code.usesGlobals || code.usesUserArrays || code.callsSubroutines;
}

// Order matters throughout: the program's own use is recorded first, then the callees' flags are
// merged, then the checks and derived flags read the merged result, and addresses are bound last.
void ProgramCompiler::finish()
{
    OPDATA& code = m_state.code;
    FormulaContext& context = m_state.context;
    m_state.endSegment(false);
    if (code.nInstr == 0) {
        if (m_state.isSubroutine())
            failCompile(MsgSubroutineEmpty);
        // Error number 0 with an empty text marks a formula without code: CompileProgram still
        // flags the failure but reports no message and no line.
        throw CompileError{0, {}};
    }
    // The closing x block; in a subroutine it lists the f(x,t) functions to
    // interpolate at the caller's X.
    m_state.appendXBlock(code.nInstr - 1);
    if (m_state.isSubroutine())
        code.xBlockFxList.back().assign(code.fxUsed.begin(), code.fxUsed.end());

    for (auto [subroutine, line] : m_state.subroutineCalls) {
        // A subroutine that calls itself is exempt, because its error state is what this very
        // compilation decides.
        if (!m_ignoreSubroutineErrors && subroutine != m_state.subroutineIndex &&
            context.subroutineHasErrors(subroutine)) {
            // Set before failing so that the error is reported at the call.
            m_state.line = line;
            failCompile(MsgErrorsInSubroutine, {cutName(context.subroutineName(subroutine))});
        }
    }
    for (auto [function, line] : m_state.dllCalls) {
        if (!context.dllFunctionBound(function)) {
            m_state.line = line;
            failCompile(MsgDllNotLoaded, {cutName(context.dllFunctionName(function))});
        }
    }

    bool usesModelFunctions = code.nFxUsed > 0 || code.nFtUsed > 0;
    if (usesModelFunctions)
        code.usesVariableData = 1;
    mergeCalledSubroutines(m_state);
    // Read after the merge, so it covers model functions used only inside called subroutines.
    bool reachesModelFunctions = anySet(code.fxDepends) || anySet(code.ftDepends);
    if (!m_state.isSubroutine()) {
        code.usesFx = anySet(code.fxDepends);
        code.usesFt = anySet(code.ftDepends);
        // Without a graph, model functions are named before system variables.
        if (!m_state.graph && reachesModelFunctions) {
            // A direct use gives the line; otherwise the use sits in a subroutine, and the call
            // that leads to it is named.
            m_state.line = m_state.firstModelFunctionLine >= 0
                ? m_state.firstModelFunctionLine
                : firstCallLineReaching(m_state, [](const OPDATA& callee) {
                      return anySet(callee.fxDepends) || anySet(callee.ftDepends);
                  });
            failCompile(MsgModelFunctionWithoutGraph);
        }
        if (!m_state.graph && code.usesGraphVariables) {
            m_state.line = m_state.firstGraphVariableLine >= 0
                ? m_state.firstGraphVariableLine
                : firstCallLineReaching(m_state, [](const OPDATA& callee) { return callee.usesGraphVariables != 0; });
            failCompile(MsgSystemVariableWithoutGraph);
        }
        if (m_state.timeGraphFormula && code.usesFx && m_eq.hasOwnArgumentGrid()) {
            m_state.line = -1;
            failCompile(MsgFxNotModelTimes);
        }
    }
    if (reachesModelFunctions || code.callsSubroutines)
        code.usesVariableData = 1;
    int userArrays = context.userArrayCount();
    for (size_t a = 0; a < code.arrayRead.size(); ++a) {
        if (!code.arrayRead[a])
            continue;
        code.usesVariableData = 1;
        // User arrays come first in arrayRead and the built-in ones follow: with 3 user arrays, 0
        // to 2 are theirs and ArrTA is at 3 + ArrTA.
        if (static_cast<int>(a) < userArrays)
            code.usesUserArrays = 1;
    }
    int builtIn = userArrays;
    code.usesModelData = code.arrayRead[builtIn + ArrTA] || code.arrayRead[builtIn + ArrXL] ||
        code.arrayRead[builtIn + ArrFT] || code.arrayRead[builtIn + ArrFX] ||
        (m_state.isSubroutine() && usesModelFunctions);

    // The final value table: the slots and their companions.
    code.ResizeValues(2 * code.nSlots);
    double* systemValues = context.systemValues();
    double* globalValues = context.globalParameterValues();
    for (size_t i = 0; i < code.argSlots.size(); ++i) {
        int slot = code.argSlots[i];
        // The code's own table is the default; system variables from SysIPoint on, locals and
        // globals are bound to outside arrays, so a changed value there is seen without compiling
        // again. If the context gives no array, the own table stays. A local at firstLocalSlot + 2
        // reads localValues element 2.
        double* address = code.values + slot;
        if (slot >= SysIPoint && slot < kSystemVariableCount && systemValues)
            address = systemValues + slot;
        else if (slot >= m_state.firstLocalSlot && slot < m_state.firstGlobalSlot)
            address = code.localValues.data() + (slot - m_state.firstLocalSlot);
        else if (slot >= m_state.firstGlobalSlot && slot < code.firstModelSlot && globalValues)
            address = globalValues + (slot - m_state.firstGlobalSlot);
        code.argPtrs[i] = address;
    }
    computeSummaryFlags(code);
    code.straight = RunsStraight(code) ? 1 : 0;
    // The three counts are combined with OR, so the result is 0 only when all of them are.
    code.straightBindsAll = code.straight && (code.nFcUsed | code.nFtUsed | code.nFxUsed) == 0 ? 1 : 0;
    if (code.straight)
        code.straightSteps = ResolveStraightCode(code, [&](int slot) {
            // Slots outside the kind list, negative ones included, count as not constant.
            return slot >= 0 && slot < static_cast<int>(m_state.slotKinds.size()) &&
                m_state.slotKinds[slot] == SlotKind::Constant;
        });
}

void writeFailure(EQDATA& eq, OPDATA& code, const CompileError& error)
{
    eq.errorFlag = 1;
    eq.status = 2;
    // Cut to the length limit of the record's message.
    eq.message = error.text.substr(0, kMaxMessageLength);
    computeSummaryFlags(code);
    code.firstUnsetReadLine = -1;
}

// A read of a variable that is set on some paths only is reported when the
// program ends outside any block; one that ends in a block reports instead
// whether that block leaves the result undefined.
void issueWarning(CompilerState& state, EQDATA& eq, bool endsInBlock, bool lastUndefined)
{
    OPDATA& code = state.code;
    eq.message.clear();
    for (int f = 0; f < state.ids.formalCount(); ++f) {
        if (!code.formalUsed[f]) {
            eq.message = platform::formatText(platform::loadString(WarnFormalNotUsed), {state.ids.formalNames()[f]});
            return;
        }
    }
    if (state.unsetReadSlot >= 0 && !endsInBlock) {
        eq.message =
            platform::formatText(platform::loadString(WarnMayBeUsedBeforeSet), {state.slotNames[state.unsetReadSlot]});
        code.firstUnsetReadLine = state.unsetReadLine;
        return;
    }
    // Implies that the program ends in a block, since a plain statement always completes with the
    // mark off.
    if (lastUndefined)
        eq.message = platform::loadString(WarnResultMayBeUndefined);
}

} // namespace

// Returns the zero-based line of the error or -1. Since -1 also stands for failures that belong to
// no line, such as an empty program, callers must look at eq->errorFlag to tell success from
// failure.
int CompileProgram(FormulaContext& context, std::string text, EQDATA* eq, OPDATA* code, const FormulaGraph* graph,
                   int subroutineIndex, int ignoreSubroutineErrors)
{
    registerCompilerMessages();
    // An index past the last subroutine is treated like a negative one: the text is compiled as a
    // formula.
    if (subroutineIndex >= context.subroutineCount())
        subroutineIndex = -1;
    CompilerState state(context, *code, subroutineIndex);
    // A subroutine is compiled without a graph even if one is passed, so the graph checks in
    // finish are left to the formulas that call it.
    state.graph = subroutineIndex >= 0 ? nullptr : graph;
    int indexCount = std::clamp(context.initialiserDimensionCount(), 0, 20);

    if (subroutineIndex >= 0) {
        code->isSubroutine = 1;
        code->timeGraph = 0;
    } else if (graph) {
        code->isSubroutine = 0;
        code->timeGraph = graph->timeGraph ? 1 : 0;
    } else {
        code->isSubroutine = 0;
        code->timeGraph = 1;
    }
    // Not the same as code->timeGraph, which is also 1 for a formula without a graph.
    state.timeGraphFormula = subroutineIndex < 0 && graph && graph->timeGraph;

    OPDATA::PrepareCounts counts;
    counts.indexVariables = indexCount;
    counts.formals = state.ids.formalCount();
    // The clamped count is used for both the record and the slot layout, which have to agree.
    counts.locals = std::clamp(eq->localCount, 0, kMaxLocalParameters);
    counts.globals = context.globalParameterCount();
    counts.ftFunctions = context.ftTotal();
    counts.fxFunctions = context.fxTotal();
    counts.freeCurves = state.graph ? state.graph->freeCurveCount : 0;
    counts.subroutines = context.subroutineCount();
    counts.arrays = context.userArrayCount() + kBuiltInArrayCount;
    code->Prepare(counts);
    eq->errorFlag = 0;
    // The code reads its local parameters from the program's array; a program
    // without one of their number (new, read or pasted) gets one with the
    // record's values.
    if (code->localValues.count() != counts.locals)
        code->localValues = LocalValues::Of(*eq);

    // A copy carries the clamped count into the layout; the caller's localCount stays as it was.
    EQDATA local = *eq;
    local.localCount = counts.locals;
    layOutSlots(state, local, indexCount);
    // Needs firstFormalSlot from the layout above. Only formals passed by reference may be
    // assigned to.
    for (int f = 0; f < counts.formals; ++f)
        code->slotReadOnly[state.firstFormalSlot + f] = state.ids.formalSignatureByte(f) == kFormalReference ? 0 : 1;

    std::vector<std::string> lines = SplitProgramLines(text);
    ProgramCompiler compiler(state, *eq, ignoreSubroutineErrors);
    try {
        bool anyLine = false;
        for (const std::string& line : lines)
            anyLine = anyLine || !isBlankText(line);
        // Checked before compiling, because compileLines would pass over blank lines without
        // complaint.
        if (!anyLine) {
            state.line = -1;
            if (subroutineIndex >= 0)
                failCompile(MsgSubroutineEmpty);
            throw CompileError{0, {}};
        }
        compiler.compileLines(lines);
        compiler.finish();
    } catch (const CompileError& error) {
        writeFailure(*eq, *code, error);
        // Error number 0 has no line, whatever line was being processed.
        int line = error.id == 0 ? -1 : state.line;
        code->compileErrorLine = line;
        return line;
    }
    code->compileErrorLine = -1;
    issueWarning(state, *eq, compiler.endsInBlock(), compiler.lastUndefined());
    return -1;
}

} // namespace formula
