// The dialogs over the model data and the X datasets take the texts they show
// by identifier, so that a language table replaces them all.
#include "tables/ui/ExportDialog.h"
#include "tables/ui/ImportDialog.h"
#include "tables/ui/XSetDialog.h"

#include "core/AppSettings.h"
#include "frame/GraphRegistry.h"
#include "frame/testing/MarkedLanguage.h"
#include "frame/testing/TestApplication.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each dialog opened afresh: the texts it shows that did not come by
// identifier.
struct Dialog {
    const char* name;
    std::function<QStringList()> unmarked;
};

const Dialog kDialogs[] = {
    {"export of model data, coordinate graph",
     [] {
         modeldata::ExportSituation situation;
         situation.coordinateGraph = true;
         situation.graphOpen = true;
         modeldata::CExportDialog dialog(situation, {});
         return UnmarkedTexts(dialog);
     }},
    {"import of model data",
     [] {
         modeldata::CImportDialog dialog({}, "\t", "\t ", {});
         return UnmarkedTexts(dialog);
     }},
    {"X datasets without graphs",
     [] {
         frame::GraphRegistry graphs;
         AppSettings settings;
         SIZINGLAYOUT layout{};
         CXSetDialog dialog(graphs, settings, layout, nullptr);
         return UnmarkedTexts(dialog);
     }},
};

TEST(TableDialogTexts, EveryDialogTakesItsTextsByIdentifier)
{
    testApplication();
    // Opening each dialog once registers its texts with the built-in table.
    for (const Dialog& dialog : kDialogs)
        dialog.unmarked();
    MarkedLanguage marked;
    for (const Dialog& dialog : kDialogs)
        EXPECT_EQ(dialog.unmarked().join(QStringLiteral(" | ")).toStdString(), "") << dialog.name;
}

} // namespace
