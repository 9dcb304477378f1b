#pragma once
#include "core/DefaultSettings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The defaults file "<name>.defaults": the program defaults that the options
// sheet and the axis sheet make the settings of new projects, as a 2606-byte
// little-endian image guarded by the SHA-1 of its contents. The five SHA-1
// state words are stored between the fields, so the file is the defaults
// image with the words H0..H4 put in at offsets 16, 24, 32, 740 and 1448.
// Files of builds up to 20140409 have 2516 bytes: no number formats.
// The settings travel as one copy of the application's settings
// (DefaultSettings: built-in, program default or project).

// The program that writes the file.
struct DefaultsFileWriter {
    std::array<int32_t, 4> version{};
    int32_t buildDate = 0; // yyyymmdd
    int32_t buildRevision = 0;
};

inline constexpr size_t kDefaultsFileSize = 2606;
inline constexpr size_t kOldDefaultsFileSize = 2516;
inline constexpr size_t kDefaultsImageSize = 2586;
inline constexpr size_t kOldDefaultsImageSize = 2496;
// The first build date whose files carry the number formats.
inline constexpr int32_t kFirstBuildWithNumberFormats = 20140410;

// The defaults image (2586 bytes): the file without its digest words.
std::vector<uint8_t> BuildDefaultsImage(const DefaultsFileWriter& writer, const DefaultSettings& defaults);
// The 2606-byte file with the digest words of the image.
std::vector<uint8_t> BuildDefaultsFile(const DefaultsFileWriter& writer, const DefaultSettings& defaults);

enum class DefaultsFileCheck {
    Valid,
    BadSize,   // neither size, or a size that does not match the stored build date
    BadDigest, // the digest does not match, or a field is not what the program writes
};

struct DefaultsFileContents {
    DefaultsFileCheck check = DefaultsFileCheck::BadSize;
    DefaultsFileWriter writer;
    DefaultSettings defaults; // valid only when check is Valid
};

// Takes a defaults file apart and checks it. The number formats of a
// 2516-byte file are those of `builtIn`.
DefaultsFileContents ParseDefaultsFile(std::span<const uint8_t> bytes, const DefaultSettings& builtIn);

// Start-up: reads and checks the defaults file at `path`. Returns the program
// defaults it holds, or nothing when there is no valid file (the built-in
// values stay). An empty file is deleted silently; a file of a wrong size or
// with a wrong digest is reported with OK (delete it) and Cancel (keep it).
std::optional<DefaultSettings> ReadDefaultsFile(const std::string& path, const DefaultSettings& builtIn);

// Exit (only when a program default was written during the run): writes the
// program defaults to `path`, or deletes the file when they equal the
// built-in values. A file that cannot be written is reported.
void WriteDefaultsFileOnExit(const std::string& path, const DefaultsFileWriter& writer,
                             const DefaultSettings& programDefaults, const DefaultSettings& builtIn);
