#pragma once
// The base of a panel of one tool's own settings (the pencil's, the fill's, the brush's, the
// gradient's, ...), shown by the property panels below the common ones. Each panel is its own
// class, listed once where the property panels are built; it says which kinds it belongs to
// and fills itself from the values shown.
#include "shapes/EngineTypes.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class TColorButton;

// Cell cell of a row's cells as a number; fallback when it is missing or not one.
int CellsInt(const QStringList& cells, int cell, int fallback = 0);

// What the property panels show: the kind (a selected object's or the tool's), its style
// (for the selection tool the kind of selection) and its values as tool property cells.
struct TPanelValues {
    TShapeType Kind = shNone;
    int StyleId = 0;
    QStringList Cells;
    bool ShowsObject = false;

    int CellInt(int cell, int fallback = 0) const { return CellsInt(Cells, cell, fallback); }
};

class TToolSettingsPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Whether the panel shows for the kind and style.
    virtual bool AppliesTo(TShapeType kind, int styleId) const = 0;
    // Fills the controls; called only while the panel applies. Nothing is announced.
    virtual void Load(const TPanelValues& values) = 0;
    virtual void ApplyLanguage() = 0;
    // Colour buttons that may pick their colour from the picture.
    virtual QList<TColorButton*> ColorButtons() const { return {}; }

signals:
    // A default of the kind shown changed: its tool property cell and value, and the engine
    // property of the same meaning for the selected objects (empty when there is none).
    void toolCellChosen(int cell, int value, const QString& property);
};
