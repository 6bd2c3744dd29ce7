#pragma once
class QWidget;

// The modal about box: product name and version; made on each use and freed after.
void ShowAboutBox(QWidget* parent);
