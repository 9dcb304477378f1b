#pragma once
// Where the file dialogs that save, export and import open: in the project's
// folder, else in the folder the user chose last for that kind of file, else
// in the home folder, and never in a folder the user cannot write (such as
// the program folder of an installed program). When none of these can be
// written, the system's temporary folder is the last resort.
#include <array>
#include <functional>
#include <string>

enum class FileKind {
    Project,   // project files (.kpf)
    ModelData, // model data text files, exported and imported
    CurveData, // curve data text files, exported and imported as free curves
    ArrayData, // number files imported into arrays
};

class FileDialogFolders {
public:
    // Whether files can be made in a folder.
    using FolderCheck = std::function<bool(const std::string& folder)>;
    // The user's home folder and the temporary folder, asked at each use.
    using FolderSource = std::function<std::string()>;

    // The real file system, $HOME (else the user's entry) and the system's
    // temporary folder.
    FileDialogFolders();
    FileDialogFolders(FolderCheck writable, FolderSource home, FolderSource temporary);

    // The folder a dialog for files of `kind` opens in; `projectPath` is the
    // project's file, empty for a project never saved.
    std::string StartFolder(FileKind kind, const std::string& projectPath) const;

    // The user chose the file `path`, or the folder `folder`, in a dialog
    // for files of `kind`: the next dialog of that kind starts there.
    void RememberFile(FileKind kind, const std::string& path);
    void RememberFolder(FileKind kind, const std::string& folder);

private:
    static constexpr size_t kKinds = 4;

    FolderCheck m_writable;
    FolderSource m_home;
    FolderSource m_temporary;
    std::array<std::string, kKinds> m_lastFolders;
};
