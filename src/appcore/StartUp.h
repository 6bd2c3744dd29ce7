#pragma once
// The program entry's start-up: settings, the single-instance check and the required files.
#include "appcore/InstanceChannel.h"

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

// The request a second start sends: wake the running window.
inline const TChannelRequest kWakeRequest{WM_RESTOREINSTANCE, 1, QString()};

// True when another instance of this program answers on the channel and accepted the request
// (the wake request, or a capture). A stale entry in the shared row (an ended instance, a
// reused id) gives false.
bool CheckPrevInstance(const TChannelRequest& request = kWakeRequest);
// Records this process in the shared row so a later start finds it.
bool PublishRunningInstance();

enum TStartUpResult {
    suContinue,          // go on and create the main window
    suWokeOtherInstance, // another instance was woken: end now, saving nothing
    suMissingFiles,      // the message was shown: end now
};

// Entry steps 1 to 4. appDir replaces the program's folder when not empty (tests); request is
// what a running instance is asked for.
TStartUpResult RunStartUp(const QString& appDir = QString(),
                          const TChannelRequest& request = kWakeRequest);
