#pragma once
// The tables the window keeps for its tools, loaded in one place and written back in one: the
// tool property rows new objects start from (Property.db), their built-in styles, the
// gradients (Gradient.db) and the selection options (Selection.db) from the data folder; and
// the effects and pattern libraries from the program's Media folder, read when first needed.
#include "datatable/DataTable.h"

#include <memory>

class TToolDefaults {
public:
    // Reads the tool tables; a missing or damaged file gives the built-in defaults.
    void Load();
    // Writes back the tables the user changes (properties, gradients, selection options);
    // nothing before Load.
    void Save();

    // The tables are the window's to change, also through its const views.
    TDataTable& Properties() const { return *FProperties; }
    TDataTable& Styles() const { return *FStyles; }
    TDataTable& Gradients() const { return *FGradients; }
    TDataTable& SelectionOptions() const { return *FSelectionOptions; }
    // The kind of selection the selection tool makes (TSelectionKind): the default style of
    // its property row, which new selections take.
    int SelectionKind() const;
    void SetSelectionKind(int kind);

    // The effects library: the style pictures of the style effects.
    const TDataTable& EffectStyles() const;
    // The pattern library: pattern rings of layered frames and new pictures' backgrounds.
    TDataTable& Patterns();

private:
    bool FLoaded = false;
    std::unique_ptr<TDataTable> FProperties = std::make_unique<TDataTable>();
    std::unique_ptr<TDataTable> FStyles = std::make_unique<TDataTable>();
    std::unique_ptr<TDataTable> FGradients = std::make_unique<TDataTable>();
    std::unique_ptr<TDataTable> FSelectionOptions = std::make_unique<TDataTable>();
    mutable std::unique_ptr<TDataTable> FEffectStyles;
    std::unique_ptr<TDataTable> FPatterns;
};
