/*
 * Chooses which string tables the editor's texts come from. UseEditorTexts sets up the built-in
 * English and LoadEditorLanguage lays a loaded table over it. The loader's title and messages are
 * themselves read through platform::loadString, so the built-in texts have to be in place before a
 * language is loaded.
 */
#include "editor/ui/EditorLanguage.h"

#include <memory>

#include "editor/EditorStrings.h"
#include "frame/FrameStrings.h"
#include "platform/LanguageTable.h"
#include "platform/MessageBox.h"
#include "platform/NoCase.h"
#include "platform/StringTable.h"

namespace editor {

namespace {

platform::LanguageLoadMessages LoadMessages()
{
    auto pair = [](uint32_t caption, uint32_t text) {
        return platform::LanguageLoadMessage{platform::loadString(caption), platform::loadString(text)};
    };
    // The pairs are matched by position, so their order has to follow the members of
    // LanguageLoadMessages.
    return {pair(ids::ResourceIncorrectCaption, ids::ResourceIncorrectText),
            pair(ids::ResourceOtherLanguageCaption, ids::ResourceOtherLanguageText),
            pair(ids::ResourceNotLoadedCaption, ids::ResourceNotLoadedText),
            pair(ids::ResourceNotFoundCaption, ids::ResourceNotFoundText)};
}

} // namespace

void UseEditorTexts()
{
    frame::RegisterFrameStrings();
    PutEditorStringsOnTop();
    // Comes last because the title is looked up in the strings registered just above.
    platform::setApplicationTitle(platform::loadString(ids::ApplicationName));
}

std::string LoadEditorLanguage(const std::string& code, const std::string& programPath)
{
    // Case is ignored and the code goes back as given: "en" returns "en", not "EN".
    if (platform::EqualNoCase(code, "EN"))
        return code;
    const platform::LanguageLoadMessages messages = LoadMessages();
    std::string languageName;
    int32_t result = 0;
    const std::string title = platform::loadString(ids::ApplicationName);
    platform::LanguageResources table = platform::LoadLanguageResourceLibrary(
        code, std::string(), programPath, title.c_str(), languageName, result, &messages);
    if (!table)
        return "EN";
    // The shared message boxes label their buttons with the frame's texts.
    auto texts = std::make_shared<platform::StringTable>(*table);
    const std::pair<uint32_t, uint32_t> buttons[] = {{ids::ButtonYes, frame::ids::ButtonYes},
                                                     {ids::ButtonNo, frame::ids::ButtonNo},
                                                     {ids::ButtonOk, frame::ids::ButtonOk},
                                                     {ids::ButtonCancel, frame::ids::ButtonCancel}};
    // A button text the table lacks is skipped, so no empty label is set for it.
    for (auto [own, shared] : buttons)
        if (const std::string* text = table->find(own))
            texts->set(shared, *text);
    platform::setLanguageStrings(std::move(texts));
    return code;
}

} // namespace editor
