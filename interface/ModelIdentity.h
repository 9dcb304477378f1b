#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace drift {

constexpr const char* kModelName = "Charge carrier kinetics";
constexpr const char* kModelFileId = "DriftKernel";
// Model version (first two), build, and the plug-in interface version, which
// the host requires to equal the third number of its own version.
constexpr int32_t kModelVersion[4] = {0, 75, 19, 4};

// The build date of the compiler's form ("Jul 11 2013") as "2013-07-11";
// a text that does not yield year, month and day comes back unchanged.
std::string FormatBuildDate(std::string_view compilerDate);

// Whether parameter data stored by model version major.minor can be used:
// from 0.74 on; -1 (no stored data) is refused.
bool IsCompatibleDataVersion(int32_t major, int32_t minor);

} // namespace drift
