/*
 * Drives the decision made for each pasted record: insert, replace, skip, warn or stop. A protocol
 * object is fed one name check after another and calls the prompt only for a clash with a list
 * position; an answer to all stays in force for later records, so one object has to serve a whole
 * paste. It also gathers the conflicts of accepted names on the way.
 */
#include "program/PasteProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace program {
namespace {

using Step = PasteProtocol::Step;

// A check as ValidateIdentifier gives it: accepted, refused by the object at
// `position` of a list, or refused otherwise (position -1).
IdentifierCheck Accepted(std::vector<IdentifierConflict> conflicts = {})
{
    IdentifierCheck check;
    check.accepted = true;
    check.conflicts = std::move(conflicts);
    return check;
}

IdentifierCheck Refused(int position)
{
    IdentifierCheck check;
    check.position = position;
    check.message = "refused";
    return check;
}

// One step of a paste. The answer doubles as the expectation whether the prompt is called, so 0
// must not be one of the real answers.
struct PastedRecord {
    IdentifierCheck check;
    int answer; // what the prompt answers when it asks; 0: it must not ask
    Step expected;
};

void Paste(const char* what, const std::vector<PastedRecord>& records)
{
    SCOPED_TRACE(what);
    // One protocol for all records, since the answers to all are remembered in it. The list is
    // taken to hold 3 objects, positions 0 to 2.
    PasteProtocol protocol;
    for (size_t i = 0; i < records.size(); ++i) {
        bool asked = false;
        const Step step = protocol.Next(records[i].check, 3, [&] {
            asked = true;
            return records[i].answer;
        });
        EXPECT_EQ(step, records[i].expected) << "record " << i;
        EXPECT_EQ(asked, records[i].answer != 0) << "record " << i;
    }
}

TEST(PasteProtocol, EachAnswerAndTheAnswersToAll)
{
    Paste("Yes and No ask each time",
          {{Refused(0), OverwriteYes, Step::Replace},
           {Refused(1), OverwriteNo, Step::Skip},
           {Refused(2), OverwriteYes, Step::Replace}});
    Paste("Yes to All replaces the later clashes without asking, but never a name refused otherwise",
          {{Refused(1), OverwriteYesToAll, Step::Replace},
           {Accepted(), 0, Step::Insert},
           {Refused(2), 0, Step::Replace},
           {Refused(-1), 0, Step::Warn},
           {Refused(0), 0, Step::Replace}});
    // The same refusal at -1 warns before the answer and is skipped silently after it.
    Paste("No to All skips the later clashes and refusals without a word",
          {{Refused(-1), 0, Step::Warn},
           {Refused(2), OverwriteNoToAll, Step::Skip},
           {Refused(0), 0, Step::Skip},
           {Refused(-1), 0, Step::Skip},
           {Accepted(), 0, Step::Insert}});
    Paste("Cancel ends the paste", {{Refused(0), OverwriteCancel, Step::Stop}});
    // Position 3 equals the list's count, so there is nothing to replace and no prompt.
    Paste("a position beyond the list is no clash with it", {{Refused(3), 0, Step::Warn}});
}

TEST(PasteProtocol, TheConflictsOfAcceptedNamesAreCollectedAndTheRefusalNamed)
{
    PasteProtocol protocol;
    // Conflicts add up over the calls in order, and the refused record between them adds none. The
    // prompts return 0 because none of these checks leads to a question.
    protocol.Next(Accepted({{1, 0, "g"}}), 3, [] { return 0; });
    protocol.Next(Refused(-1), 3, [] { return 0; });
    protocol.Next(Accepted({{3, 2, "s"}, {5, 0, "arr"}}), 3, [] { return 0; });
    std::vector<std::string> names;
    for (const IdentifierConflict& conflict : protocol.conflicts())
        names.push_back(conflict.name);
    EXPECT_EQ(names, (std::vector<std::string>{"g", "s", "arr"}));
    EXPECT_EQ(PasteProtocol::RefusalMessage(Refused(-1), "1bad"),
              "refused\nProgramming object \"1bad\" will not be pasted.");
}

} // namespace
} // namespace program
