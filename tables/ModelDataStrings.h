#pragma once
// The texts of the export and import of model data as text files.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/TextFormat.h"

namespace modelDataString {
constexpr uint32_t TextFilesFilter = 2141;
constexpr uint32_t FtFileTitle = 2142;
constexpr uint32_t FxFileTitle = 2143;
constexpr uint32_t ExportFolderTitle = 2144;
constexpr uint32_t ExportingStatus = 2145;
constexpr uint32_t FileNotWritable = 2146;
constexpr uint32_t FileExists = 2147;
constexpr uint32_t FolderExists = 2149;
constexpr uint32_t FolderNotCreated = 2150;
constexpr uint32_t HeaderDelimiterMissing = 2151;
constexpr uint32_t ValueDelimiterMissing = 2152;
constexpr uint32_t SaveBeforeImport = 2153;
constexpr uint32_t ImportWithoutSaving = 2154;
constexpr uint32_t ImportFolderTitle = 2155;
constexpr uint32_t FtFileOpenTitle = 2156;
constexpr uint32_t FileNotReadable = 2157;
constexpr uint32_t ImportingStatus = 2158;
constexpr uint32_t LineTooLong = 2159;
constexpr uint32_t NotANumber = 2160;
constexpr uint32_t NonNumeric = 2161;
constexpr uint32_t TimesUnsorted = 2162;
constexpr uint32_t IncorrectFormat = 2163;
constexpr uint32_t FtLineShort = 2164;
constexpr uint32_t NoFiles = 2165;
constexpr uint32_t TooFewSubfolders = 2167;
constexpr uint32_t TooFewFiles = 2168;
constexpr uint32_t NoTimeInName = 2169;
constexpr uint32_t FxLineShort = 2170;
constexpr uint32_t FileEmpty = 2171;
constexpr uint32_t CoordinatesUnsorted = 2172;
constexpr uint32_t TooManyFunctions = 2203;
constexpr uint32_t FileOpenErrorCaption = 2500;
} // namespace modelDataString

// Registers the English texts with the module's string table; repeating it
// is harmless.
void RegisterModelDataStrings();

namespace modeldata {

// Text `id` of the active language formatted with `arguments` (safely: a
// translated text cannot make it read what was not passed).
std::string Message(uint32_t id, std::initializer_list<platform::FormatArgument> arguments = {});

} // namespace modeldata
