// Every text the frame's windows and dialogs show comes by identifier, so
// that a language table replaces it: under the marked language nothing they
// show is left unmarked.
#include "core/AppSettings.h"
#include "core/FormulaData.h"
#include "core/ModelHost.h"
#include "core/WindowState.h"
#include "frame/CommandIds.h"
#include "frame/FrameStrings.h"
#include "frame/MenuLayout.h"
#include "frame/TimeLimitsStrings.h"
#include "frame/testing/FakeOptionsWindows.h"
#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"
#include "frame/ui/AboutDlg.h"
#include "frame/ui/BreakCalcDlg.h"
#include "frame/ui/DocView.h"
#include "frame/ui/FindReplaceDialog.h"
#include "frame/ui/HideThresholdBox.h"
#include "frame/ui/InformationOptionsDlg.h"
#include "frame/ui/InformationWindow.h"
#include "frame/ui/LogDoc.h"
#include "frame/ui/LogFrame.h"
#include "frame/ui/MainFrame.h"
#include "frame/ui/NameConflictDialog.h"
#include "frame/ui/OptionsSheet.h"
#include "frame/ui/PlaceholderView.h"
#include "frame/ui/PrecisionDialog.h"
#include "frame/ui/SliderDialogs.h"
#include "frame/ui/TimingDialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace frame;

