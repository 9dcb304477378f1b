#pragma once
#include <functional>
#include <optional>
#include <string>

class QWidget;

// What a dialog for choosing a file or folder offers: its title, its name
// filter, and the file it starts at (empty: none), or else the folder it
// opens in; a file name typed without an extension takes the default suffix.
struct FileChoice {
    std::string title;
    std::string filter;
    std::string initialPath;
    std::string initialFolder;
    std::string defaultSuffix = "kpf";
};

// Shows the dialog; the chosen path, or nothing when cancelled. Commands hold
// one of these so that tests answer in the dialog's place.
using FileChooser = std::function<std::optional<std::string>(const FileChoice& choice, QWidget* owner)>;

// The file dialog itself, read-only and for existing files only; a name
// typed without an extension takes `defaultSuffix`.
std::optional<std::string> BrowseForExistingFile(const FileChoice& choice, QWidget* owner);

// The dialog for a file to write: an existing one is confirmed before it is
// replaced; a name without an extension takes the filter's first.
std::optional<std::string> BrowseForSaveFile(const FileChoice& choice, QWidget* owner);

// The dialog for a folder, which shows the files in it too; a chosen file
// stands for its folder.
std::optional<std::string> BrowseForFolder(const FileChoice& choice, QWidget* owner);

// A filter of the program's form "Text (*.a)|*.a|All (*.*)|*.*||" as the Qt
// dialogs take it.
std::string QtNameFilter(const std::string& barFilter);

// The canonical absolute path of an existing file, else the path as given
// (whoever opens it then reports it).
std::string CanonicalPath(const std::string& path);
