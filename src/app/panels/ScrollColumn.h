#pragma once
// A column of controls that scrolls up and down when the window is shorter than it; its
// scroll bar, when needed, stands beside the controls instead of covering their right edge.
class QScrollArea;
class QWidget;

// content is width wide. A column whose content changes height with the tool (reserveBar)
// always keeps room for the bar, so the picture beside it never shifts; another widens only
// while its bar shows.
QScrollArea* MakeScrollColumn(QWidget* parent, const char* name, QWidget* content, int width,
                              bool reserveBar);
