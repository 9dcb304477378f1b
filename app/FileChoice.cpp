/*
 * Asks the user for one existing file in a modal dialog, and resolves paths to their canonical
 * form.
 */
#include "app/FileChoice.h"

#include <QFileDialog>
#include <QFileInfo>

std::optional<std::string> BrowseForExistingFile(const FileChoice& choice, QWidget* owner)
{
    QFileDialog dialog(owner, QString::fromStdString(choice.title));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QString::fromStdString(choice.filter));
    dialog.setOption(QFileDialog::ReadOnly, true);
    if (!choice.initialPath.empty()) {
        const QFileInfo initial(QString::fromStdString(choice.initialPath));
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    } else if (!choice.initialFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(choice.initialFolder));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
}

std::string CanonicalPath(const std::string& path)
{
    // Qt gives an empty canonical path for a file that does not exist; the path then comes back
    // unchanged.
    const QString canonical = QFileInfo(QString::fromStdString(path)).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical.toStdString();
}
