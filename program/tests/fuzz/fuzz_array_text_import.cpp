// Any bytes as the text file an array is filled from, read in pieces of any
// size: the tokens are the same as from one read, and each token reads as a
// value or is reported, without reading outside it.
#include "program/ArrayTextImport.h"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the size of each read.
    const size_t piece = 1 + data[0] % 17;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto tokensOf = [&text](size_t readSize) {
        size_t at = 0;
        std::vector<std::string> tokens;
        program::ForEachToken(
            [&](char* buffer, size_t capacity) -> size_t {
                const size_t n = std::min({readSize, capacity, text.size() - at});
                text.copy(buffer, n, at);
                at += n;
                return n;
            },
            [&](std::string_view token) {
                double value = 0;
                program::TokenValue(token, static_cast<int32_t>(token.size() % 8), value);
                tokens.emplace_back(token);
                return true;
            });
        return tokens;
    };
    if (tokensOf(piece) != tokensOf(text.size() + 1))
        std::abort();
    return 0;
}
