/*
 * Builds the new-picture dialog: a size from a preset list or the edit boxes, and a background of
 * colour, pattern or transparency, or the clipboard's picture instead. Width and height are held
 * in pixels in FWidth and FHeight and only shown in the chosen unit. FColor is written by the
 * colour button, and FPattern by the pattern menu or the file loader. ShowKind enables and shows
 * controls to match the kind and the clipboard choice. accept checks the pattern and size before
 * closing, and Settings reads the result back.
 */
#include "dialogs/ImageNewForm.h"

#include "appcore/InfoBox.h"
#include "appcore/LangText.h"
#include "dialogs/ColorSwatchButton.h"
#include "dialogs/OkCancelButtons.h"
#include "dialogs/SizeUnits.h"
#include "imaging/FrameFilters.h"
#include "lang/Texts.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The fixed sizes offered after the last-used and the clipboard sizes.
constexpr QSize kPresetSizes[] = {{16, 16},   {32, 32},   {48, 48},    {120, 100},  {240, 160},
                                  {640, 480}, {800, 600}, {1024, 768}, {1366, 768}, {1280, 800}};
// Preset list order: index 0 is last used, index 1 is the clipboard size, and kPresetSizes start
// at index 2.
constexpr int kLastSizePreset = 0;
constexpr int kClipboardPreset = 1;
// Side of the square pattern preview, in pixels.
constexpr int kPreviewSide = 48;

