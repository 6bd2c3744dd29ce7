#pragma once
// Notices to a program that handed the editor a picture: each successful save of it
// (WM_PICTURESAVED, Text: the path) and the closing of its entry (ChannelPictureClosed). A
// caller is reached on the per-user channel under a tag of its own: the programs known by id
// (1 and 2) under their product tags, a waiting launch of this program under
// "<product tag>.wait.<process id>".
#include <QString>

// The channel tag of a calling program known by id; empty for an unknown id.
QString CallerTagOfId(qint64 id);
// The tag a launch with --wait listens under, and whether a tag is one (of this product).
QString WaiterTag(const QString& productTag, qint64 processId);
bool IsCallerTag(const QString& productTag, const QString& tag);

// The text of a ChannelOpenForCaller request, and back; false for a text that is not one.
QString OpenForCallerText(const QString& path, const QString& callerTag);
bool ParseOpenForCallerText(const QString& text, QString* path, QString* callerTag);

// Sends a notice to the caller beside the window thread (a caller that hangs never holds the
// window); a caller that no longer listens is skipped.
void NotifyCaller(const QString& callerTag, quint32 kind, const QString& path);
