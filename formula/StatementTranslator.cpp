/*
 * Turns the text of one statement into instructions appended to the program held in m_state.
 * translateStatement checks the brackets, the ends and the left side. parseRange then reads
 * operands and operators, recursing into groups, arguments and indices, and reduce and emit append
 * code as soon as an operator's two sides are known. Names and constants travel as Operand records
 * and get a slot when something uses them, so emitted code depends on the order of the calls. When
 * translation fails, the text is read again with m_readingOnly set, which emits nothing, so that a
 * fault in the text's form is reported before one in its meaning.
 */
#include "formula/StatementTranslator.h"

#include <algorithm>

#include "formula/Compiler.h"
#include "formula/CompilerMessages.h"
#include "formula/Opcodes.h"
#include "formula/ProgramText.h"

#include <cctype>
#include <limits>

namespace formula {

namespace {

using Kind = IdentifierTable::Kind;

// A point counts as a digit so that ".5" begins a number. The cast is needed because std::isdigit
// is undefined for negative char values.
bool isDigitStart(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.';
}

std::string charText(char c)
{
    return std::string(1, c);
}

// Returns end when only blanks are left, so callers must compare the result with end before they
// use text[pos] as part of their range.
size_t skipBlanks(std::string_view text, size_t pos, size_t end)
{
    while (pos < end && isBlank(text[pos]))
        ++pos;
    return pos;
}

// Position of the assignment operator, npos when none; 2388 for a second one.
// A header may hold none at all, which its own message says first.
size_t findAssignment(std::string_view text, bool header)
{
    size_t found = std::string_view::npos;
    size_t i = 0;
    while (i < text.size()) {
        // ScanOperator moves i past an operator it recognises, so the start is kept here. When it
        // recognises none, the loop has to step on by itself or it would never end.
        size_t at = i;
        int opcode = ScanOperator(text, i);
        if (opcode < 0) {
            ++i;
            continue;
        }
        // OpEquality is the opcode of the assignment here: reduce sends it to emitAssignment. The
        // other operators are passed over.
        if (opcode != OpEquality)
            continue;
        if (header)
            failCompile(MsgAssignmentInHeader);
        if (found != std::string_view::npos)
            failCompile(MsgTwoAssignments);
        found = at;
    }
    return found;
}

// Keeps the open brackets on a stack, so crossed pairs fail as well as missing ones: in "(a[1)]"
// the ')' meets '[' on top.
void checkBalance(std::string_view text)
{
    std::string open;
    bool balanced = true;
    for (char c : text) {
        if (c == '(' || c == '[')
            open.push_back(c);
        else if (c == ')' || c == ']') {
            char expected = c == ')' ? '(' : '[';
            if (open.empty() || open.back() != expected) {
                balanced = false;
                break;
            }
            open.pop_back();
        }
    }
    if (balanced && open.empty())
        return;
    // The message follows from the kinds of bracket found anywhere in the text, not from the one
    // that failed: "f(x)+a[1" lacks a ']' but gets the combined message because it also holds
    // parentheses.
    bool parentheses = text.find_first_of("()") != std::string_view::npos;
    bool brackets = text.find_first_of("[]") != std::string_view::npos;
    if (parentheses && brackets)
        failCompile(MsgMismatchedParenthesesOrBrackets);
    if (brackets)
        failCompile(MsgMismatchedBrackets);
    failCompile(MsgMismatchedParentheses);
}

// Needs a text that is trimmed and not empty, because front and back are read unchecked. A leading
// sign is refused before an assignment but allowed in a bare expression, where translateStatement
// puts a 0 in front of it.
void checkBeginAndEnd(std::string_view text, bool assignment)
{
    char first = text.front();
    std::string_view badFirst = assignment ? "+-*/^=><&|!" : "*/^=><&|!";
    if (badFirst.find(first) != std::string_view::npos)
        failCompile(MsgBeginsWithOperator);
    // A bare expression may start with '(' as a group. A leading '[' also gets through here
    // without an assignment and is refused by parseRange.
    std::string_view badParenthesis = assignment ? "()[]" : ")]";
    if (badParenthesis.find(first) != std::string_view::npos)
        failCompile(MsgBeginsWithParenthesis);
    if (first == ',')
        failCompile(MsgBeginsWithComma);
    char last = text.back();
    if (std::string_view("+-*/^=><&|!").find(last) != std::string_view::npos)
        failCompile(MsgEndsWithOperator);
    if (last == ',')
        failCompile(MsgEndsWithComma);
}

// The position of the assignment operator, npos when none; no check.
size_t firstAssignment(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        size_t at = i;
        int opcode = ScanOperator(text, i);
        if (opcode == OpEquality)
            return at;
        if (opcode < 0)
            ++i;
    }
    return std::string_view::npos;
}

// Argument ranges [begin, end) inside the group open..close; none for a blank group.
std::vector<std::pair<size_t, size_t>> argumentRanges(std::string_view text, size_t open, size_t close)
{
    std::vector<std::pair<size_t, size_t>> ranges;
    if (isBlankText(text.substr(open + 1, close - open - 1)))
        return ranges;
    // A comma separates arguments at depth 0 only: the group of "f(a, g(b,c))" gives the two
    // ranges "a" and " g(b,c)". Two commas in a row give an empty range, which parseArgument
    // refuses later.
    int depth = 0;
    size_t start = open + 1;
    for (size_t i = open + 1; i < close; ++i) {
        char c = text[i];
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (c == ',' && depth == 0) {
            ranges.emplace_back(start, i);
            start = i + 1;
        }
    }
    // The last argument has no comma after it, so it is added here. A group without commas
    // therefore gives one range.
    ranges.emplace_back(start, close);
    return ranges;
}

// End of a name token: up to the next operator, separator or blank.
size_t nameEnd(std::string_view text, size_t pos, size_t end)
{
    // Returns pos unchanged when the first character already ends a name; parseLoc uses that to
    // tell that no name is there. Stop characters are tested first, so a bad character is reported
    // only where it would be part of the name.
    while (pos < end && !isBlank(text[pos]) && kNameStopChars.find(text[pos]) == std::string_view::npos) {
        if (kBadNameChars.find(text[pos]) != std::string_view::npos)
            failCompile(MsgUnknownSeparator, {charText(text[pos])});
        ++pos;
    }
    return pos;
}

} // namespace

// The target of an element assignment, "name[...] = ...", must be a user
// array or an array parameter. Checked with the parentheses, before the
// assignment operators and the statement's ends are.
void StatementTranslator::checkElementTarget(std::string_view text)
{
    size_t assignment = firstAssignment(text);
    if (assignment == std::string_view::npos)
        return;
    std::string_view left = trimText(text.substr(0, assignment));
    // Only a left side made of a name and one bracket group up to its end is looked up. Anything
    // else, such as "a[1]+b[2]", returns without a message and is left to the later checks.
    // left.back() is valid because a '[' was found.
    size_t bracket = left.find('[');
    if (bracket == std::string_view::npos || left.back() != ']' || FindMatchingClose(left, bracket) != left.size() - 1)
        return;
    std::string_view name = trimText(left.substr(0, bracket));
    if (name.empty() || name.find_first_of(kNameStopChars) != std::string_view::npos ||
        name.find_first_of(kBadNameChars) != std::string_view::npos || std::any_of(name.begin(), name.end(), isBlank))
        return;
    // Called for its errors; the code it returns is looked up again when the assignment is
    // translated.
    elementTargetArray(name);
}