namespace {

// The frame after each kind of child window has been active once, with every
// popup of each menu bar rewritten as it is before it shows. The popups stay
// the frame's children, so the frame shows them all.
class FrameWithEveryMenuBar {
public:
    // Builds the frame with a template for each child kind and rewrites the popups while no child
    // is open. Then it opens one document of each kind, rewrites the popups again and closes the
    // child, so each round sees the menu bar with a single child window present.
    FrameWithEveryMenuBar()
    {
        const struct {
            int id;
            ChildKind kind;
        } templates[] = {{129, ChildKind::Graph},
                         {170, ChildKind::Information},
                         {230, ChildKind::DataTable},
                         {172, ChildKind::ProgramEditor},
                         {174, ChildKind::Array}};
        for (const auto& t : templates) {
            // The view factory is stored with its template in m_documents and outlives this
            // constructor, so it captures a copy of the kind and not the reference into the local
            // table.
            const ChildKind kind = t.kind;
            m_documents.AddDocTemplate(std::make_unique<CDocTemplate>(
                t.id, kind, "", [] { return std::make_unique<CPlaceholderDoc>(); },
                [kind](CDocument& document) -> CView* { return new CPlaceholderView(document, kind); }));
        }
        MainFrameHooks hooks;
        hooks.canDeleteModelData = [] { return true; };
        hooks.codeChangesWaiting = [] { return true; };
        hooks.curvesWaitForUpdate = [] { return true; };
        m_frame = std::make_unique<CMainFrame>(m_documents, &m_application, hooks);
        m_frame->Create();
        m_frame->show();
        // This call covers the menu bar of the frame without a child; the loop below covers the
        // others.
        ShowEveryPopup();
        for (const auto& t : templates) {
            // The template is found by the id it was added with above, so both loops must run over
            // the same table.
            m_documents.FindTemplate(t.id)->OpenNewDocument(m_frame->mdiArea());
            ShowEveryPopup();
            // Closing may leave the deletion of a window to a posted DeferredDelete event.
            // processEvents() does not deliver such events while no event loop is running, so they
            // are sent by hand before the next document opens.
            m_frame->mdiArea().closeAllSubWindows();
            // The child windows go, with the system menus Qt gives them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The frame was given m_documents and m_application, so it must go before them. The order of
    // the members has the same effect as long as m_frame is declared last.
    ~FrameWithEveryMenuBar() { m_frame.reset(); }

    // The reference is good for as long as this object lives, so a caller must collect the texts
    // before the object goes out of scope.
    const QWidget& window() const { return *m_frame; }

private:
    // Emits aboutToShow for the popups of the current menu bar, which runs the code that rewrites
    // a popup without opening it on the screen.
    void ShowEveryPopup()
    {
        // Events left from showing the frame or opening a child are handled first, so that the
        // menu bar read below is the one in place after them.
        QApplication::processEvents();
        for (QAction* entry : m_frame->menuBar()->actions()) {
            // The window list names the child windows, which are not the
            // frame's texts.
            if (entry->menu() && !entry->menu()->actions().contains(m_frame->action(cmd::WindowCascade)))
                emit entry->menu()->aboutToShow();
        }
    }

    CDocManager m_documents;
    CCmdTarget m_application;
    std::unique_ptr<CMainFrame> m_frame;
};

// The dialog needs a target to be built, but the test just reads its texts, so this one finds and
// replaces nothing.
class NoFindTarget : public FindTarget {
public:
    bool FindNext(const FindOptions&) override { return false; }
    bool Replace(const FindOptions&, const QString&) override { return false; }
    int ReplaceAll(const FindOptions&, const QString&) override { return 0; }
};

QStringList OptionsSheetTexts(bool withGraph)
{
    AppSettings settings;
    // One entry stands for an open graph and an empty list for none, so the sheet can be read in
    // both forms.
    FakeOptionsWindows windows(withGraph ? std::vector<bool>{true} : std::vector<bool>{});
    COptionsSheet sheet(settings, windows);
    return UnmarkedTexts(sheet);
}

QStringList FindDialogTexts(bool replace)
{
    // The dialog is built on the target, so the target is declared first and destroyed last.
    NoFindTarget target;
    CFindReplaceDialog dialog(nullptr, target, replace);
    return UnmarkedTexts(dialog);
}

// The information window, open in a frame.
QStringList InformationWindowTexts()
{
    WindowState windows;
    AppSettings settings;
    CInformationWindow information(windows, settings);
    CDocManager documents;
    // The template must be registered and the frame handed over before the window can be opened
    // below, since its child window is created from the one inside the other.
    documents.AddDocTemplate(information.MakeTemplate(170));
    auto frame = std::make_unique<CMainFrame>(documents, nullptr, MainFrameHooks{});
    frame->Create();
    frame->show();
    information.SetMainFrame(frame.get());
    information.OnOpenInformationWindow();
    CLogFrame* window = information.frame();
    // A missing window gives a text of its own. An empty list would count as success in the test
    // that reads the result.
    if (!window)
        return {"no window"};
    // The system menu of a child window is Qt's, in Qt's own language.
    window->setSystemMenu(nullptr);
    // The texts are collected while the frame still holds the window; after the reset below, the
    // pointer must not be used.
    const QStringList texts = UnmarkedTexts(*window);
    frame.reset();
    return texts;
}

// Stands in for a running calculation: it offers no fields to edit, and each tick returns true.
class NoProgress : public formula::BreakCalcProgress {
public:
    formula::BreakCalcFields openFields() override { return {}; }
    bool tick(formula::BreakCalcFields&) override { return true; }
};

// A window of the frame, with the function that registers the texts it
// takes, built under the marked language.
struct WindowCase {
    const char* name;
    std::function<void()> registerStrings;
    // Builds the window and returns those of its texts that lack the mark, so an empty list means
    // success.
    std::function<QStringList()> unmarkedTexts;
};

// Each case registers its strings, switches to the marked language, and only then builds its
// window, because a text loaded earlier would come without the mark. One table serves all windows;
// a new window needs just another entry.
TEST(TextsByIdentifier, EveryWindowOfTheFrameTakesItsTextsByIdentifier)
{
    testApplication();
    const WindowCase cases[] = {
        {"main frame with every menu bar", [] { CMainFrame::RegisterStrings(); },
         [] {
             FrameWithEveryMenuBar frame;
             return UnmarkedTexts(frame.window());
         }},
        {"information window",
         [] {
             // The window is shown inside the main frame, so the strings of both are registered.
             CMainFrame::RegisterStrings();
             CLogDoc::RegisterStrings();
         },
         InformationWindowTexts},
        {"options sheet with a graph", [] { COptionsSheet::RegisterStrings(); },
         [] { return OptionsSheetTexts(true); }},
        {"options sheet without a graph", [] { COptionsSheet::RegisterStrings(); },
         [] { return OptionsSheetTexts(false); }},
        {"find dialog", [] { CFindReplaceDialog::RegisterStrings(); }, [] { return FindDialogTexts(false); }},
        {"replace dialog", [] { CFindReplaceDialog::RegisterStrings(); }, [] { return FindDialogTexts(true); }},
        {"precision dialog",
         [] {
             // The dialog takes texts from two sets of strings, and both have to be registered.
             RegisterFrameStrings();
             RegisterTimeLimitsStrings();
         },
         [] {
             // One flag is clear and the other set, one for each of the two names, so both states
             // are present in the dialog.
             std::vector<int32_t> flags{0, 1};
             CPrecisionDialog dialog({"A", "B"}, flags, std::nullopt);
             return UnmarkedTexts(dialog);
         }},
        {"about box", [] { RegisterFrameStrings(); },
         [] {
             AboutInfo info;
             // AboutHeadline puts the name at the start of the headline, so it is loaded by
             // identifier like the other texts.
             info.applicationName = platform::loadString(ids::ApplicationName);
             CAboutDlg dialog(info);
             return UnmarkedTexts(dialog);
         }},
        {"name conflicts asked about", [] { CNameConflictDialog::RegisterStrings(); },
         [] {
             // The caller supplies the button's text here, so it comes from the string table too;
             // the next case leaves that argument and the last one to their defaults.
             CNameConflictDialog dialog({3, 1}, {"Alpha", "beta"}, platform::loadString(ids::ButtonOk), true);
             return UnmarkedTexts(dialog);
         }},
        {"name conflicts with built-in names", [] { CNameConflictDialog::RegisterStrings(); },
         [] {
             CNameConflictDialog dialog({0, 2}, {"T", "Sum"});
             return UnmarkedTexts(dialog);
         }},
        {"time limits and amount of data", [] { CTimingDialog::RegisterStrings(); },
         [] {
             UserArrays arrays;
             ModelHost host(arrays);
             CTimingDialog dialog(host, arrays, "%-.14g", TimeLimitsEnvironment{});
             return UnmarkedTexts(dialog);
         }},
        {"slider limits", [] { CSliderRangeDialog::RegisterStrings(); },
         [] {
             CSliderRangeDialog dialog(GraphTimeState{}, true, "%-.14g", nullptr);
             return UnmarkedTexts(dialog);
         }},
        {"slider animation options", [] { CSliderSpeedDialog::RegisterStrings(); },
         [] {
             CSliderSpeedDialog dialog(AnimationSettings{}, 1.0);
             return UnmarkedTexts(dialog);
         }},
        {"break of a calculation", [] { CBreakCalcDlg::RegisterStrings(); },
         [] {
             NoProgress progress;
             CBreakCalcDlg dialog(progress);
             return UnmarkedTexts(dialog);
         }},
        {"text editor options", [] { CInformationOptionsDlg::RegisterStrings(); },
         [] {
             AppSettings settings;
             CInformationOptionsDlg dialog(settings, nullptr);
             return UnmarkedTexts(dialog);
         }},
        {"hiding of new curves", [] { CHideThresholdBox::RegisterStrings(); },
         [] {
             QWidget window;
             // The box gets the window as its parent, which deletes it, and its texts are read
             // through that window.
             new CHideThresholdBox(&window, 100, "100", false);
             return UnmarkedTexts(window);
         }},
    };
    for (const WindowCase& c : cases) {
        c.registerStrings();
        // Lives for one pass of the loop, so the marked language ends before the next case
        // registers its strings.
        MarkedLanguage marked;
        // The texts are joined into one string and compared with an empty one, so a failure prints
        // each unmarked text along with the name of the case.
        EXPECT_EQ(c.unmarkedTexts().join(QStringLiteral(" | ")).toStdString(), "") << c.name;
    }
}

} // namespace
