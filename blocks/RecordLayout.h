#pragma once
// Where the parameter sets of a record lie. The group table gives, for every
// group, the fixed parameters that precede it; after them come the sets of
// the group, each a run of the group's parameters per set:
// parameter q of set s of group g is
//   fixedEnd[g] + sets[0]*size[0] + ... + sets[g-1]*size[g-1] + s*size[g] + q.
#include "blocks/ParameterRecord.h"

namespace editor {

// Index of the first parameter of the sets of `group` (where its set 0 starts,
// or would start).
int GroupStart(const ParameterRecord& record, int group);
// Index of parameter 0 of set `set` of `group`; -1 when there is no such set.
int SetStart(const ParameterRecord& record, int group, int set);
// Sets of all groups together.
int TotalSets(const ParameterRecord& record);

// True when the group table describes the record's parameters: fixed-parameter
// counts that grow from group to group within the record, no negative set
// count, at most kMaxSets sets; with the full definitions also every group's
// templates, references to existing groups and slots, and parameters that are
// exactly the fixed ones and the sets.
bool RecordLayoutFits(const ParameterRecord& record, bool fullDefinitions);

} // namespace editor