// The code of the array that an element assignment names: a user array or
// an array parameter.
int StatementTranslator::elementTargetArray(std::string_view name)
{
    int code = -1;
    bool found = m_state.ids.LookupIdentifier(name, code);
    // Asked before the dimensions, so that a built-in array is reported as read-only and not as
    // unknown. Zero dimensions mean that the name belongs to something other than an array.
    if (found && m_state.ids.isBuiltInArray(code))
        failCompile(MsgBuiltInArrayReadOnly, {cutName(name)});
    if (!found || m_state.ids.arrayDimensions(code) == 0)
        failCompile(MsgUnknownArray, {cutName(name)});
    return code;
}

// The order of the checks decides which message is told when a statement has several faults. The
// statement is copied into text because a "0" or "0+" may be put in front of it. An empty
// statement emits nothing, but an empty header is an error.
void StatementTranslator::translateStatement(std::string statement, bool header)
{
    std::string text(trimText(statement));
    if (text.empty()) {
        if (header)
            failCompile(MsgHeaderEmpty);
        return;
    }
    // Must come first: the steps after it look for matching brackets and rely on each opening one
    // having its partner.
    checkBalance(text);
    checkElementTarget(text);
    size_t assignment = findAssignment(text, header);
    bool isAssignment = assignment != std::string::npos;
    checkBeginAndEnd(text, isAssignment);

    if (isAssignment) {
        std::string_view left = trimText(std::string_view(text).substr(0, assignment));
        if (left.find('[') != std::string_view::npos) {
            translateElementAssignment(text, assignment);
            return;
        }
        // The left side is one variable name.
        for (size_t i = 0; i < left.size(); ++i) {
            char c = left[i];
            // A digit is a fault only where a word begins: "x1" passes, while "2x" and "x 1" are
            // refused. The left side can't be empty here, since checkBeginAndEnd has refused a
            // text that starts with '='.
            if (isDigitStart(c) && (i == 0 || isBlank(left[i - 1])))
                failCompile(MsgConstantBeforeAssignment);
            if (c == '!')
                failCompile(MsgExclamationUsage);
            if (kOperatorChars.find(c) != std::string_view::npos)
                failCompile(MsgOperatorBeforeAssignment);
            if (c == ',')
                failCompile(MsgCommaUsage);
            if (std::string_view("()]").find(c) != std::string_view::npos)
                failCompile(MsgIllegalBeforeAssignment);
            if (kBadNameChars.find(c) != std::string_view::npos)
                failCompile(MsgUnknownSeparator, {charText(c)});
        }
        int code = -1;
        // This table holds functions and arrays, so finding the name is already an error and the
        // switch only picks the message. A plain variable is not found here; targetSlot looks it
        // up or creates it. The arms have no break because failCompile leaves by an exception.
        if (m_state.ids.LookupIdentifier(left, code)) {
            std::string name = cutName(trimText(left));
            switch (m_state.ids.kindOf(code)) {
            case Kind::Subroutine: failCompile(MsgSubroutineBeforeAssignment, {name});
            case Kind::Dll: failCompile(MsgDllFunctionBeforeAssignment, {name});
            case Kind::Array:
                if (m_state.ids.isBuiltInArray(code))
                    failCompile(MsgBuiltInArrayBeforeAssignment, {name});
                failCompile(MsgArrayUsedIncorrectly, {name});
            case Kind::Formal:
                // A parameter found in this table is either an array, with dimensions above 0, or
                // a function, with 0 dimensions.
                if (m_state.ids.arrayDimensions(code) > 0)
                    failCompile(MsgArrayUsedIncorrectly, {name});
                failCompile(MsgFormalFunctionBeforeAssignment, {name});
            default: failCompile(MsgBuiltInFunctionBeforeAssignment, {name});
            }
        }
    } else if (text.front() == '+' || text.front() == '-') {
        // A sign that begins the statement after a header, an else or a
        // brace: the line's sign rewriting took it for an operator.
        text.insert(0, "0");
    } else if (IsSingleOperand(text)) {
        // A lone name would leave parseRange unread and a lone constant would emit no instruction.
        // As "0+x" the operand goes through valueSlot, so an unknown name is reported and the
        // value lands in a result slot.
        text.insert(0, "0+");
    }

    const auto translate = [&] {
        // A complete statement reduces to one operand that is no longer a bare name. What follows
        // chooses a message for the rest: "a b" leaves two names, and if either has no slot the
        // text is taken for a syntax fault, otherwise for too many operands.
        std::vector<Operand> operands = parseRange(text, 0, text.size());
        if (operands.size() == 1 && operands.front().kind != Operand::Kind::Name)
            return;
        if (operands.empty())
            failCompile(MsgMissingOperands);
        if (isAssignment)
            failCompile(MsgIncorrectSyntax);
        for (const Operand& operand : operands)
            if (operand.kind == Operand::Kind::Name && m_state.findSlot(operand.name) < 0)
                failCompile(MsgSyntaxOrMissingArguments);
        failCompile(MsgTooManyOperands);
    };
    translateOrTellReadingFault(translate, [&] { parseRange(text, 0, text.size()); });
}

// Emits the element reference before the value. For a[i+1] = 2*b the instructions are i+1, the
// reference to a with targetFlag, then 2*b with storeFlag, so the index is worked out before the
// value.
void StatementTranslator::translateElementAssignment(std::string_view text, size_t assignment)
{
    std::string_view left = trimText(text.substr(0, assignment));
    size_t bracket = left.find('[');
    std::string_view name = trimText(left.substr(0, bracket));
    size_t close = FindMatchingClose(left, bracket);
    if (close == std::string_view::npos)
        failCompile(MsgMismatchedBrackets);
    if (!isBlankText(left.substr(close + 1)) || name.empty())
        failCompile(MsgIllegalBeforeAssignment);
    // Called only for its error on a character that is not allowed in names; the position it
    // returns is not needed.
    nameEnd(name, 0, name.size());
    int code = elementTargetArray(name);

    std::string value(trimText(text.substr(assignment + 1)));
    if (value.empty())
        failCompile(MsgEmptyAfterAssignment);

    // First the element reference, remembered as the target; then the value,
    // whose last instruction stores into it.
    std::string target(left);
    // The same lambda serves for translating and for the second reading, because
    // parseArrayReference itself looks at m_readingOnly. bracket and close are offsets into left
    // and stay valid in its copy.
    const auto reference = [&] { parseArrayReference(target, name, code, bracket, close, false); };
    translateOrTellReadingFault(reference, reference);
    // Has to follow the reference at once: back() is the reference's own instruction because
    // parseArrayReference emits it after those of its indices.
    m_state.code.instructions.back().targetFlag = 1;
    noteArrayWritten(code);
    m_state.code.writesArrays = 1;

    // A single constant or name emits nothing by itself, and storeFlag below would then land on
    // the reference instead of the value. With "0+5" for "5" there is an addition to carry it.
    if (IsSingleOperand(value))
        value.insert(0, "0+");
    const auto translate = [&] {
        std::vector<Operand> operands = parseRange(value, 0, value.size());
        if (operands.size() != 1 || operands.front().kind == Operand::Kind::Name)
            failCompile(MsgTooManyOperands);
    };
    translateOrTellReadingFault(translate, [&] { parseRange(value, 0, value.size()); });
    m_state.code.instructions.back().storeFlag = 1;
}

