/*
 * Turns a FileChoice into a configured QFileDialog and gives back the picked path as a
 * std::string. The three browse functions differ in mode, options and starting point, and each
 * ends in Run, which shows the dialog modally and reads the selection. The two helpers at the end
 * stand apart from the dialogs: one converts a filter string for use in `filter`, the other
 * normalises a path.
 */
#include "frame/ui/FileChoice.h"

#include <QFileDialog>
#include <QFileInfo>

namespace {

// The first path chosen in `dialog`, nothing when it was cancelled.
std::optional<std::string> Run(QFileDialog& dialog)
{
    // exec blocks until the dialog closes; the empty check guards the front() below.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

} // namespace

std::optional<std::string> BrowseForExistingFile(const FileChoice& choice, QWidget* owner)
{
    QFileDialog dialog(owner, QString::fromStdString(choice.title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromStdString(choice.filter));
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultSuffix));
    dialog.setOption(QFileDialog::ReadOnly, true);
    // A starting file outranks the starting folder: "/a/b.kpf" opens "/a" with "b.kpf" selected,
    // and initialFolder is not looked at.
    if (!choice.initialPath.empty()) {
        const QFileInfo initial(QString::fromStdString(choice.initialPath));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    } else if (!choice.initialFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(choice.initialFolder));
    }
    return Run(dialog);
}

std::optional<std::string> BrowseForSaveFile(const FileChoice& choice, QWidget* owner)
{
    QFileDialog dialog(owner, QString::fromStdString(choice.title));
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QString::fromStdString(choice.filter));
    dialog.setDefaultSuffix(QString::fromStdString(choice.defaultSuffix));
    if (!choice.initialFolder.empty())
        dialog.setDirectory(QString::fromStdString(choice.initialFolder));
    // The folder is set first, so that a bare name in initialPath is selected inside it.
    if (!choice.initialPath.empty())
        dialog.selectFile(QString::fromStdString(choice.initialPath));
    return Run(dialog);
}

std::optional<std::string> BrowseForFolder(const FileChoice& choice, QWidget* owner)
{
    QFileDialog dialog(owner, QString::fromStdString(choice.title), QString::fromStdString(choice.initialFolder));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, false);
    return Run(dialog);
}

std::string QtNameFilter(const std::string& barFilter)
{
    // Descriptions and patterns alternate; the descriptions name their patterns.
    const QStringList fields = QString::fromStdString(barFilter).split(QLatin1Char('|'));
    QStringList descriptions;
    // Example: "Text (*.a)|*.a||" splits into "Text (*.a)", "*.a", "" and "". The empty pair from
    // the closing bars is skipped, which leaves "Text (*.a)". A last description without a pattern
    // field is dropped.
    for (int i = 0; i + 1 < fields.size(); i += 2)
        if (!fields[i].isEmpty())
            descriptions << fields[i];
    return descriptions.join(QStringLiteral(";;")).toStdString();
}

std::string CanonicalPath(const std::string& path)
{
    // Qt resolves links and ".." here and returns an empty string when the file does not exist.
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical.toStdString();
}
