#pragma once
// What the reader makes of the items of older project files, so that every
// image it gives is one of the current version.
#include <string>

#include "core/project/ProjectImage.h"
#include "core/project/ProjectReadContext.h"

// The model name of a 0.x file from its older name forms: the model's
// English name for its Lithuanian names (the first form in the Windows-1257
// code page, the second without accents), else the first form.
std::string ModelNameOfOldForms(const std::string& first, const std::string& second);

// A subroutine of a 1.17 or 1.18 file: one record whose name and code are
// texts at bytes 0 and 1001.
using OldSubroutineImage = ByteImage<15400>;
void SubroutineFromOldImage(const OldSubroutineImage& image, SubroutineEntry& subroutine);

// The eight words from byte 5400 of an EQDATA of a 1.17 to 1.20 file.
void ResetOldEqDataWords(EqDataRecord& eqData);

// The project's settings as the reader starts from them (what a new project has).
ProjectDefaultsSection DefaultsSectionOf(const DefaultSettings& settings);

// A subroutine's, array's, program window's and graph formula's view state
// where the file has none or an older one; after the project defaults were
// read.
void CompleteProgramViews(ProjectImage& image, const ProjectFileWriter& writer, const ProjectReadContext& context);

// The layout of a graph entry of `writer`'s files and the record the entry
// is read into, holding what the entry does not.
GraphEntryLayout GraphEntryLayoutOf(const ProjectFileWriter& writer, const ProjectReadContext& context);
GRAPHRECORD GraphEntryDefaults(const ProjectFileWriter& writer, const ProjectImage& image, int32_t index);

// After a graph entry of an older file is read: the project's axis defaults
// in place of axes of an older layout, and the words of its formulas' EQDATA.
void CompleteOldGraphEntry(GRAPHRECORD& graph, const ProjectFileWriter& writer, const ProjectImage& image);