// Runs translate and, if it fails, reads the same text again without emitting. An error from that
// reading replaces the first one; otherwise the first is thrown again. In "n + 1 + (2, 3)" with n
// unknown, the second + reduces n + 1 and fails on n, but the reading goes on to the comma and
// reports that.
void StatementTranslator::translateOrTellReadingFault(const std::function<void()>& translate,
                                                      const std::function<void()>& read)
{
    try {
        translate();
    } catch (const CompileError&) {
        struct Reading {
            bool& flag;
            explicit Reading(bool& reading)
                : flag(reading)
            {
                flag = true;
            }
            // Clears the flag also when read throws; otherwise the next statement would be read
            // without emitting any code.
            ~Reading() { flag = false; }
        } reading(m_readingOnly);
        read();
        throw;
    }
}

// Reads [begin, end) with one stack for operands and one for operators and returns what is left of
// the operands. Two operands side by side are not an error here: the caller judges the count. In
// the reading pass reduce joins nothing, so the count means nothing then.
std::vector<StatementTranslator::Operand> StatementTranslator::parseRange(std::string_view text, size_t begin,
                                                                          size_t end)
{
    // Groups, arguments and indices are read by recursion: the depth is
    // refused before the stack could run out.
    struct LevelCount {
        // The destructor lowers the count when an error leaves the range too. The second reading
        // after a failed translation thus starts from the same level as the first.
        int& levels;
        explicit LevelCount(int& count)
            : levels(++count)
        {
        }
        ~LevelCount() { --levels; }
    } level(m_rangeLevels);
    // The whole statement takes the first level, hence the + 1: kMaxNestingDepth groups may lie
    // inside each other, and one more is refused.
    if (m_rangeLevels > kMaxNestingDepth + 1)
        failCompile(MsgNestingTooDeep, {kMaxNestingDepth});
    std::vector<Operand> operands;
    std::vector<int> operators;
    // True at the start and after an operator. An operator found while it is true lacks its left
    // side, and a range that ends while it is true, with operators waiting, lacks a right side.
    bool expectOperand = true;
    // True right after a closed group, call or element reference. It lets an operand that follows
    // without an operator be refused with a message that names the combination, instead of only
    // being counted by the caller.
    bool afterClose = false;
    size_t pos = begin;
    while (true) {
        pos = skipBlanks(text, pos, end);
        if (pos >= end)
            break;
        char c = text[pos];
        if (isDigitStart(c)) {
            if (afterClose)
                failCompile(MsgCloseBeforeConstant);
            double value = 0;
            std::optional<size_t> after = ParseNumberBeforeSeparator(text.substr(pos, end - pos), value);
            if (!after) {
                // The number isn't followed by a separator. In "2x" one character is read as the
                // number and the name after it is reported together with the 2. When no name is
                // glued on, the number is kept and what follows becomes an operand of its own.
                size_t used = ReadNumber(text.substr(pos, end - pos), value);
                if (used == 0)
                    failCompile(MsgUnknownSeparator, {charText(c)});
                size_t restEnd = nameEnd(text, pos + used, end);
                if (restEnd > pos + used)
                    failCompile(
                        MsgUnknownGluedIdentifier,
                        {charText(text[pos + used - 1]), cutName(text.substr(pos + used, restEnd - pos - used))});
                after = used; // a number followed by another operand
            }
            pos += *after;
            // Scans a copy of the position, so that the operator itself is still read by the next
            // turn of the loop.
            size_t probe = pos;
            if (ScanOperator(text, probe) == OpEquality)
                failCompile(MsgConstantBeforeAssignment);
            Operand operand;
            operand.kind = Operand::Kind::Constant;
            operand.value = value;
            operands.push_back(operand);
            expectOperand = false;
            afterClose = false;
            continue;
        }
        if (c == '(') {
            if (afterClose)
                failCompile(MsgCloseBeforeOpen);
            // The search runs over the whole text, so a partner at or beyond end lies outside this
            // range and is refused.
            size_t close = FindMatchingClose(text, pos);
            if (close == std::string_view::npos || close >= end)
                failCompile(MsgParenthesesUsage);
            if (argumentRanges(text, pos, close).size() > 1)
                failCompile(MsgCommaUsage);
            if (isBlankText(text.substr(pos + 1, close - pos - 1)))
                failCompile(MsgTwoOperators);
            // The group's instructions are emitted before those of the operators around it. Its
            // operand is passed on as it is, so a name in parentheses stays a name and is not read
            // until something uses it.
            operands.push_back(parseArgument(text, pos + 1, close));
            pos = close + 1;
            expectOperand = false;
            afterClose = true;
            continue;
        }
        if (c == ')' || c == ']' || c == '[')
            failCompile(MsgParenthesesOrComma);
        if (c == ',')
            failCompile(MsgCommaUsage);
        if (std::string_view("+-/*^=<>&|!").find(c) != std::string_view::npos) {
            size_t next = pos;
            int opcode = ScanOperator(text, next);
            if (opcode < 0)
                failCompile(MsgExclamationUsage);
            // Each operator here takes two operands, so a sign without a left side is refused.
            // That is why translateStatement puts a 0 in front of a leading sign.
            if (expectOperand)
                failCompile(MsgTwoOperators);
            // Emits the waiting operators that bind at least as strongly before the new one is
            // stacked. In "a-b-c", with left-associative minus, the second '-' first emits a-b. In
            // "a+b*c" the '+' stays on the stack because '*' is stronger. An operator that is not
            // left-associative leaves equals waiting, so its right side is emitted first.
            while (!operators.empty()) {
                int top = operators.back();
                int topStrength = OperatorPrecedence(top), strength = OperatorPrecedence(opcode);
                if (topStrength < strength || (topStrength == strength && !IsLeftAssociative(opcode)))
                    break;
                operators.pop_back();
                reduce(operands, top);
            }
            operators.push_back(opcode);
            pos = next;
            expectOperand = true;
            afterClose = false;
            continue;
        }
        if (kBadNameChars.find(c) != std::string_view::npos)
            failCompile(MsgUnknownSeparator, {charText(c)});

        size_t stop = nameEnd(text, pos, end);
        std::string_view name = text.substr(pos, stop - pos);
        size_t next = skipBlanks(text, stop, end);
        int code = -1;
        // The table knows functions and arrays, not plain variables: a name it doesn't find may
        // still have a slot, which readSlot or targetSlot looks up when the operand is used.
        bool callable = m_state.ids.LookupIdentifier(name, code);
        Kind kind = callable ? m_state.ids.kindOf(code) : Kind::None;
        bool isArray = callable && m_state.ids.arrayDimensions(code) > 0;
        if (next < end && (text[next] == '(' || text[next] == '[')) {
            size_t close = FindMatchingClose(text, next);
            if (close == std::string_view::npos || close >= end)
                failCompile(MsgParenthesesUsage);
            if (text[next] == '(') {
                if (!callable)
                    failCompile(MsgUnknownFunction, {cutName(name)});
                if (isArray || kind == Kind::Array)
                    failCompile(MsgArrayUsedIncorrectly, {cutName(name)});
                if (afterClose)
                    failCompile(MsgCloseBeforeFunction);
                // loc has its own path because its argument is a thing to refer to, not a value to
                // work out.
                operands.push_back(code == OpLoc ? parseLoc(text, next, close)
                                                 : parseCall(text, name, code, next, close, false));
            } else {
                if (!isArray)
                    failCompile(MsgUnknownArray, {cutName(name)});
                if (afterClose)
                    failCompile(MsgCloseBeforeArray);
                // In translation parseLoc calls parseArrayReference itself. In the reading pass
                // loc's argument comes through parseRange, and the position tells that this
                // reference opens the argument and may give fewer indices.
                operands.push_back(parseArrayReference(text, name, code, next, close, pos == m_partialReferenceAt));
            }
            pos = close + 1;
            expectOperand = false;
            afterClose = true;
            continue;
        }
        if (afterClose) {
            if (isArray)
                failCompile(MsgCloseBeforeArray);
            if (callable)
                failCompile(MsgCloseBeforeFunction);
            failCompile(MsgCloseBeforeVariable, {cutName(name)});
        }
        // A name alone is resolved when it is translated: inside loc an
        // array or function name stands for itself.
        if (isArray && !m_readingOnly)
            failCompile(MsgMissingBracketAfterArray, {cutName(name)});
        if (callable && !m_readingOnly)
            failCompile(MsgMissingParenthesisAfterFunction, {cutName(name)});
        Operand operand;
        operand.kind = Operand::Kind::Name;
        operand.name = std::string(name);
        operands.push_back(operand);
        pos = stop;
        expectOperand = false;
    }
    // An empty range also ends with expectOperand true but has no operators; it returns no
    // operands, and the caller decides what that means.
    if (expectOperand && !operators.empty())
        failCompile(MsgTwoOperators);
    // The loop above left stronger operators on top of weaker ones, so emptying the stack from the
    // top emits them in the right order.
    while (!operators.empty()) {
        int top = operators.back();
        operators.pop_back();
        reduce(operands, top);
    }
    return operands;
}