// Returns the widget so that creating and naming it fit in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// Starts from the last-used settings; only the low 24 bits of the colour are kept.
TfrmImageNew::TfrmImageNew(const TNewPictureSettings& settings, QSize clipboardSize,
                           std::vector<TPatternChoice> patterns, std::shared_ptr<TBitmap32> pattern,
                           QWidget* parent)
    : QDialog(parent), FWidth(settings.Width), FHeight(settings.Height), FLast(settings),
      FClipboardSize(clipboardSize), FColor(settings.Color & 0xFFFFFF)
{
    setObjectName(QStringLiteral("frmImageNew"));
    setWindowTitle(GetLangText(Txt::NewPictureTitle));

    cbPresets = Named(new QComboBox(this), "cbPresets");
    cbPresets->addItem(GetLangText(Txt::LastUsed));
    cbPresets->addItem(GetLangText(Txt::ClipboardSize));
    for (const QSize& size : kPresetSizes)
        cbPresets->addItem(QStringLiteral("%1×%2").arg(size.width()).arg(size.height()));
    editWidth = Named(new QDoubleSpinBox(this), "editWidth");
    editHeight = Named(new QDoubleSpinBox(this), "editHeight");
    cbUnit = Named(new QComboBox(this), "cbUnit");
    for (TSizeUnit u : {suPixels, suInches, suMillimetres})
        cbUnit->addItem(GetLangText(SizeUnitText(u)));
    // Only pixels, inches and millimetres are offered, and any other unit falls back to pixels.
    // The unit value doubles as the list index.
    cbUnit->setCurrentIndex(
        settings.Unit >= suPixels && settings.Unit <= suMillimetres ? settings.Unit : suPixels);
    auto* size = new QFormLayout;
    size->addRow(GetLangText(Txt::NewPicturePreset), cbPresets);
    size->addRow(GetLangText(Txt::PrintWidth), editWidth);
    size->addRow(GetLangText(Txt::PrintHeight), editHeight);
    size->addRow(QString(), cbUnit);

    auto* kinds = new QButtonGroup(this);
    rbColor = Named(new QRadioButton(GetLangText(Txt::NewPictureColour), this), "rbColor");
    rbPattern = Named(new QRadioButton(GetLangText(Txt::NewPicturePattern), this), "rbPattern");
    rbTransparent =
        Named(new QRadioButton(GetLangText(Txt::CanvasTransparent), this), "rbTransparent");
    kinds->addButton(rbColor, nkColor);
    kinds->addButton(rbPattern, nkPattern);
    kinds->addButton(rbTransparent, nkTransparent);
    // An unknown kind falls back to colour.
    const int kind =
        settings.Kind >= nkColor && settings.Kind <= nkTransparent ? settings.Kind : nkColor;
    kinds->button(kind)->setChecked(true);
    // No change callback is needed: the button writes FColor itself, and Settings reads it.
    cbNewColor = ColorSwatchButton(this, "cbNewColor", FColor, [] {});

    mbPattern = Named(new QToolButton(this), "mbPattern");
    mbPattern->setPopupMode(QToolButton::InstantPopup);
    mbPattern->setText(GetLangText(Txt::NewPicturePattern));
    auto* menu = new QMenu(mbPattern);
    for (const TPatternChoice& choice : patterns) {
        // Missing or empty pictures get no menu entry.
        if (!choice.Picture || choice.Picture->Empty()) continue;
        // The action keeps only this pointer and copies the picture when chosen, so each choice's
        // picture must stay alive while the dialog can be used.
        const TBitmap32* picture = choice.Picture;
        QAction* action =
            menu->addAction(QIcon(QPixmap::fromImage(picture->AsQImage())), choice.Name);
        connect(action, &QAction::triggered, this,
                [this, picture] { SetPattern(std::make_shared<TBitmap32>(*picture)); });
    }
    mbPattern->setMenu(menu);
    imgPattern = Named(new QLabel(this), "imgPattern");
    imgPattern->setFixedSize(kPreviewSide, kPreviewSide);
    btnSelectPattern = Named(new QToolButton(this), "btnSelectPattern");
    btnSelectPattern->setText(QStringLiteral("..."));
    connect(btnSelectPattern, &QToolButton::clicked, this, [this] {
        // Without a loader installed, the button does nothing.
        if (!LoadPatternFile) return;
        std::unique_ptr<TBitmap32> picture = LoadPatternFile();
        // An empty or failed load keeps the current pattern.
        if (picture && !picture->Empty()) SetPattern(std::move(picture));
    });

    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(rbColor);
    colorRow->addWidget(cbNewColor);
    colorRow->addStretch();
    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(rbPattern);
    patternRow->addWidget(mbPattern);
    patternRow->addWidget(imgPattern);
    patternRow->addWidget(btnSelectPattern);
    patternRow->addStretch();

    chkFromClipboard =
        Named(new QCheckBox(GetLangText(Txt::NewPictureFromClipboard), this), "chkFromClipboard");
    // Disabled when there is no clipboard picture size.
    chkFromClipboard->setEnabled(!clipboardSize.isEmpty());

    QDialogButtonBox* buttons = OkCancelButtons(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(size);
    layout->addLayout(colorRow);
    layout->addLayout(patternRow);
    layout->addWidget(rbTransparent);
    layout->addWidget(chkFromClipboard);
    layout->addWidget(buttons);

    // Runs only after every control exists, because SetPattern calls ShowKind, which touches them
    // all.
    SetPattern(std::move(pattern));
    // Runs before the valueChanged connections, so filling the boxes does not write back into
    // FWidth and FHeight.
    ShowSize();
    ShowKind();
    // activated fires only on a user choice, even of the current item, so choosing a preset again
    // reapplies it. Programmatic index changes need a direct PresetChosen call.
    connect(cbPresets, &QComboBox::activated, this, [this](int index) { PresetChosen(index); });
    connect(cbUnit, &QComboBox::currentIndexChanged, this, [this] { ShowSize(); });
    // Each edit converts back to pixels at once.
    connect(editWidth, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { FWidth = UnitToPixels(v, Unit(), 0); });
    connect(editHeight, &QDoubleSpinBox::valueChanged, this,
            [this](double v) { FHeight = UnitToPixels(v, Unit(), 0); });
    connect(kinds, &QButtonGroup::idToggled, this, [this] { ShowKind(); });
    // Checking the box selects the clipboard size; unchecking it leaves the current size as it is.
    connect(chkFromClipboard, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            cbPresets->setCurrentIndex(kClipboardPreset);
            PresetChosen(kClipboardPreset);
        }
        ShowKind();
    });
}

