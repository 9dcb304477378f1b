// The file dialogs: a name typed without an extension takes the dialog's
// default extension, in the dialog that opens a file as in the one that
// saves one.
#include "frame/ui/FileChoice.h"

#include "frame/testing/TestApplication.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Types `name` into the open file dialog and accepts it. A dialog that
// refuses the name (its "File not found." box) is answered and cancelled.
void TypeIntoOpenDialog(const QString& name)
{
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTimer::singleShot(0, dialog, [dialog] {
            if (auto* refusal = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                refusal->accept();
            if (dialog->isVisible())
                dialog->reject();
        });
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
}

} // namespace

TEST(FileChoiceTest, ANameTypedWithoutExtensionOpensTheFileWithTheDefaultExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("project.kpf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileChoice choice;
    choice.filter = "Curvidor projects (*.kpf)";
    choice.initialFolder = folder.path().toStdString();
    choice.defaultSuffix = "kpf";
    TypeIntoOpenDialog(QStringLiteral("project"));
    const std::optional<std::string> chosen = BrowseForExistingFile(choice, nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, file.fileName().toStdString());
}
