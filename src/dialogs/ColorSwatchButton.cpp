#include "dialogs/ColorSwatchButton.h"

#include <QColorDialog>
#include <QPixmap>
#include <QToolButton>

void ShowSwatch(QToolButton& button, TColor color)
{
    QPixmap swatch(16, 16);
    swatch.fill(QColor(Color32FromColor(color)));
    button.setIcon(QIcon(swatch));
}

QToolButton* ColorSwatchButton(QWidget* parent, const char* name, TColor& color,
                               std::function<void()> changed)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    QObject::connect(button, &QToolButton::clicked, parent, [button, &color, changed] {
        const QColor chosen = QColorDialog::getColor(QColor(Color32FromColor(color)), button);
        if (!chosen.isValid()) return;
        color = ColorFromColor32(chosen.rgb());
        ShowSwatch(*button, color);
        changed();
    });
    ShowSwatch(*button, color);
    return button;
}
