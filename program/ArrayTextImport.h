#pragma once
// Filling a one-dimensional array from a text file: the tokens between
// blanks, tabs, carriage returns and line feeds are its values. The whole
// stream is tokenised, so a number is never split where one read ends and
// the next begins; every token is checked before the array changes.
#include "formula/ArrayData.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace program {

// Calls `token` for every token of the text read by `read` (which fills its
// buffer and returns the bytes read, 0 at the end); stops early when `token`
// returns false. Returns false then.
bool ForEachToken(const std::function<size_t(char* buffer, size_t size)>& read,
                  const std::function<bool(std::string_view token)>& token);

// A token as the element value of `elementType`: the string-to-double
// conversion for floating-point types, the base-10 string-to-long one (to
// unsigned long for code 3) for integer types; a conversion that stops at a
// comma is done again with the comma read as a decimal point. False when no
// number starts the token.
bool TokenValue(std::string_view token, int32_t elementType, double& value);

struct TextImport {
    enum class Outcome { Ok, CannotOpen, Empty, NotANumber };
    Outcome outcome = Outcome::Ok;
    int64_t count = 0;    // tokens in the file
    std::string badToken; // the first one that is no number
};

// The check pass over the file at `path`: its tokens counted, each read as a
// value of `elementType`.
TextImport CheckTextImport(const std::string& path, int32_t elementType);
// Stores token i into element i of the allocated one-dimensional `array`
// (tokens beyond its extent are left out). False when the file cannot be
// opened any more.
bool ReadTextImport(const std::string& path, formula::ARRAYDATA& array);

} // namespace program