// Demands exactly one operand, which may still be an unread name or constant. In the reading pass
// it returns a default Operand, which callers must not use.
StatementTranslator::Operand StatementTranslator::parseArgument(std::string_view text, size_t begin, size_t end)
{
    if (isBlankText(text.substr(begin, end - begin)))
        failCompile(MsgTwoOperators);
    std::vector<Operand> operands = parseRange(text, begin, end);
    if (m_readingOnly)
        return {};
    if (operands.empty())
        failCompile(MsgMissingOperands);
    if (operands.size() > 1)
        failCompile(MsgTooManyOperands);
    return operands.front();
}

// Joins the two newest operands into one result. The right one lies on top of the stack, so it is
// taken off first.
void StatementTranslator::reduce(std::vector<Operand>& operands, int opcode)
{
    if (m_readingOnly)
        return;
    if (operands.size() < 2)
        failCompile(MsgMissingOperands);
    Operand right = operands.back();
    operands.pop_back();
    Operand left = operands.back();
    operands.pop_back();
    if (opcode == OpEquality) {
        emitAssignment(left, right);
    } else {
        // Taken in two steps so that the left side is resolved first: its constant is added first,
        // and its fault is the one reported when both sides have one.
        int a = valueSlot(left, opcode, 1);
        int b = valueSlot(right, opcode, 2);
        emit(opcode, {a, b});
    }
    Operand result;
    result.kind = Operand::Kind::Slot;
    result.isResult = true;
    // Read after the emission because emitAssignment may have redirected the instruction's result
    // to SysX.
    result.slot = m_state.code.instructions.back().resultSlot;
    operands.push_back(result);
}

void StatementTranslator::emitAssignment(const Operand& target, const Operand& value)
{
    if (target.kind == Operand::Kind::Constant)
        failCompile(MsgConstantBeforeAssignment);
    if (target.kind != Operand::Kind::Name)
        failCompile(MsgNameMissingBeforeAssignment);
    // The value must be resolved before the target: in "x = x" with a new x, targetSlot would
    // create the variable first and the unknown name on the right would go unnoticed. For the same
    // reason markSet comes last.
    int valueAt = valueSlot(value, OpEquality, 2);
    int slot = targetSlot(target.name);
    int position = emit(OpEquality, {slot, valueAt});
    // In a time graph formula the instruction writes straight into X. Its position is kept because
    // noteRead compares it with the blocks of x-dependent functions and uses it to tell whether X
    // has been set.
    if (slot == SysX && m_state.timeGraphFormula) {
        m_state.lastXAssignPos = position;
        m_state.code.instructions[position].resultSlot = SysX;
    }
    m_state.markSet(slot);
}

// Appends one instruction with a new result slot and returns its index. The argument slots lie in
// one flat list shared by the whole program: if that list holds 5 entries, an operator with two
// arguments gets argStart 5 and argCount 2, and the next instruction starts at 7. argPtrs must
// grow in step with argSlots, and nInstr with instructions.
int StatementTranslator::emit(int opcode, const std::vector<int>& argumentSlots)
{
    OPDATA& code = m_state.code;
    constexpr size_t kMaxCount = std::numeric_limits<std::int32_t>::max();
    // Checked before anything is added, because the counts and starts are stored as 32-bit
    // integers.
    if (code.instructions.size() >= kMaxCount || code.argSlots.size() + argumentSlots.size() > kMaxCount)
        failCompile(MsgProgramTooLong);
    Instruction instruction;
    instruction.opcode = opcode;
    instruction.resultSlot = m_state.addResult();
    instruction.argCount = static_cast<std::int32_t>(argumentSlots.size());
    instruction.argStart = static_cast<std::int32_t>(code.argSlots.size());
    instruction.srcLine = m_state.line;
    for (int slot : argumentSlots) {
        code.argSlots.push_back(slot);
        code.argPtrs.push_back(nullptr); // bound when the value table has its final size
    }
    code.instructions.push_back(instruction);
    return code.nInstr++;
}

// parseLoc marks loc(loc) with a kind of its own. The argument checks call this first, so its
// message comes before a general one about the argument's type.
void StatementTranslator::rejectPassedLoc(const Operand& operand)
{
    if (operand.kind == Operand::Kind::LocOfLoc)
        failCompile(MsgLocPassedOn);
}

