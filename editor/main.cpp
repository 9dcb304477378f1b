// DriftOptions: the model's parameter editor, started by Curvidor.
#include <QApplication>

#include <clocale>
#include <cstdio>
#include <unistd.h>

#include "blocks/EditorIdentity.h"
#include "editor/EditorStart.h"
#include "editor/ui/EditorLanguage.h"
#include "editor/ui/ParmsWindow.h"
#include "frame/ui/QtMessageBox.h"

// The program's identity, read by Curvidor from the file (never run for it).
[[gnu::used, gnu::section(".editor_identity")]] constexpr std::array<char, editor::kIdentityCapacity> kIdentity =
    editor::IdentityText();

namespace {

// Every end of the editor is immediate: it owns no files and no settings.
void EndProcess(int code)
{
    std::fflush(nullptr);
    _exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    editor::UseEditorTexts();
    frame::InstallQtMessageBox();

    const std::optional<int> descriptor = editor::AcceptStartChannel({argv, static_cast<size_t>(argc)});
    if (!descriptor)
        return 1;
    CParmsWindow window(*descriptor, QCoreApplication::applicationFilePath().toStdString(), EndProcess);
    if (!window.AnnounceToMainWindow())
        EndProcess(1);
    return application.exec();
}
