#include "tools/walk/widgetmap/InputCount.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

// The X input extension's press events (XI_KeyPress, XI_ButtonPress), which
// Qt asks for in place of the core pointer events where the server has it.
constexpr uint16_t kInputKeyPress = 2;
constexpr uint16_t kInputButtonPress = 4;

// The generic event of an extension: its opcode, and the extension's own
// event type after the length.
struct GenericEvent {
    uint8_t responseType;
    uint8_t extension;
    uint16_t sequence;
    uint32_t length;
    uint16_t eventType;
};

uint8_t InputExtensionOpcode()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return 0;
    constexpr char kName[] = "XInputExtension";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

} // namespace

InputCount::InputCount()
    : m_inputExtension(InputExtensionOpcode())
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

InputCount::~InputCount()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool InputCount::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_KEY_PRESS || type == XCB_BUTTON_PRESS) {
        ++m_taken;
    } else if (type == XCB_GE_GENERIC && m_inputExtension != 0) {
        GenericEvent generic;
        std::memcpy(&generic, message, sizeof generic);
        if (generic.extension == m_inputExtension &&
            (generic.eventType == kInputKeyPress || generic.eventType == kInputButtonPress))
            ++m_taken;
    }
    return false;
}
