#pragma once
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The one QApplication of a UI test program: made before the first test and
// destroyed after the last, while Qt's own globals still stand. The program's
// user settings (recent files, approved libraries) go to a folder of the run,
// so that tests never write the user's own.
class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsFolder.path());
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    QTemporaryDir m_settingsFolder;
    std::unique_ptr<QApplication> m_application;
};

inline QApplication& testApplication()
{
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
