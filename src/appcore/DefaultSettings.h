#pragma once
#include <QString>

// First-run defaults of the settings table, applied by settings version (property 0).

// The version the defaults below bring a settings table to.
constexpr int SettingsVersion = 3;

// Base address of the program's web pages (property 49 at first run): none, so the menu
// items that open web pages stay hidden until an address is set.
extern const char* const DefaultWebAddress;

// Version 1: first-run defaults and the copied samples; version 2: the brush tip; version 3:
// no placeholder web address. Every start
// resets row 1 cell 3.
void InitDefaultSettings();

// Folder of the first-run sample copies: Tolvane/ in the user's pictures folder (XDG), or in
// the home folder when there is no pictures folder.
QString SampleCopyFolder();
