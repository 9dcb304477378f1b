/*
 * Turns a manual's file name into candidate paths, probes them in order and passes the first
 * regular file to the caller's `open` function. Both ways of failing, no file found and a viewer
 * that gives up later, end in the same message box.
 */
#include "app/UserManuals.h"

#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/StringTable.h"
#include "platform/TextFormat.h"

#include <unistd.h>

namespace manuals {

namespace {

constexpr uint32_t kProgramManual = 1999;
constexpr uint32_t kCannotOpen = 2157;
constexpr uint32_t kFileOpenError = 2500;

const platform::StringEntry kEnglish[] = {
    {kProgramManual, "Curvidor - User Manual.pdf"},
    {kCannotOpen, "File \"%s\" could not be opened for reading."},
    {kFileOpenError, "File open error"},
};

void RegisterStrings()
{
    // The static's initializer runs once, at the first call; the comma expression only supplies a
    // value to store. Callers run this before loadString so that the texts are there.
    static const bool registered = (platform::addBuiltInStrings(kEnglish), true);
    (void)registered;
}

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

void TellNotOpened(const std::string& name, void* owner)
{
    RegisterStrings();
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = platform::formatText(platform::loadString(kCannotOpen), {name});
    request.caption = platform::loadString(kFileOpenError);
    request.type = platform::mb::Ok | platform::mb::IconStop;
    platform::showProgramMessageBox(std::move(request));
}

// Opening is only a probe: the descriptor is closed at once and the viewer gets the path.
bool IsRegularFile(const std::string& path)
{
    const int descriptor = platform::OpenRegularFile(path);
    if (descriptor < 0)
        return false;
    ::close(descriptor);
    return true;
}

} // namespace

std::vector<std::string> ManualPlaces(const std::string& programFolder, const std::string& languageCode,
                                      const std::string& fileName)
{
    if (!IsPlainFileName(fileName))
        return {};
    std::vector<std::string> places;
    // With code "DE" and name "a.pdf" this gives Documentation/DE/a.pdf, then
    // Documentation/EN/a.pdf; with "EN" the second equals the first and is dropped. An empty code
    // is skipped, leaving EN alone.
    for (const std::string& code : {languageCode, std::string("EN")}) {
        if (!IsPlainFileName(code))
            continue;
        // No separator is put after `programFolder`, so it must end with '/'.
        std::string place = programFolder + "Documentation/" + code + "/" + fileName;
        if (places.empty() || places.front() != place)
            places.push_back(std::move(place));
    }
    return places;
}

bool OpenManual(const std::string& programFolder, const std::string& languageCode, const std::string& fileName,
                const OpenFile& open, const Owner& owner)
{
    for (const std::string& place : ManualPlaces(programFolder, languageCode, fileName)) {
        if (IsRegularFile(place)) {
            // The callback captures copies because it may run after this function has returned.
            open(place, [place, owner] { TellNotOpened(place, owner ? owner() : nullptr); });
            return true;
        }
    }
    TellNotOpened(fileName, owner ? owner() : nullptr);
    return false;
}

std::string ProgramManualName()
{
    RegisterStrings();
    return platform::loadString(kProgramManual);
}

} // namespace manuals
