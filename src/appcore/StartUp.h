#pragma once
// The program entry's start-up: settings, the single-instance check and the required files.
#include <QString>

// The product's tag: it names the settings folder and the channel between instances.
QString ProgramProductTag();
// Texts of the missing-files message.
QString MissingFilesText();
QString MissingFilesCaption();

// The required libraries, in the order they are checked.
QStringList RequiredMediaFiles();
// The first required file that does not exist under AppDir, or empty.
QString FindMissingRequiredFile();
// Shows the missing-files message when a required file is missing; false then.
bool CheckRequiredFiles();

// True when another instance of this program answers on the channel and accepted the wake
// request. A stale entry in the shared row (an ended instance, a reused id) gives false.
bool CheckPrevInstance();
// Records this process in the shared row so a later start finds it.
bool PublishRunningInstance();

enum TStartUpResult {
    suContinue,          // go on and create the main window
    suWokeOtherInstance, // another instance was woken: end now, saving nothing
    suMissingFiles,      // the message was shown: end now
};

// Entry steps 1 to 4. appDir replaces the program's folder when not empty (tests).
TStartUpResult RunStartUp(const QString& appDir = QString());