int TfrmImageNew::Unit() const { return cbUnit->currentIndex(); }

void TfrmImageNew::ShowSize()
{
    ShowInUnit(*editWidth, FWidth, Unit(), 0);
    ShowInUnit(*editHeight, FHeight, Unit(), 0);
}

// An unknown index, or the clipboard entry with no clipboard size, falls back to the last-used
// size. Example: index 4 gives kPresetSizes[2], which is 48×48.
void TfrmImageNew::PresetChosen(int index)
{
    QSize size(FLast.Width, FLast.Height);
    if (index == kClipboardPreset && !FClipboardSize.isEmpty()) size = FClipboardSize;
    if (index > kClipboardPreset && index - 2 < int(std::size(kPresetSizes)))
        size = kPresetSizes[index - 2];
    FWidth = size.width();
    FHeight = size.height();
    // Presets are in pixels, so the unit switches to pixels; the index change then redisplays the
    // size through currentIndexChanged.
    if (Unit() != suPixels)
        cbUnit->setCurrentIndex(suPixels); // shows the size
    else
        ShowSize();
}

void TfrmImageNew::ShowKind()
{
    // The clipboard's picture brings its own size and background.
    const bool own = !FromClipboard();
    // With the clipboard picture chosen, every size and background control is disabled.
    for (QWidget* control : std::initializer_list<QWidget*>{
             cbPresets, editWidth, editHeight, cbUnit, rbColor, cbNewColor, rbPattern, mbPattern,
             btnSelectPattern, rbTransparent})
        control->setEnabled(own);
    cbNewColor->setVisible(rbColor->isChecked());
    const bool pattern = rbPattern->isChecked();
    mbPattern->setVisible(pattern);
    // The preview shows only for the pattern kind with a pattern loaded.
    imgPattern->setVisible(pattern && FPattern);
    btnSelectPattern->setVisible(pattern);
}

TNewPictureSettings TfrmImageNew::Settings() const
{
    TNewPictureSettings s;
    s.Width = FWidth;
    s.Height = FHeight;
    s.Color = FColor;
    // If neither pattern nor transparent is checked, the kind is colour.
    s.Kind = rbPattern->isChecked()       ? nkPattern
             : rbTransparent->isChecked() ? nkTransparent
                                          : nkColor;
    s.Unit = Unit();
    return s;
}

bool TfrmImageNew::FromClipboard() const { return chkFromClipboard->isChecked(); }

void TfrmImageNew::SetNewColor(TColor color)
{
    FColor = color & 0xFFFFFF;
    ShowSwatch(*cbNewColor, FColor);
}

void TfrmImageNew::SetPattern(std::shared_ptr<TBitmap32> pattern)
{
    // A null or empty pattern clears FPattern and the preview.
    FPattern = pattern && !pattern->Empty() ? std::move(pattern) : nullptr;
    FPreview = QImage();
    if (FPattern) {
        TBitmap32 tiled(kPreviewSide, kPreviewSide);
        TilePattern(*FPattern, tiled, QRect(0, 0, kPreviewSide, kPreviewSide), false);
        // copy gives the preview its own pixels, independent of tiled, which ends with this block.
        FPreview = tiled.AsQImage().copy();
    }
    // An empty image clears the label.
    imgPattern->setPixmap(QPixmap::fromImage(FPreview));
    ShowKind();
}

void TfrmImageNew::accept()
{
    const TNewPictureSettings s = Settings();
    // A clipboard picture needs no pattern.
    if (!FromClipboard() && s.Kind == nkPattern && !FPattern) {
        ShowInfoBox(GetLangText(Txt::ChoosePatternFirst));
        return;
    }
    // If the picture is too large, an info box shows and the dialog stays open.
    if (!DialogPictureSizeAllowed(s.Width, s.Height)) {
        ShowInfoBox(GetLangText(Txt::PictureTooLarge));
        return;
    }
    QDialog::accept();
}
