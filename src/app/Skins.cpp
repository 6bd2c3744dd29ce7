/*
 * Applies one of four fixed skins. SkinTable gives each skin's name, menu label and two colours.
 * ApplySkin reads the skin's style sheet, from the program's resources for the built-in one and
 * from the Skin folder for the rest, then sets it with a palette made from the panel colour.
 * ApplySkinColors separately tints named heading labels and panels of a window. CheckSkinName
 * falls back to the built-in skin when a stored one is unusable.
 */
#include "app/Skins.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QWidget>

// The built-in skin lives in a resource of this static library: register it before use
// (outside any namespace, as the resource macro requires).
static void InitSkinResources() { Q_INIT_RESOURCE(skins); }

namespace {

// Red sits in the lowest byte: 0xE9D6C9 gives red 0xC9, green 0xD6 and blue 0xE9.
QColor FromTColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Heading labels and panels that take the skin's colours (those that exist in the window).
constexpr const char* HeadingLabels[] = {
    "lblFile",       "lblImage",      "lblVectorTools", "lblSelection", "lblBasicTools",
    "lblMagicTools", "lblProperties", "lblStyles",      "lblShowRight", "lblText"};
constexpr const char* SkinPanels[] = {"pnlStyle",
                                      "pnlAdjustRefresh",
                                      "boxScroll",
                                      "pnlDrawEffectBrushEraser",
                                      "pnlDrawEffectBrushSize",
                                      "pnlDrawEffectValue1",
                                      "pnlDrawEffectBrushColor",
                                      "pnlDrawEffectBrushStyle",
                                      "pnlDrawEffectColorizeColor",
                                      "pnlThumbPage",
                                      "pnlDownload",
                                      "ImageA"};

QString ReadStyleSheet(const QString& appDir, const QString& name)
{
    InitSkinResources();
    const QString path =
        name == BuiltInSkinName() ? QStringLiteral(":/skins/Dawn.qss") : SkinFilePath(appDir, name);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    // A skin file is a small text; refuse anything unreasonably large.
    if (file.size() > 1024 * 1024) return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

const std::array<TSkinInfo, 4>& SkinTable()
{
    // Each entry is name, menu label, heading colour and panel colour, in menu order.
    static const std::array<TSkinInfo, 4> table = {{
        {"Charm", "魅力淡蓝", 0xE9D6C9, 0xEEE7E1},
        {"Laconic", "简明银灰", 0xC0C0C0, 0xE6E6E6},
        {"Dawn", "曙光银白", 0xD6CFC9, 0xE8E6E3},
        {"Cool", "凉爽浅青", 0xD3CBC5, 0xEAE7E3},
    }};
    return table;
}

QString BuiltInSkinName() { return QString::fromLatin1(SkinTable()[BuiltInSkinIndex].Name); }

int SkinIndexOf(const QString& name)
{
    for (std::size_t i = 0; i < SkinTable().size(); ++i)
        if (name == QLatin1String(SkinTable()[i].Name)) return int(i);
    return -1;
}

QString SkinFilePath(const QString& appDir, const QString& name)
{
    return appDir + QStringLiteral("Skin/") + name + QStringLiteral(".qss");
}

bool SkinAvailable(const QString& appDir, const QString& name)
{
    if (name == BuiltInSkinName()) return true;
    // A file for a name not in the table is never used.
    return SkinIndexOf(name) >= 0 && QFileInfo(SkinFilePath(appDir, name)).isFile();
}

QString CheckSkinName(const QString& appDir, const QString& storedName)
{
    return SkinAvailable(appDir, storedName) ? storedName : BuiltInSkinName();
}

bool ApplySkin(const QString& appDir, const QString& name)
{
    const int index = SkinIndexOf(name);
    // Both checks return before anything changes, so a failed call leaves the current palette and
    // style sheet in place.
    if (index < 0) return false;
    const QString css = ReadStyleSheet(appDir, name);
    if (css.isEmpty()) return false;
    const TSkinInfo& skin = SkinTable()[std::size_t(index)];
    QPalette palette = QApplication::palette();
    // Window and button backgrounds both take the panel colour.
    palette.setColor(QPalette::Window, FromTColor(skin.PanelColor));
    palette.setColor(QPalette::Button, FromTColor(skin.PanelColor));
    QApplication::setPalette(palette);
    qApp->setStyleSheet(css);
    return true;
}

void ApplySkinColors(QWidget* window, const QString& name)
{
    const int index = SkinIndexOf(name);
    // Unknown names and a null window change nothing.
    if (!window || index < 0) return;
    const TSkinInfo& skin = SkinTable()[std::size_t(index)];
    const QString heading = FromTColor(skin.HeadingColor).name();
    const QString panel = FromTColor(skin.PanelColor).name();
    for (const char* objectName : HeadingLabels)
        if (auto* label = window->findChild<QWidget*>(QLatin1String(objectName)))
            label->setStyleSheet(QStringLiteral("background-color: %1;").arg(heading));
    for (const char* objectName : SkinPanels)
        if (auto* panelWidget = window->findChild<QWidget*>(QLatin1String(objectName)))
            panelWidget->setStyleSheet(QStringLiteral("background-color: %1;").arg(panel));
}
