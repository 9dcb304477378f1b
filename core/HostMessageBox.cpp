/*
 * Builds a message box request from the plug-in's plain pointers, replaces null strings by empty
 * ones and returns the box's answer.
 */
#include "core/HostMessageBox.h"

#include "platform/MessageBox.h"

extern "C" int32_t HostMessageBox(void* owner, const char* text, const char* caption, uint32_t style)
{
    platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text ? text : "";
    request.caption = caption ? caption : "";
    request.type = style;
    request.relabelButtons = true;
    return platform::showMessageBox(std::move(request));
}
