#pragma once
// The application's side of the user arrays: the document template of the
// array windows, the "Arrays..." command with its dialog, the "Array
// properties" and "Array view options" dialogs of a window, and what the
// arrays' operations need of the windows and the user
// (program::ArrayServices).
#include "core/ViewRecords.h"
#include "frame/OptionsGraphs.h"
#include "frame/ui/FileChoice.h"
#include "program/ArrayOperations.h"
#include "program/ui/ArrayWindowHost.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AppSettings;
class CArrayView;
class CProgramDoc;
class ProgramWindows;
class QWidget;

namespace frame {
class CDocTemplate;
class CDocument;
class ProgramDocumentPort;
} // namespace frame

class CNewArrayDialog;
class ProjectState;

// What the array windows take of the application.
struct ArrayWindowParts {
    AppSettings& settings;
    // The program windows: the formulas' code, the graphs, the curve
    // updates and the main frame.
    ProgramWindows& programs;
    // The project, whose folder and dialog folders tell where the array
    // import starts.
    ProjectState& project;
};

class ArrayWindows : public program::ArrayServices, public frame::OptionsArrayWindows, public ArrayWindowHost {
public:
    explicit ArrayWindows(ArrayWindowParts parts);
    ~ArrayWindows() override;

    // The array windows' document template.
    std::unique_ptr<frame::CDocTemplate> MakeTemplate(int resourceId);
    // How the windows reach the application's ActivateArrayWindow, which
    // finds, restores and makes every array window.
    void SetActivateArrayWindow(std::function<frame::CDocument*(int array)> activate)
    {
        m_activate = std::move(activate);
    }

    // The operations over the store, with these windows as their services.
    program::ArrayOperations operations() override;
    const AppSettings& settings() const override { return m_parts.settings; }

    // Command 32825 "Arrays...": the Arrays dialog, in the context of the
    // program document `document` (or none).
    void OnArrays(frame::ProgramDocumentPort* document);
    // The window of array a, brought to the front or made.
    void OpenWindow(int a);
    // "Array properties" for array a, owned by `owner`.
    void RunProperties(int a, QWidget* owner) override;
    // "Array properties" for the new array `record`, inserted at `insertAt`
    // by its first Apply.
    void RunNewArray(const formula::ARRAYDATA& record, int insertAt, QWidget* owner);
    // The file dialog of "Import from a file..." (tests answer in its place);
    // empty: the dialog's own.
    FileChooser m_chooseImportFile;

    CArrayView* windowOf(int a) const;
    // The questions and notices belong to `owner` while a dialog runs.
    void setOwner(QWidget* owner) { m_owner = owner; }
    // The program context of initialisers while the Arrays dialog runs.
    void setContext(CProgramDoc* document) { m_context = document; }

    // ArrayServices.
    void CloseWindow(int a) override;
    void WindowsRenumbered(const std::function<int(int position)>& newPosition) override;
    void RefreshWindow(int a, bool shapeChanged) override;
    const ARRAYVIEWDATA* WindowView(int a) const override;
    program::InitializerContext initializerContext() override;
    int storedTimes() const override;
    void Message(const std::string& text, bool error) override;
    bool Ask(const std::string& question) override;
    int AskOverwrite(const std::string& name) override;
    bool ShowConflicts(const std::string& title, const std::vector<program::IdentifierConflict>& conflicts,
                       bool ask) override;
    bool SetClipboardBlock(std::vector<uint8_t> block) override;
    std::optional<std::vector<uint8_t>> ClipboardBlock() override;

    // OptionsArrayWindows.
    void SetRecalculation(int16_t recalculate) override;
    void Redraw() override;

    // ArrayWindowHost.
    void WindowMade(CArrayView& view) override;
    void WindowGone(CArrayView& view) override;
    void Initialize(int a, QWidget* owner) override;
    bool anyCurveWaiting() const override;

private:
    // Runs "Array properties", its import starting where array data dialogs
    // start (the project's folder, else the folder of the last import).
    void RunPropertiesDialog(CNewArrayDialog& dialog);

    ArrayWindowParts m_parts;
    std::function<frame::CDocument*(int)> m_activate;
    std::vector<CArrayView*> m_views;
    QPointer<QWidget> m_owner;
    CProgramDoc* m_context = nullptr;
};
