#include <QApplication>

#include <gtest/gtest.h>

#include "controls/message_owner.h"

namespace {

// One application object for all cases of the executable, made inside the test run.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "wellog_test";
        static char *argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        InitControls();
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication *m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment *const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace
