/*
 * Turns a call for a message box into a platform::MessageBoxRequest and returns the answer. The
 * entry points all end in showBox and differ in whether the buttons are relabelled.
 * DoAppMessageBox first settles the icon, then ShowMessageBox picks the plain or relabelled form
 * by whether hResources is null.
 */
#include "frame/MessageBoxes.h"

#include "frame/FrameStrings.h"
#include "platform/MessageBox.h"

namespace frame {

namespace {

int showBox(void* owner, const std::string& text, const char* caption, unsigned type, bool relabel)
{
    RegisterFrameStrings();
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    // Assigning a null pointer to a std::string is undefined, so null becomes an empty caption
    // here.
    request.caption = caption ? caption : "";
    request.type = type;
    request.relabelButtons = relabel;
    return platform::showMessageBox(std::move(request));
}

} // namespace

int ShowAppMessageBox(void* owner, const std::string& text, const char* caption, unsigned type)
{
    return showBox(owner, text, caption, type, false);
}

int ShowLocalizedMessageBox(void* owner, const std::string& text, const char* caption, unsigned type)
{
    return showBox(owner, text, caption, type, true);
}

int ShowMessageBox(const platform::StringTable* hResources, void* owner, const std::string& text, const char* caption,
                   unsigned type, const std::function<void()>& before)
{
    // An empty std::function throws when called, and `before` is empty by default.
    if (before)
        before();
    if (hResources)
        return ShowLocalizedMessageBox(owner, text, caption, type);
    return ShowAppMessageBox(owner, text, caption, type);
}

unsigned WithDefaultMessageBoxIcon(unsigned type)
{
    // An icon the caller chose is kept, so applying the rule twice changes nothing.
    if (type & platform::mb::IconMask)
        return type;
    switch (type & platform::mb::ButtonMask) {
    case platform::mb::Ok:
    case platform::mb::OkCancel:
    case platform::mb::YesNoCancel:
    case platform::mb::YesNo: return type | platform::mb::IconExclamation;
    default: return type;
    }
}

int DoAppMessageBox(const platform::StringTable* hResources, void* owner, const std::string& prompt, unsigned type)
{
    return ShowMessageBox(hResources, owner, prompt, nullptr, WithDefaultMessageBoxIcon(type));
}

} // namespace frame