// The slot of an operand that must be a value for argument No. argumentNo of `code`.
int StatementTranslator::valueSlot(const Operand& operand, int code, int argumentNo)
{
    rejectPassedLoc(operand);
    switch (operand.kind) {
    case Operand::Kind::Constant: return m_state.addConstant(operand.value);
    case Operand::Kind::Slot: return operand.slot;
    case Operand::Kind::Name: return readSlot(operand.name);
    default: break;
    }
    // What gets here is a reference made by loc, which is no value. The kind of the function being
    // called only selects the wording; an array parameter falls through to the built-in message.
    std::string name = cutName(m_state.ids.nameOf(code));
    switch (m_state.ids.kindOf(code)) {
    case Kind::Subroutine: failCompile(MsgSubroutineArgumentType, {name, argumentNo});
    case Kind::Dll: failCompile(MsgDllArgumentType, {name, argumentNo});
    case Kind::Formal:
        if (m_state.ids.arrayDimensions(code) == 0)
            failCompile(MsgFormalFunctionArgumentType, {name, argumentNo});
        [[fallthrough]];
    default: failCompile(MsgBuiltInArgumentType, {name, argumentNo});
    }
}

// Unlike valueSlot this accepts references too and returns whatever slot they carry, so callers
// have to check the operand's kind before.
int StatementTranslator::operandSlot(const Operand& operand)
{
    if (operand.kind == Operand::Kind::Constant)
        return m_state.addConstant(operand.value);
    if (operand.kind == Operand::Kind::Name)
        return readSlot(operand.name);
    return operand.slot;
}

int StatementTranslator::readSlot(const std::string& name)
{
    int slot = m_state.findSlot(name);
    if (slot < 0)
        failCompile(MsgUnknownIdentifier, {cutName(name)});
    noteRead(slot);
    return slot;
}

// Records what the program reads, by kind of slot: flags for whole groups, lists for the model
// functions. A few reads are refused here because the variable has no meaning in this context.
void StatementTranslator::noteRead(int slot)
{
    OPDATA& code = m_state.code;
    switch (m_state.slotKinds[slot]) {
    case SlotKind::System:
        // These four need a graph, unless the text is a subroutine. The first line that uses one
        // is kept and not overwritten by later reads.
        if (slot == SysT || slot == SysX || slot == SysITime || slot == SysCurGraph) {
            if (!m_state.graph && !m_state.isSubroutine())
                failCompile(MsgNamedSystemVariableWithoutGraph, {m_state.slotNames[slot]});
            code.usesGraphVariables = 1;
            if (m_state.firstGraphVariableLine < 0)
                m_state.firstGraphVariableLine = m_state.line;
        }
        if (slot == SysT)
            code.usesT = 1;
        if (slot == SysITime)
            code.usesTimeNumber = 1;
        if (slot == SysX) {
            // In a time graph formula X is what the statements assign, so it can't be read before
            // its first assignment.
            if (m_state.timeGraphFormula && m_state.lastXAssignPos < 0)
                failCompile(MsgUninitializedVariable, {m_state.slotNames[slot]});
            code.usesX = 1;
        }
        // Reading this variable counts as reading a built-in array as well. In arrayRead the
        // built-in arrays follow the user arrays: with 3 user arrays, ArrTA has the index 3 +
        // ArrTA.
        if (slot == SysNTimes)
            code.arrayRead[m_state.ids.userArrayCount() + ArrTA] = 1;
        if (slot == SysCurGraph)
            code.arrayRead[m_state.ids.userArrayCount() + ArrNFC] = 1;
        break;
    case SlotKind::IndexVariable: code.usesIndexVars = 1; break;
    case SlotKind::Formal: code.formalUsed[m_state.formalIndexOfSlot(slot)] = 1; break;
    case SlotKind::Local: code.usesLocals = 1; break;
    case SlotKind::Global: code.usesGlobals = 1; break;
    case SlotKind::Ft: {
        int n = slot - m_state.firstFtSlot;
        if (m_state.firstModelFunctionLine < 0)
            m_state.firstModelFunctionLine = m_state.line;
        // The flag keeps the list free of duplicates, so ftUsed holds each function once, in the
        // order of first use. The Fx and Fc cases work the same way.
        if (!code.ftDepends[n]) {
            code.ftDepends[n] = 1;
            code.ftUsed.push_back(n);
            code.nFtUsed++;
        }
        break;
    }
    case SlotKind::Fx: {
        int n = slot - m_state.firstFxSlot;
        if (m_state.firstModelFunctionLine < 0)
            m_state.firstModelFunctionLine = m_state.line;
        // The functions used are grouped by the X assignment they follow. If X is assigned at
        // instruction 4, the first read opens a block for 4 and further reads join it; after
        // another assignment at 9 the last block ends too early and a new one is opened. The same
        // function may thus stand in several blocks, but once in each.
        if (m_state.timeGraphFormula) {
            if (m_state.lastXAssignPos < 0)
                failCompile(MsgUsedBeforeX, {m_state.slotNames[slot], "X"});
            if (code.nXBlocks == 0 || code.xBlockEnd.back() < m_state.lastXAssignPos)
                m_state.appendXBlock(m_state.lastXAssignPos);
            std::vector<std::int32_t>& list = code.xBlockFxList.back();
            if (std::find(list.begin(), list.end(), n) == list.end())
                list.push_back(n);
        }
        if (!code.fxDepends[n]) {
            code.fxDepends[n] = 1;
            code.fxUsed.push_back(n);
            code.nFxUsed++;
        }
        break;
    }
    case SlotKind::Fc: {
        int n = slot - m_state.firstFcSlot;
        if (!code.fcDepends[n]) {
            code.fcDepends[n] = 1;
            code.fcUsed.push_back(n);
            code.nFcUsed++;
        }
        break;
    }
    case SlotKind::Variable:
        // Not refused here: the first read of a variable that is not certainly set is only
        // remembered with its line. A negative unsetReadSlot means that none was found yet.
        if (!m_state.definitelySet[slot] && m_state.unsetReadSlot < 0) {
            m_state.unsetReadSlot = slot;
            m_state.unsetReadLine = m_state.line;
        }
        break;
    default: break;
    }
}

// Finds or creates the slot that an assignment writes. An unknown name becomes a new variable
// starting at 0; a known one must be of a kind that can be written, and writing to parameters,
// locals and globals is recorded in the program's flags.
int StatementTranslator::targetSlot(const std::string& name)
{
    int slot = m_state.findSlot(name);
    if (slot < 0)
        return m_state.addSlot(SlotKind::Variable, name, 0.0, false);
    OPDATA& code = m_state.code;
    const std::string& slotName = m_state.slotNames[slot];
    switch (m_state.slotKinds[slot]) {
    case SlotKind::System:
        // X is the one system variable that can be assigned, and only in a time graph formula
        // outside a subroutine.
        if (slot != SysX)
            failCompile(MsgNotAssignable, {slotName});
        if (m_state.isSubroutine())
            failCompile(MsgNotAssignableInSubroutine, {slotName});
        if (!m_state.timeGraphFormula)
            failCompile(MsgNotAssignableInFormula, {slotName});
        break;
    case SlotKind::Formal:
        if (code.slotReadOnly[slot])
            failCompile(MsgNotAssignable, {slotName});
        code.writesByReference = 1;
        break;
    case SlotKind::Local: code.writesLocals = 1; break;
    case SlotKind::Global: code.writesGlobals = 1; break;
    case SlotKind::Variable: break;
    default: failCompile(MsgNotAssignable, {slotName});
    }
    return slot;
}

