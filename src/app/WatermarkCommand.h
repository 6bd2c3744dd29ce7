#pragma once
// The watermark of the settings (row 3): read and written as the dialog's values, stamped
// on a document, and edited in the watermark dialog with a live preview.
#include "dialogs/ImageWatermarkForm.h"

class QWidget;
class TImageDraw;

TWatermarkValues ReadWatermarkSettings();
void WriteWatermarkSettings(const TWatermarkValues& values);
// Only the placement kind with the margins and spacings (kept as the dialog changes them).
void WriteWatermarkPlacement(const TWatermarkValues& values);

// Stamps the values' watermark on the document (or none when disabled) from its next
// layout; the document's changed flag stays as it was.
void ApplyWatermark(TImageDraw& e, const TWatermarkValues& values);

// The dialog: every change shows on the picture; OK stores the settings and counts as a
// change of the document, Cancel brings back the stored watermark and the changed flag.
// Margins and spacings are stored as they change; the dialog opens where it was last.
void EditWatermark(TImageDraw& e, QWidget* parent);
