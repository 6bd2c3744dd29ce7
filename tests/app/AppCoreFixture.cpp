/*
 * Gives each start-up test folders of its own inside a temporary directory. SetUp points three
 * environment variables at those folders and saves their earlier values, which TearDown restores.
 * Global state is reset on both sides, so no test sees another's state.
 */
#include "AppCoreFixture.h"

#include "appcore/Globals.h"
#include "appcore/InfoBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The order matches the values array in SetUp and the FSaved slots.
const char* const kVariables[3] = {"XDG_CONFIG_HOME", "HOME", "XDG_RUNTIME_DIR"};
}

void AppCoreTest::SetUp()
{
    // A failed ASSERT returns from SetUp before any variable is changed.
    ASSERT_TRUE(FDir.isValid());
    FRoot = FDir.path();
    FConfigHome = FRoot + "/config";
    FHome = FRoot + "/home";
    FAppDir = FRoot + "/program/";
    const QString runtime = FRoot + "/run";
    for (const QString& d : {FConfigHome, FHome, FAppDir, runtime})
        ASSERT_TRUE(QDir().mkpath(d));
    const QString values[3] = {FConfigHome, FHome, runtime};
    for (int i = 0; i < 3; ++i) {
        FSaved[i] = qgetenv(kVariables[i]);
        qputenv(kVariables[i], values[i].toLocal8Bit());
    }
    // Reset runs after the variables point at the new folders, so nothing computed from an earlier
    // test's folders remains.
    ResetGlobals();
}

void AppCoreTest::TearDown()
{
    ResetGlobals();
    SetInfoBoxHandler({});
    for (int i = 0; i < 3; ++i)
        qputenv(kVariables[i], FSaved[i]);
}

void AppCoreTest::MakeMediaFiles(bool withSamples)
{
    for (const char* name : {"Cliparts.dat", "Effects.dat", "Pattern.dat"})
        WriteFile(FAppDir + "Media/" + name, QByteArray("library ") + name);
    if (withSamples) {
        WriteFile(FAppDir + "Media/Sample.jpg", "english sample");
        WriteFile(FAppDir + "Media/Sample1.jpg", "chinese sample");
        WriteFile(FAppDir + "Media/WMSample.png", "watermark sample");
    }
}

void AppCoreTest::WriteFile(const QString& path, const QByteArray& bytes)
{
    // Parent folders are made first, so nested paths such as Media/... can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray AppCoreTest::ReadFile(const QString& path) const
{
    QFile f(path);
    // A missing or unreadable file yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
