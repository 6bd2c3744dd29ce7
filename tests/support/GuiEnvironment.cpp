// One QGuiApplication for a test program (fonts and QPainter need it), created before the
// first test runs. Shared by the test programs of the headless drawing code.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!QGuiApplication::instance()) FApp = new QGuiApplication(FArgc, FArgv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    int FArgc = 1;
    char FName[16] = "gui_test";
    char* FArgv[2] = {FName, nullptr};
    QGuiApplication* FApp = nullptr;
};

[[maybe_unused]] testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
