#pragma once
// The JPEG options shown before a picture is written as JPEG: the quality kind 1..10 (the
// encoder's quality is ten times it) with the file size that quality would give, and whether
// this picture is saved with the same choice from now on without asking.
#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;

class TfrmJpgOption : public QDialog {
    Q_OBJECT
public:
    // Bytes of the picture as a JPEG of quality 1..100.
    using TSizeEstimate = std::function<qint64(int quality)>;

    // storedKind: the document's kind, 1..10; anything else starts at 9.
    TfrmJpgOption(TSizeEstimate estimate, int storedKind, QWidget* parent = nullptr);

    int QualityKind() const;
    bool SameOnNext() const;
    // The size shown, as text ("..." while it is being estimated).
    QString SizeText() const;

private:
    void ShowEstimate();

    TSizeEstimate FEstimate;
    QComboBox* cbQuality = nullptr;
    QLabel* lblSize = nullptr;
    QCheckBox* chkSameOnNext = nullptr;
    QTimer* Timer1 = nullptr;
};
