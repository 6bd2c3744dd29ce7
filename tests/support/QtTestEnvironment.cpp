// The one Qt application of a test program, created before the first test runs and deleted
// after the last. Built three times, once per kind of application (PE_TEST_APPLICATION):
// QCoreApplication for the headless start-up code, QGuiApplication for the drawing code
// (fonts and QPainter need it), QApplication for the windows.
#include <QtGlobal>

#if PE_TEST_APPLICATION == 0
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#elif PE_TEST_APPLICATION == 1
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QApplication>
using TestApplication = QApplication;
#endif

#include <gtest/gtest.h>

namespace {

class QtTestEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        // Programs that need a real display choose theirs before this runs.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance()) FApp = new TestApplication(FArgc, FArgv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    int FArgc = 1;
    char FName[16] = "test_program";
    char* FArgv[2] = {FName, nullptr};
    TestApplication* FApp = nullptr;
};

[[maybe_unused]] testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new QtTestEnvironment);

} // namespace
