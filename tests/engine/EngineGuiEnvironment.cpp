// One QGuiApplication for the tests (fonts need it), created before the first test runs.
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
    char FName[16] = "test_engine";
    char* FArgv[2] = {FName, nullptr};
    QGuiApplication* FApp = nullptr;
};

[[maybe_unused]] testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
