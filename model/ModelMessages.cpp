/*
 * Passes a message to the host's callback or the platform box and returns the answer.
 */
#include "model/ModelMessages.h"

#include "platform/MessageBox.h"

namespace drift {

int ShowModelMessage(const HOSTSERVICES& services, const std::string& text, const std::string& caption, uint32_t type)
{
    // The callback receives an empty caption as a null pointer.
    if (services.pfnMessageBox)
        return services.pfnMessageBox(services.hMainWnd, text.c_str(), caption.empty() ? nullptr : caption.c_str(),
                                      type);
    return platform::showMessageBox({services.hMainWnd, text, caption, type, false});
}

} // namespace drift
