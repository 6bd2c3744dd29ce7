#pragma once
// Long work off the window's thread: the window keeps painting while it runs, takes no input,
// and shows a progress box once the work takes longer than half a second.
#include <QString>

#include <functional>

class QWidget;

// Runs work on a worker thread and returns when it is done. The work must touch nothing the
// window's thread uses meanwhile: it gets copies.
void RunWhileResponsive(QWidget* parent, const QString& label, const std::function<void()>& work);
