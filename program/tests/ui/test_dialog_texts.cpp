// Every dialog and window of the program windows takes the texts it shows by
// identifier, so that a language table replaces them all.
#include "program/ui/NewParmDialog.h"
#include "program/ui/OverwritePromptDlg.h"
#include "program/ui/ParmDialog.h"
#include "program/ui/ParmValueFormatDlg.h"

#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

struct Window {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> open;
};

std::vector<formula::PARMDATA> TwoRows()
{
    return {{"a", 1.0, ""}, {"b", 2.0, "a*2"}};
}

std::vector<Window> Windows()
{
    return {
        {"global parameters",
         [] {
             return std::make_unique<CParmDialog>(program::ParameterList(TwoRows(), false, false),
                                                  CParmDialog::Text(CParmDialog::GlobalCaption),
                                                  CParmDialog::Ports{}, nullptr);
         }},
        {"parameter name and value",
         [] {
             program::ParameterCalculation* none = nullptr;
             return std::make_unique<CNewParmDialog>(0, formula::PARMDATA{"a", 1.0, ""}, false, program::NameSpaces{},
                                                     "%-.14g", nullptr, none);
         }},
        {"parameter value format", [] { return std::make_unique<CParmValueFormatDlg>("%-.8e", nullptr); }},
        {"overwrite prompt", [] { return std::make_unique<COverwritePromptDlg>(3, "sub", nullptr); }},
    };
}

TEST(ProgramDialogTexts, EveryWindowTakesItsTextsByIdentifier)
{
    testApplication();
    // Opening each window once registers its texts with the built-in table.
    for (const Window& window : Windows())
        window.open();
    MarkedLanguage marked;
    for (const Window& window : Windows()) {
        const std::unique_ptr<QWidget> opened = window.open();
        EXPECT_EQ(UnmarkedTexts(*opened).join(QStringLiteral(" | ")).toStdString(), "") << window.name;
    }
}

} // namespace
