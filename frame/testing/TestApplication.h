#pragma once
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// The one QApplication of a UI test program: made before the first test and
// destroyed after the last, while Qt's own globals still stand.
class QtTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "ui_tests";
        static char* argv[] = {name, nullptr};
        m_application = std::make_unique<QApplication>(argc, argv);
    }
    void TearDown() override { m_application.reset(); }

private:
    std::unique_ptr<QApplication> m_application;
};

inline QApplication& testApplication()
{
    return *static_cast<QApplication*>(QCoreApplication::instance());
}