void StatementTranslator::noteArrayWritten(int code)
{
    // indexOf counts user arrays and parameters separately, so the number must go into the table
    // that fits the kind. For an array parameter the array behind it is not known here, so the
    // parameter is marked as used.
    if (m_state.ids.kindOf(code) == Kind::Array)
        m_state.code.arrayWritten[m_state.ids.indexOf(code)] = 1;
    else
        m_state.code.formalUsed[m_state.ids.indexOf(code)] = 1;
}

StatementTranslator::Operand StatementTranslator::parseArrayReference(std::string_view text, std::string_view name,
                                                                      int code, size_t open, size_t close,
                                                                      bool insideLoc)
{
    int dimensions = m_state.ids.arrayDimensions(code);
    auto ranges = argumentRanges(text, open, close);
    int written = static_cast<int>(ranges.size());
    // In the reading pass the indices are read before they are counted, so a fault inside an index
    // is told before a wrong number of indices.
    if (m_readingOnly)
        for (const auto& [begin, end] : ranges)
            parseArgument(text, begin, end);
    // Counted at the closing bracket, once the indices were read.
    if (written > dimensions)
        failCompile(MsgTooManyIndices, {cutName(name)});
    if (written < dimensions && !insideLoc)
        failCompile(MsgTooFewIndices, {cutName(name)});
    if (m_readingOnly)
        return {};
    std::vector<int> slots;
    for (int i = 0; i < written; ++i)
        slots.push_back(valueSlot(parseArgument(text, ranges[i].first, ranges[i].second), code, i + 1));
    // Inside loc the reference selects the part given by the written leading
    // indices; the missing positions are filled with constants.
    for (int i = written; i < dimensions; ++i)
        slots.push_back(m_state.addConstant(0.0));
    // The extra last argument tells how to take the reference: -1 reads one element, any other
    // value is the number of indices written inside loc. For a two-dimensional M, M[i,j] gives the
    // slots of i, j and -1, while loc(M[2]) gives those of 2, 0 and 1.
    slots.push_back(m_state.addConstant(insideLoc ? written : -1.0));
    emit(code, slots);
    if (m_state.ids.kindOf(code) == Kind::Array)
        m_state.code.arrayRead[m_state.ids.indexOf(code)] = 1;
    else
        m_state.code.formalUsed[m_state.ids.indexOf(code)] = 1;

    Operand result;
    result.slot = m_state.code.instructions.back().resultSlot;
    if (!insideLoc) {
        result.kind = Operand::Kind::Slot;
        result.isResult = true;
        return result;
    }
    // With a two-dimensional array, one written index keeps 2 dimensions and two keep 1. The max
    // covers empty brackets, which count as no index and also keep 2. The argument checks compare
    // this number with what the function expects.
    result.kind = Operand::Kind::ArrayRef;
    result.code = code;
    result.name = std::string(name);
    // The last given index keeps its dimension: the part runs from that
    // entry on (M[2] of a 3 x 4 array is the 2 x 4 array of rows 2 and 3).
    result.dimensions = dimensions - std::max(written - 1, 0);
    return result;
}

// Resolves loc's argument by name instead of translating it as an expression, so arrays, functions
// and variables are not read as values. The operand's kind tells the argument checks what is being
// passed.
StatementTranslator::Operand StatementTranslator::parseLoc(std::string_view text, size_t open, size_t close)
{
    auto ranges = argumentRanges(text, open, close);
    if (m_readingOnly) {
        // An array reference that opens the argument may give fewer indices.
        const size_t outer = m_partialReferenceAt;
        for (const auto& [begin, end] : ranges) {
            // parseRange compares this with its own position in the same text, so it must be the
            // first character that isn't blank. The outer value is put back afterwards because loc
            // calls may be nested.
            m_partialReferenceAt = skipBlanks(text, begin, end);
            parseArgument(text, begin, end);
        }
        m_partialReferenceAt = outer;
    }
    if (ranges.empty())
        failCompile(MsgTooFewArguments, {"loc"});
    if (ranges.size() > 1)
        failCompile(MsgTooManyArguments, {"loc"});
    if (m_readingOnly)
        return {};
    // The single range is known not to be blank, so this stops at a character before close.
    size_t begin = skipBlanks(text, open + 1, close);
    if (isDigitStart(text[begin]))
        failCompile(MsgLocOfConstant);
    if (kBadNameChars.find(text[begin]) != std::string_view::npos)
        failCompile(MsgUnknownSeparator, {charText(text[begin])});
    size_t stop = nameEnd(text, begin, close);
    // An empty name means that the argument begins with an operator, a bracket or another stop
    // character, so it can't be a thing to refer to.
    if (stop == begin)
        failCompile(MsgLocOfExpression);
    std::string_view name = text.substr(begin, stop - begin);
    size_t rest = skipBlanks(text, stop, close);

    Operand result;
    result.name = std::string(name);
    int code = -1;
    if (m_state.ids.LookupIdentifier(name, code)) {
        Kind kind = m_state.ids.kindOf(code);
        int dimensions = m_state.ids.arrayDimensions(code);
        if (dimensions > 0) {
            if (rest < close && text[rest] == '[') {
                size_t bracketClose = FindMatchingClose(text, rest);
                // Nothing may follow the bracket group: loc(a[1]+2) would be an expression, which
                // has no location.
                if (!isBlankText(text.substr(bracketClose + 1, close - bracketClose - 1)))
                    failCompile(MsgLocOfExpression);
                return parseArrayReference(text, name, code, rest, bracketClose, true);
            }
            if (rest < close)
                failCompile(MsgLocOfExpression);
            bool formal = kind == Kind::Formal;
            // Instruction arguments are slots, so even the kind and index of the object are stored
            // as constants and passed by their slots.
            emit(OpLoc, {m_state.addConstant(formal ? 0.0 : 2.0), m_state.addConstant(m_state.ids.indexOf(code))});
            if (formal)
                m_state.code.formalUsed[m_state.ids.indexOf(code)] = 1;
            else
                m_state.code.arrayRead[m_state.ids.indexOf(code)] = 1;
            result.kind = Operand::Kind::ArrayRef;
            result.code = code;
            result.dimensions = dimensions;
            result.slot = m_state.code.instructions.back().resultSlot;
            return result;
        }
        if (rest < close)
            failCompile(MsgLocFunctionNotClosed, {cutName(name)});
        // The first argument of the loc instruction says what the second one is: 0 a parameter, 1
        // a variable, 2 an array, 3 a built-in function, 4 a subroutine and 5 a DLL function. The
        // number 3 stands unless one of the cases below replaces it.
        double objectKind = 3.0;
        if (kind == Kind::Formal) {
            objectKind = 0.0;
            m_state.code.formalUsed[m_state.ids.indexOf(code)] = 1;
        } else if (kind == Kind::Subroutine) {
            objectKind = 4.0;
            // Passing a subroutine on is recorded just like a call in parseCall, with its line, so
            // dependencies through references are not missed.
            m_state.code.callsSubroutines = 1;
            m_state.code.subDepends[m_state.ids.indexOf(code)] = 1;
            m_state.subroutineCalls.emplace_back(m_state.ids.indexOf(code), m_state.line);
        } else if (kind == Kind::Dll) {
            objectKind = 5.0;
            m_state.code.callsDll = 1;
            m_state.dllCalls.emplace_back(m_state.ids.indexOf(code), m_state.line);
        }
        emit(OpLoc, {m_state.addConstant(objectKind), m_state.addConstant(m_state.ids.indexOf(code))});
        result.kind = code == OpLoc ? Operand::Kind::LocOfLoc : Operand::Kind::FunctionRef;
        result.code = code;
        result.signature = m_state.ids.signature(code);
        result.slot = m_state.code.instructions.back().resultSlot;
        return result;
    }
    if (rest < close)
        failCompile(MsgLocOfExpression);
    // A name not seen before becomes a variable, because a function may fill it through the
    // reference. It is neither noted as read nor marked as set here.
    int slot = m_state.findSlot(name);
    if (slot < 0)
        slot = m_state.addSlot(SlotKind::Variable, std::string(name), 0.0, false);
    SlotKind slotKind = m_state.slotKinds[slot];
    if (slotKind == SlotKind::System)
        failCompile(MsgLocOfSystemVariable, {m_state.slotNames[slot]});
    if (m_state.code.slotReadOnly[slot])
        failCompile(MsgLocOfReadOnly, {m_state.slotNames[slot]});
    if (slotKind == SlotKind::Global)
        m_state.code.passesGlobalLoc = 1;
    if (slotKind == SlotKind::Local)
        m_state.code.passesLocalLoc = 1;
    if (slotKind == SlotKind::Formal)
        m_state.code.formalUsed[m_state.formalIndexOfSlot(slot)] = 1;
    emit(OpLoc, {m_state.addConstant(1.0), slot});
    result.kind = Operand::Kind::VariableRef;
    // A variable reference carries the variable's own slot, whereas array and function references
    // carry the slot of the loc instruction's result. Code that stores through the argument
    // reaches the variable directly.
    result.slot = slot;
    return result;
}

