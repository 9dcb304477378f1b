#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// SHA-1 (FIPS 180-4, from QtCore) of `length` bytes: the five 32-bit state words H0..H4 of
// the final state. H0 is the first four bytes of the usual printed digest read
// as a big-endian number. The defaults file guards its contents with them.
std::array<uint32_t, 5> Sha1Digest(const void* data, size_t length);
