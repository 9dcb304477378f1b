// The application's own questions and file dialogs take their texts by
// identifier, so that a language table replaces them.
#include "app/DocumentTemplates.h"
#include "app/LibraryApprovalDialog.h"
#include "app/ModelCommands.h"
#include "app/ParameterEditorCommands.h"
#include "core/AppSettings.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "core/WindowState.h"
#include "core/testing/TemporaryFolder.h"
#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/DocView.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/PlaceholderView.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Marked(const std::string& text)
{
    return text.rfind(MarkedLanguage::kMark, 0) == 0;
}

TEST(AppTextsByIdentifier, FileDialogsAndTheLibraryQuestionTakeTheirTextsByIdentifier)
{
    testApplication();
    UserArrays arrays;
    ModelHost host(arrays);
    CModelCommands models(host, arrays);
    TemporaryFolder folder;
    const std::string library = folder.path() + "libOutside.so";
    std::ofstream(library) << "code";
    // Each text as the program shows it: the file dialogs' captions and
    // filters, and the question about a library outside the program folder
    // (answered No, so nothing is approved).
    const std::function<std::vector<std::string>()> shown[] = {
        [] {
            const FileChoice choice = EditorFileChoice("", false, "/opt/curvidor");
            return std::vector<std::string>{choice.title, choice.filter};
        },
        [] { return std::vector<std::string>{EditorFileChoice("/opt/x/Editor", true, "/opt/curvidor").title}; },
        [&models] {
            const FileChoice choice = models.CurrentModelFileChoice();
            return std::vector<std::string>{choice.title, choice.filter};
        },
        [&library] {
            ScriptedMessageBoxes boxes(platform::answer::No);
            ApproveLibraries({library}, nullptr);
            return boxes.shown.empty() ? std::vector<std::string>{} : std::vector<std::string>{boxes.shown[0].text};
        },
    };
    // The built-in texts register as the program first shows them.
    for (const auto& show : shown)
        show();
    MarkedLanguage marked;
    for (size_t i = 0; i < std::size(shown); ++i) {
        const std::vector<std::string> texts = shown[i]();
        ASSERT_FALSE(texts.empty()) << i;
        for (const std::string& text : texts)
            EXPECT_TRUE(Marked(text)) << i << ": " << text;
    }
}

TEST(AppTextsByIdentifier, AnUntitledGraphTakesTheBaseOfItsTitleByIdentifier)
{
    testApplication();
    RegisterDocumentTemplateTexts();
    MarkedLanguage marked;
    WindowState windows;
    AppSettings settings;
    frame::CInformationWindow information(windows, settings);
    frame::CDocManager documents;
    const auto placeholder = [](int id, frame::ChildKind kind) {
        return std::make_unique<frame::CDocTemplate>(
            id, kind, "", [] { return std::make_unique<frame::CPlaceholderDoc>(); },
            [kind](frame::CDocument& document) -> frame::CView* {
                return new frame::CPlaceholderView(document, kind);
            });
    };
    AddCurvidorDocumentTemplates(documents, GraphWindowMakers{}, information,
                                 placeholder(kDataTableTemplateId, frame::ChildKind::DataTable),
                                 placeholder(kProgramTemplateId, frame::ChildKind::ProgramEditor),
                                 placeholder(kArrayTemplateId, frame::ChildKind::Array));
    EXPECT_TRUE(Marked(documents.FindTemplate(kGraphTemplateId)->GetDocumentName()));
}

} // namespace
