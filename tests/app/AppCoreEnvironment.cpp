// One QCoreApplication for the start-up tests, created before the first test runs.
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

class AppCoreEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        if (!QCoreApplication::instance()) FApp = new QCoreApplication(FArgc, FArgv);
    }
    void TearDown() override
    {
        delete FApp;
        FApp = nullptr;
    }

private:
    int FArgc = 1;
    char FName[16] = "test_appcore";
    char* FArgv[2] = {FName, nullptr};
    QCoreApplication* FApp = nullptr;
};

[[maybe_unused]] testing::Environment* const Environment =
    testing::AddGlobalTestEnvironment(new AppCoreEnvironment);

} // namespace
