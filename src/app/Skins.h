#pragma once
// The four skins of the window: our own style sheets plus a palette. "Dawn" is built into the
// program; the others are read from <program folder>/Skin/<name>.qss.
#include "kit/Color32.h"

#include <QString>

#include <array>

class QWidget;

struct TSkinInfo {
    const char* Name;
    const char* Label; // caption of the skin's menu item
    TColor HeadingColor;
    TColor PanelColor;
};

// The skins in menu order; an item's tag is its index here.
const std::array<TSkinInfo, 4>& SkinTable();
inline constexpr int BuiltInSkinIndex = 2; // "Dawn"
QString BuiltInSkinName();

// -1 when no skin has that name.
int SkinIndexOf(const QString& name);

// <appDir>/Skin/<name>.qss (appDir ends with "/").
QString SkinFilePath(const QString& appDir, const QString& name);
// True for the built-in skin, else when its file exists.
bool SkinAvailable(const QString& appDir, const QString& name);

// The skin to use for a stored name: the built-in one when the stored skin's file is
// missing or the name is unknown.
QString CheckSkinName(const QString& appDir, const QString& storedName);

// Loads the skin's style sheet and applies it with its palette to the application.
// Returns false (and changes nothing) for an unknown name or an unreadable file.
bool ApplySkin(const QString& appDir, const QString& name);

// Recolours the window's heading labels and panels with the skin's colours.
void ApplySkinColors(QWidget* window, const QString& name);
