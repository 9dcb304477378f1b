/*
 * Decides whether a project's libraries may load. LibrariesMayLoad sets aside those inside the
 * program's folder and either asks about the rest through ApproveLibraries or checks them against
 * stored approvals. Both paths use LibraryApprovals over a store that reads and writes the user's
 * settings file. The answer covers the whole list: one library without approval refuses them all.
 */
#include "app/LibraryApprovalDialog.h"

#include "frame/MessageBoxes.h"
#include "frame/ui/DialogTexts.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"

#include <QSettings>

namespace {

// The question about libraries outside the program's folder: its text
// before the list of paths and after it.
constexpr uint32_t kApprovalQuestionId = 4132;
constexpr uint32_t kBeforePaths = 1;
constexpr uint32_t kAfterPaths = 2;

const platform::StringEntry kApprovalTexts[] = {
    {kBeforePaths, "This project loads libraries from outside the program's folder:\n"},
    {kAfterPaths, "\n\nA library runs with your rights. Load these libraries?"},
};

const frame::DialogTexts ApprovalText(kApprovalQuestionId, kApprovalTexts);

// Each call makes a fresh QSettings; its destructor writes unsaved changes, so an approval is
// stored by the end of the statement that sets it.
QSettings UserSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Curvidor"),
                     QStringLiteral("Curvidor"));
}

// Paths may hold any character; the key keeps them readable and unique.
QString KeyOf(const std::string& path)
{
    // Encoding also turns "/" into "%2F", so QSettings does not split the path into groups:
    // "/opt/a.so" becomes "%2Fopt%2Fa.so".
    return QStringLiteral("Approved libraries/") +
        QString::fromLatin1(QByteArray::fromStdString(path).toPercentEncoding());
}

} // namespace

std::string SettingsApprovalStore::approvedIdentity(const std::string& canonicalPath) const
{
    return UserSettings().value(KeyOf(canonicalPath)).toString().toStdString();
}

void SettingsApprovalStore::setApprovedIdentity(const std::string& canonicalPath, const std::string& identity)
{
    UserSettings().setValue(KeyOf(canonicalPath), QString::fromStdString(identity));
}

bool ApproveLibraries(const std::vector<std::string>& canonicalPaths, QWidget* owner)
{
    SettingsApprovalStore store;
    LibraryApprovals approvals(store);
    const std::vector<std::string> unapproved = approvals.Unapproved(canonicalPaths);
    if (unapproved.empty())
        return true;
    std::string text = ApprovalText(kBeforePaths).toStdString();
    for (const std::string& path : unapproved)
        text += "\n" + path;
    text += ApprovalText(kAfterPaths).toStdString();
    // The second button, No, is the default, so pressing Enter without reading does not approve.
    const int answer =
        frame::ShowMessageBox(platform::languageStrings().get(), owner, text, nullptr,
                              platform::mb::YesNo | platform::mb::IconExclamation | platform::mb::DefaultButton2);
    if (answer != platform::answer::Yes)
        return false;
    // Reached only after Yes; any other answer stores nothing, and the same paths are asked about
    // next time.
    approvals.Approve(unapproved);
    return true;
}

bool LibrariesMayLoad(const std::vector<std::string>& canonicalPaths, const std::string& programFolder, bool ask,
                      QWidget* owner)
{
    std::vector<std::string> outside;
    for (const std::string& path : canonicalPaths)
        if (!InsideFolder(path, programFolder))
            outside.push_back(path);
    if (outside.empty())
        return true;
    if (ask)
        return ApproveLibraries(outside, owner);
    // Without `ask` nothing is shown or stored, and a single unapproved path gives false.
    SettingsApprovalStore store;
    return LibraryApprovals(store).Unapproved(outside).empty();
}
