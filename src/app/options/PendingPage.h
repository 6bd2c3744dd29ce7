#pragma once
// A page whose settings are not available yet: greyed out, with a note that says so.
class QString;
class QWidget;

QWidget* PendingPage(QWidget* parent, const char* objectName, const QString& note);
