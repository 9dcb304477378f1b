#include "frame/testing/TestApplication.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

// The program keeps its recent-file list and approved libraries in Qt's user
// settings. A test run must leave the user's own settings alone: a developer
// who ran the tests and then starts the program should not find the tests'
// temporary projects in the File menu.
TEST(TestEnvironmentTest, TheProgramsUserSettingsLieOutsideTheUsersConfigurationFolder)
{
    testApplication();
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Curvidor"),
                             QStringLiteral("Curvidor"));
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    ASSERT_FALSE(userFolder.isEmpty());
    EXPECT_FALSE(QDir::cleanPath(settings.fileName()).startsWith(QDir::cleanPath(userFolder) + "/"))
        << settings.fileName().toStdString();
}
