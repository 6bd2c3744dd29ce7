#pragma once
// Guides and the ruler of a document: horizontal and vertical lines at picture rows and
// columns that moved objects snap to, and a measuring segment between two picture points.
// Both are picked under the pointer and painted on the control layer; the document keeps
// them in its property cells.
#include "datatable/Row.h"
#include "kit/Bitmap32.h"
#include "shapes/EngineTypes.h"
#include "shapes/Geometry.h"

#include <QString>

#include <memory>

class TImageDraw;

class TGuidesRuler {
public:
    explicit TGuidesRuler(TImageDraw& document) : FDocument(document) {}

    // ---- Guides (picture rows and columns)
    TRow* HorzGuides() const { return FHorzRow.get(); }
    TRow* VertGuides() const { return FVertRow.get(); }
    void CreateGuides(int X, int Y, bool IsHorzGuides);
    // Moves the guide under the pointer (found by GetShapeCursor) to the picture point.
    void SetGuidesPosition(int X, int Y);
    void ClearGuides();
    int HorzGuidesIndex() const { return FHorzIndex; }
    int VertGuidesIndex() const { return FVertIndex; }
    bool LockGuides() const { return FLock; }
    void SetLockGuides(bool v) { FLock = v; }
    // Reads the guides from the document's property row (cells of positions joined by dots).
    void ReadGuides(const TRow& props, int horzCell, int vertCell);

    // ---- The ruler (picture pixels)
    void CreateRuler(int X, int Y, int X2, int Y2);
    void BackupRulerPosition();
    // Moves the picked part of the ruler by the drag from (X, Y) to (X2, Y2).
    void SetRulerPosition(int X, int Y, int X2, int Y2);
    // Repaints the ruler and reports it (the document's OnRulerChanged).
    void RulerChanged();
    void ClearRuler();
    bool RulerEnabled() const { return FRuler.Enabled; }
    TPoint RulerP1() const { return FRuler.P1; }
    TPoint RulerP2() const { return FRuler.P2; }
    // -1 nothing, 0 the middle (the whole ruler), 1 the start, 2 the end.
    int RulerPickMode() const { return FRuler.PickMode; }
    bool RulerCreating() const { return FRuler.Creating; }
    void SetRulerCreating(bool v) { FRuler.Creating = v; }
    // Length and angle (degrees, counter-clockwise from +x as seen on screen) of a segment.
    static double RulerLength(TPoint P1, TPoint P2);
    static double RulerAngle(TPoint P1, TPoint P2);
    // The ruler as its property cell keeps it ("-1.x1.y1.x2.y2"; empty when off), and read
    // back from that text.
    QString RulerCellText() const;
    void ReadRuler(const QString& cellText);

    // Guide or ruler under a view point; crDrawDefault when none.
    TCursor Pick(int XA, int YA);
    // Paints the guides and the ruler on the control layer.
    void Paint(TBitmap32& buffer) const;

private:
    void PaintGuides(TBitmap32& buffer) const;
    void PaintRuler(TBitmap32& buffer) const;

    TImageDraw& FDocument;
    std::unique_ptr<TRow> FHorzRow = std::make_unique<TRow>();
    std::unique_ptr<TRow> FVertRow = std::make_unique<TRow>();
    int FHorzIndex = -1; // guide under the pointer
    int FVertIndex = -1;
    bool FLock = false;
    struct TRulerState {
        bool Enabled = false;
        TPoint P1, P2;     // picture pixels
        TPoint P1_B, P2_B; // the points when a drag began
        int PickMode = -1;
        bool Creating = false;
    } FRuler;
};
