// The "DLL function definition" dialog's OK: what counts as a change.
#include "program/ui/DllFunctionsDialog.h"

#include "frame/testing/TestApplication.h"
#include "platform/testing/ScriptedMessageBoxes.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

program::DllDeclaration Declared()
{
    program::DllDeclaration entry;
    entry.path = "/opt/lib/Functions.so";
    entry.exportName = "f";
    entry.programName = "f1";
    entry.argumentCount = 1;
    return entry;
}

// Library paths tell case apart: a path changed only in case is a change;
// OK without any change ends as Cancel.
TEST(DllDefinitionDialog, APathChangedOnlyInCaseIsAChange)
{
    testApplication();
    ScriptedMessageBoxes boxes;
    CDllFuncSpecDialog unchanged(Declared(), false, {}, 0, nullptr);
    unchanged.accept();
    EXPECT_EQ(unchanged.result(), QDialog::Rejected);

    CDllFuncSpecDialog dialog(Declared(), false, {}, 0, nullptr);
    dialog.pathEdit()->setText(QStringLiteral("/opt/lib/functions.so"));
    dialog.pathEdit()->setModified(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.declaration().path, "/opt/lib/functions.so");
    EXPECT_TRUE(boxes.shown.empty());
}

} // namespace