// Translates the arguments, emits the call after them and records what the call reads, writes or
// depends on. In translation the number of arguments is checked before any of them emits code.
StatementTranslator::Operand StatementTranslator::parseCall(std::string_view text, std::string_view name, int code,
                                                            size_t open, size_t close, bool)
{
    auto ranges = argumentRanges(text, open, close);
    int written = static_cast<int>(ranges.size());
    if (m_readingOnly) {
        // Int ... Root2 are read from their last argument to their first.
        for (int i = 0; i < written; ++i) {
            // Follows the order in which the translation below takes the arguments, so the first
            // fault found is the same in both passes.
            const auto& [begin, end] = ranges[isNestedBuiltIn(code) ? written - 1 - i : i];
            parseArgument(text, begin, end);
        }
    }
    // Counted at the closing parenthesis, once the arguments were read.
    int expected = m_state.ids.GetArgumentCount(code);
    if (written < expected)
        failCompile(MsgTooFewArguments, {cutName(name)});
    if (written > expected)
        failCompile(MsgTooManyArguments, {cutName(name)});
    if (m_readingOnly)
        return {};
    Kind kind = m_state.ids.kindOf(code);
    std::vector<int> slots;
    int innerStart = -1;
    if (isNestedBuiltIn(code)) {
        // Arguments from the last to the first; the inner expression comes
        // last, in a segment of its own that normal execution jumps over.
        for (int i = written - 1; i >= 1; --i) {
            Operand operand = parseArgument(text, ranges[i].first, ranges[i].second);
            // The slots are stored in reverse: for the four arguments of Sum the list holds the
            // end, the start, the variable and the inner expression. The variable comes after the
            // bounds and before the inner expression, so that in Sum(k*k, k, 1, 3) a new k already
            // has its slot when k*k is read, while a bound that names k is still refused as
            // unknown.
            slots.push_back(i == 1 ? variableArgumentSlot(operand, code)
                                   : (checkSpecialArgument(code, i + 1, operand), operandSlot(operand)));
        }
        // The segment before the inner expression is closed first so that its jump can be aimed at
        // the built-in's own instruction. If the inner expression takes instructions 7 and 8,
        // innerStart is 7, the built-in stands at 9 and the jump goes there. A lone constant or
        // name emits nothing, and innerStart then equals the position.
        int segment = m_state.endSegment(false);
        innerStart = m_state.code.nInstr;
        Operand inner = parseArgument(text, ranges[0].first, ranges[0].second);
        slots.push_back(valueSlot(inner, code, 1));
        int position = emit(code, slots);
        m_state.code.instructions[position].innerStart = innerStart;
        m_state.setSegmentJump(segment, position, m_state.code.nSegments, -1);
    } else {
        // Here the arguments go from left to right. The checks have to precede operandSlot, which
        // takes any kind of operand without complaint.
        for (int i = 0; i < written; ++i) {
            Operand operand = parseArgument(text, ranges[i].first, ranges[i].second);
            switch (kind) {
            case Kind::Special:
                checkSpecialArgument(code, i + 1, operand);
                slots.push_back(operandSlot(operand));
                break;
            case Kind::Subroutine:
                checkSubroutineArgument(code, i + 1, operand);
                slots.push_back(operandSlot(operand));
                break;
            case Kind::Formal:
                checkFormalFunctionArgument(code, i + 1, operand);
                slots.push_back(operandSlot(operand));
                break;
            case Kind::Dll: slots.push_back(dllArgumentSlot(code, i + 1, operand)); break;
            default: slots.push_back(valueSlot(operand, code, i + 1)); break;
            }
        }
        emit(code, slots);
    }

    OPDATA& data = m_state.code;
    if (kind == Kind::Subroutine) {
        data.callsSubroutines = 1;
        data.subDepends[m_state.ids.indexOf(code)] = 1;
        m_state.subroutineCalls.emplace_back(m_state.ids.indexOf(code), m_state.line);
    } else if (kind == Kind::Dll) {
        data.callsDll = 1;
        m_state.dllCalls.emplace_back(m_state.ids.indexOf(code), m_state.line);
    } else if (kind == Kind::Formal) {
        data.formalUsed[m_state.ids.indexOf(code)] = 1;
    }
    // Relies on the order of the opcodes: a function placed between OpRand and OpCounter1e15
    // counts as volatile, and one placed outside does not.
    if (code >= OpRand && code <= OpCounter1e15)
        data.usesVolatileFunctions = 1;
    // These functions write into an array argument. checkSpecialArgument names the same opcodes
    // with the number of that argument, so both places must be changed together.
    if (code == OpInvert || code == OpHist || code == OpHist2)
        data.writesArrays = 1;
    // Root2 stores its status code in the variable passed as argument No. 7.
    if (code == OpRoot2)
        data.writesByReference = 1;

    Operand result;
    result.kind = Operand::Kind::Slot;
    result.isResult = true;
    // Both branches emit the call's own instruction last, so back() is the call and not one of its
    // arguments.
    result.slot = data.instructions.back().resultSlot;
    return result;
}

