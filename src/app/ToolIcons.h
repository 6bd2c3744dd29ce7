#pragma once
// The pictures of the tool buttons, each drawn on DrawnIcon's 24 x 24 grid; the tool table
// names one for every button.
class QPainter;

// Tools by the kind they make or the thing they do.
void PaintRectangleIcon(QPainter& p);
void PaintEllipseIcon(QPainter& p);
void PaintLineIcon(QPainter& p);
void PaintArrowIcon(QPainter& p);
void PaintHighlighterIcon(QPainter& p);
void PaintTextIcon(QPainter& p);
void PaintCalloutIcon(QPainter& p);
void PaintHandIcon(QPainter& p);
void PaintZoomIcon(QPainter& p);
void PaintRulerIcon(QPainter& p);
void PaintPencilStrokeIcon(QPainter& p);
void PaintPencilIcon(QPainter& p);
void PaintEraserIcon(QPainter& p);
void PaintBrushIcon(QPainter& p);
void PaintFillIcon(QPainter& p);
void PaintCloneStampIcon(QPainter& p);
void PaintCropIcon(QPainter& p);
void PaintPolygonIcon(QPainter& p);
void PaintFreeShapeIcon(QPainter& p);
// The selection tool's buttons, by the kind of selection they make.
void PaintGradientIcon(QPainter& p);
void PaintMovePixelsIcon(QPainter& p);
void PaintEllipseSelectionIcon(QPainter& p);
void PaintPolygonLassoIcon(QPainter& p);
void PaintLassoIcon(QPainter& p);
void PaintNodeLassoIcon(QPainter& p);
void PaintMagicWandIcon(QPainter& p);
void PaintRowSelectionIcon(QPainter& p);
void PaintColumnSelectionIcon(QPainter& p);
void PaintRectangleSelectionIcon(QPainter& p);
