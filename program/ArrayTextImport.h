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

// The longest token a file may hold: what the reader takes of a line at a
// time. A longer one is refused as soon as it gets that long, so an endless
// run of characters without a blank is never read whole.
inline constexpr size_t kMaxTokenLength = 999;

enum class TokenScan {
    Done,
    Stopped, // `token` returned false
    TooLong, // a token ran past kMaxTokenLength
};

// Calls `token` for every token of the text read by `read` (which fills its
// buffer and returns the bytes read, 0 at the end); stops early when `token`
// returns false or a token runs too long.
TokenScan ForEachToken(const std::function<size_t(char* buffer, size_t size)>& read,
                       const std::function<bool(std::string_view token)>& token);

// A token as the element value of `elementType`: the string-to-double
// conversion for floating-point types, the base-10 string-to-long one (to
// unsigned long for code 3) for integer types; a conversion that stops at a
// comma is done again with the comma read as a decimal point. False unless
// the whole token reads as a number ("3.5kg" is none, nor is "x7").
bool TokenValue(std::string_view token, int32_t elementType, double& value);

struct TextImport {
    enum class Outcome { Ok, CannotOpen, Empty, NotANumber, TokenTooLong };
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