// Argument No. 2 of Int ... Root2: the variable that the built-in varies.
int StatementTranslator::variableArgumentSlot(const Operand& operand, int code)
{
    std::string function(opcodeName(code));
    // Only a bare name will do, because the built-in assigns the variable before it runs the inner
    // expression. Constants and results have their own messages.
    rejectPassedLoc(operand);
    if (operand.kind == Operand::Kind::Constant)
        failCompile(MsgConstantAsArgument, {2, function});
    if (operand.kind != Operand::Kind::Name)
        failCompile(MsgExpressionAsArgument, {2, function});
    int slot = m_state.findSlot(operand.name);
    if (slot < 0)
        return m_state.addSlot(SlotKind::Variable, operand.name, 0.0, false);
    if (m_state.slotKinds[slot] == SlotKind::System)
        failCompile(MsgSystemVariableAsArgument, {m_state.slotNames[slot], 2, function});
    if (m_state.code.slotReadOnly[slot])
        failCompile(MsgReadOnlyAsArgument, {2, function});
    SlotKind kind = m_state.slotKinds[slot];
    // The built-in changes the variable, so this counts as a write to the global, local or
    // parameter just as an assignment does, and the variable counts as set afterwards.
    if (kind == SlotKind::Global)
        m_state.code.writesGlobals = 1;
    if (kind == SlotKind::Local)
        m_state.code.writesLocals = 1;
    if (kind == SlotKind::Formal) {
        m_state.code.writesByReference = 1;
        m_state.code.formalUsed[m_state.formalIndexOfSlot(slot)] = 1;
    }
    m_state.markSet(slot);
    return slot;
}

void StatementTranslator::checkSpecialArgument(int code, int argumentNo, const Operand& operand)
{
    rejectPassedLoc(operand);
    const OPDESCRIPTOR& descriptor = specialDescriptor(code);
    // Arguments are numbered from 1 and the descriptor's kinds from 0. A kind that the switch
    // doesn't list matches nothing and is refused.
    std::uint8_t kind = descriptor.kinds[argumentNo - 1];
    std::string function(opcodeName(code));
    bool isArray = operand.kind == Operand::Kind::ArrayRef;
    bool matches = false;
    switch (kind) {
    case KindValue:
        matches = operand.kind == Operand::Kind::Constant || operand.kind == Operand::Kind::Slot ||
            operand.kind == Operand::Kind::Name || (code == OpSize2 && argumentNo == 1 && isArray);
        break;
    case KindReference: matches = operand.kind == Operand::Kind::VariableRef; break;
    case KindArray: matches = isArray && operand.dimensions >= 1; break;
    case KindArray2D: matches = isArray && operand.dimensions == 2; break;
    default: break;
    }
    if (!matches)
        failCompile(MsgBuiltInArgumentType, {function, argumentNo});
    // These arguments receive results: the first of Invert and the third of Hist and Hist2.
    // Built-in arrays may be passed elsewhere but not here, and the array is noted as written.
    bool written = (code == OpInvert && argumentNo == 1) || ((code == OpHist || code == OpHist2) && argumentNo == 3);
    if (!written)
        return;
    if (m_state.ids.isBuiltInArray(operand.code))
        failCompile(MsgBuiltInArrayReadOnly, {cutName(operand.name)});
    noteArrayWritten(operand.code);
}

void StatementTranslator::checkSubroutineArgument(int code, int argumentNo, const Operand& operand)
{
    rejectPassedLoc(operand);
    FUNCARGINFO info = m_state.context.subroutineArguments(m_state.ids.indexOf(code));
    // One byte describes each parameter. After the codes for a value and a reference come those
    // for arrays, where the byte less 1 is the number of dimensions, so 3 asks for two. Higher
    // bytes stand for functions and hold the expected signature above kFormalFirstFunction. The
    // tests must keep this order because each one relies on those before it.
    int byte = info.signatures[argumentNo - 1];
    bool matches = false;
    if (byte == kFormalValue)
        matches = operand.kind == Operand::Kind::Constant || operand.kind == Operand::Kind::Slot ||
            operand.kind == Operand::Kind::Name;
    else if (byte == kFormalReference)
        matches = operand.kind == Operand::Kind::VariableRef;
    else if (byte <= kFormalLastArray)
        matches = operand.kind == Operand::Kind::ArrayRef && operand.dimensions == byte - 1;
    else
        matches = operand.kind == Operand::Kind::FunctionRef && operand.signature == byte - kFormalFirstFunction;
    if (!matches)
        failCompile(MsgSubroutineArgumentType, {cutName(m_state.ids.nameOf(code)), argumentNo});
}

void StatementTranslator::checkFormalFunctionArgument(int code, int argumentNo, const Operand& operand)
{
    rejectPassedLoc(operand);
    int signature = m_state.ids.signature(code);
    // The signature holds one base-5 digit per argument, the first argument in the lowest. For 36
    // = 1 + 2*5 + 1*25 the digits are 1, 2, 1: argument 2 gives 36 / 5 = 7 and 7 % 5 = 2, a
    // reference. A digit of 0 puts no demand on the argument.
    int digit = signature;
    for (int i = 1; i < argumentNo; ++i)
        digit /= 5;
    digit %= 5;
    bool isValue = operand.kind == Operand::Kind::Constant || operand.kind == Operand::Kind::Slot ||
        operand.kind == Operand::Kind::Name;
    bool matches = true;
    switch (digit) {
    case 1: matches = isValue; break;
    case 2: matches = operand.kind == Operand::Kind::VariableRef; break;
    case 3: matches = operand.kind == Operand::Kind::ArrayRef && operand.dimensions == 1; break;
    case 4: matches = operand.kind == Operand::Kind::ArrayRef && operand.dimensions == 2; break;
    default: break;
    }
    if (!matches)
        failCompile(MsgFormalFunctionArgumentType, {cutName(m_state.ids.nameOf(code)), argumentNo});
}

int StatementTranslator::dllArgumentSlot(int code, int argumentNo, const Operand& operand)
{
    rejectPassedLoc(operand);
    std::string function = cutName(m_state.ids.nameOf(code));
    // A positive count means that the arguments are passed as values, so valueSlot does the whole
    // check. Otherwise each argument must have an address.
    if (m_state.context.dllArgumentCount(m_state.ids.indexOf(code)) > 0)
        return valueSlot(operand, code, argumentNo);
    // Declared by addresses: a variable, or loc of a variable or an array.
    if (operand.kind == Operand::Kind::VariableRef || operand.kind == Operand::Kind::ArrayRef)
        return operand.slot;
    // Constants and results of expressions are refused because they are no variable of the
    // program. A bare name must already have a slot: unlike loc, this path does not create one.
    if (operand.kind != Operand::Kind::Name)
        failCompile(MsgDllArgumentType, {function, argumentNo});
    int slot = m_state.findSlot(operand.name);
    if (slot < 0)
        failCompile(MsgUnknownIdentifier, {cutName(operand.name)});
    if (m_state.slotKinds[slot] == SlotKind::System)
        failCompile(MsgDllSystemVariableAddress, {m_state.slotNames[slot], function});
    if (m_state.code.slotReadOnly[slot])
        failCompile(MsgDllReadOnlyArgument, {m_state.slotNames[slot], function});
    noteRead(slot);
    return slot;
}

} // namespace formula
