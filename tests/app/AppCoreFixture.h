#pragma once
// A private world for one start-up test: configuration, home and runtime folders and a
// program folder in a temporary directory, set through the environment.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class AppCoreTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the three required libraries (and the samples when withSamples) under AppDir.
    void MakeMediaFiles(bool withSamples = true);
    void WriteFile(const QString& path, const QByteArray& bytes);
    QByteArray ReadFile(const QString& path) const;

    QString FRoot;
    QString FAppDir; // the program folder, with a trailing "/"
    QString FHome;
    QString FConfigHome;

private:
    QTemporaryDir FDir;
    QByteArray FSaved[3];
};
