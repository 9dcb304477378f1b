#pragma once
// Whether a program or formula text reads the model data store: the built-in
// arrays FT, FX, TA and XL. Used to ask before model data change under code
// that refers to them.
#include <string_view>

// True when a token of `text` begins (case ignored) with FT or FX followed,
// after blanks, by "[" or a number, or with TA or XL followed by "[". Lines
// end at carriage returns; tokens end at operators and punctuation.
bool ProgramTextReferencesModelData(std::string_view text);
