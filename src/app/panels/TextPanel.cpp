/*
 * Edits a text object's font, size, colour, bold, italic, underline, alignment, vertical centring
 * and its text. Each control change becomes a signal that names the property and its tool property
 * cell. SetValues and SetText fill the controls with FPending set, so filling raises no change
 * signals from the guarded controls. Typing emits textEdited on every change and textCommitted
 * once it pauses, loses focus or another text is shown, so a run of typing becomes one undo step.
 */
#include "app/panels/TextPanel.h"

#include "app/WindowServices.h"
#include "app/panels/ColorButton.h"
#include "engine/ToolPropertyCells.h"
#include "lang/Texts.h"
#include "shapes/ImageText.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

using namespace ToolPropertyCells;

namespace {

// These are the sizes offered in the list; the validator lets any other whole size in TImgText's
// range be typed.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72, 96};
// Typing is one undo step once it pauses this long.
constexpr int kCommitDelayMs = 800;

// Lines of text aligned left, centred or right (0, 1, 2), or centred between a top and a
// bottom edge (3).
QIcon AlignIcon(int mode)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const QColor ink(0x30, 0x30, 0x30);
    if (mode == 3) {
        p.fillRect(1, 1, 14, 1, ink);
        p.fillRect(1, 14, 14, 1, ink);
        p.fillRect(3, 6, 10, 2, ink);
        p.fillRect(5, 9, 6, 2, ink);
        return QIcon(pixmap);
    }
    // Four bars of widths 14, 9, 12 and 7 sit 4 pixels apart. Centred, a 9-wide bar starts at x 3;
    // right-aligned, it starts at x 6.
    const int widths[] = {14, 9, 12, 7};
    for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = mode == 0 ? 1 : mode == 1 ? (16 - w) / 2 : 15 - w;
        p.fillRect(x, 2 + i * 4, w, 2, ink);
    }
    return QIcon(pixmap);
}

} // namespace

TTextPanel::TTextPanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlText"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedWidth(206);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(3);

    FHeading = new QLabel(this);
    FHeading->setObjectName(QStringLiteral("lblTextPanel"));
    FHeading->setProperty("heading", true);
    layout->addWidget(FHeading);

    FFontName = new QFontComboBox(this);
    FFontName->setObjectName(QStringLiteral("cbFontName"));
    // An ignored horizontal size policy keeps long font names from widening the panel beyond its
    // fixed 206 pixels.
    FFontName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(FFontName);

    auto* sizeRow = new QHBoxLayout;
    sizeRow->setSpacing(2);
    FFontSize = new QComboBox(this);
    FFontSize->setObjectName(QStringLiteral("cbFontSize"));
    FFontSize->setEditable(true);
    // Typed sizes are not added to the list.
    FFontSize->setInsertPolicy(QComboBox::NoInsert);
    FFontSize->setValidator(
        new QIntValidator(TImgText::kMinFontSize, TImgText::kMaxFontSize, FFontSize));
    for (int size : kSizes)
        FFontSize->addItem(QString::number(size));
    FFontSize->setFixedWidth(58);
    FColor = new TColorButton("clFontColor", this);
    // The button offers no 'none' choice for the text colour.
    FColor->SetNoneAllowed(false);
    sizeRow->addWidget(FFontSize);
    sizeRow->addWidget(FColor);
    sizeRow->addStretch(1);
    layout->addLayout(sizeRow);

    auto* styleRow = new QHBoxLayout;
    styleRow->setSpacing(1);
    FBold = Toggle("sbFontBold", QStringLiteral("B"));
    FItalic = Toggle("sbFontItalic", QStringLiteral("I"));
    FUnderline = Toggle("sbFontUnderline", QStringLiteral("U"));
    QFont font = FBold->font();
    font.setBold(true);
    FBold->setFont(font);
    font.setBold(false);
    font.setItalic(true);
    FItalic->setFont(font);
    font.setItalic(false);
    font.setUnderline(true);
    FUnderline->setFont(font);
    for (QToolButton* b : {FBold, FItalic, FUnderline})
        styleRow->addWidget(b);
    styleRow->addSpacing(6);
    // Left, centre and right form an exclusive group whose ids are the alignment values 0..2;
    // vertical centring is a separate toggle.
    auto* alignGroup = new QButtonGroup(this);
    const char* alignNames[] = {"sbAlignLeft", "sbAlignCenter", "sbAlignRight"};
    for (int i = 0; i < 3; ++i) {
        FAlign[std::size_t(i)] = Toggle(alignNames[i], QString());
        FAlign[std::size_t(i)]->setIcon(AlignIcon(i));
        FAlign[std::size_t(i)]->setProperty("tag", i);
        alignGroup->addButton(FAlign[std::size_t(i)], i);
        styleRow->addWidget(FAlign[std::size_t(i)]);
    }
    FMiddle = Toggle("sbAlignMiddle", QString());
    FMiddle->setIcon(AlignIcon(3));
    styleRow->addWidget(FMiddle);
    styleRow->addStretch(1);
    layout->addLayout(styleRow);

    FTextCaption = new QLabel(this);
    FText = new QPlainTextEdit(this);
    FText->setObjectName(QStringLiteral("txtText"));
    FText->setFixedHeight(72);
    // The filter commits pending typing when the box loses focus.
    FText->installEventFilter(this);
    layout->addWidget(FTextCaption);
    layout->addWidget(FText);
    FCommitTimer = new QTimer(this);
    FCommitTimer->setSingleShot(true);
    FCommitTimer->setInterval(kCommitDelayMs);

    connect(FFontName, &QFontComboBox::currentFontChanged, this, [this](const QFont& f) {
        if (!FPending) emit textValueChosen(QStringLiteral("FontName"), cellFontName, f.family());
    });
    // Choosing from the list and finishing an edit both land here; FontSizeEntered ignores the
    // second when the size is unchanged.
    connect(FFontSize, &QComboBox::activated, this, [this] { FontSizeEntered(); });
    connect(FFontSize->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { FontSizeEntered(); });
    connect(FColor, &TColorButton::colorChosen, this, [this](TColor color, bool) {
        emit valueChosen(QStringLiteral("FontColor"), cellFontColor, int(color));
    });
    const std::tuple<QToolButton*, const char*, int> toggles[] = {
        {FBold, "FontBold", cellFontBold},
        {FItalic, "FontItalic", cellFontItalic},
        {FUnderline, "FontUnderline", cellFontUnderline},
        {FMiddle, "Layout", cellLayout},
    };
    // Each toggle emits 1 when down and 0 when up; for FMiddle that is the layout value that
    // SetValues reads back as centred.
    for (const auto& [button, name, cell] : toggles) {
        const QString property = QLatin1String(name);
        connect(button, &QToolButton::clicked, this, [this, property, cell](bool down) {
            emit valueChosen(property, cell, down ? 1 : 0);
        });
    }
    connect(alignGroup, &QButtonGroup::idClicked, this,
            [this](int id) { emit valueChosen(QStringLiteral("Alignment"), cellAlignment, id); });
    connect(FText, &QPlainTextEdit::textChanged, this, [this] {
        if (FPending) return;
        FTextDirty = true;
        emit textEdited(FText->toPlainText());
        // Each change restarts the single-shot timer, so only a pause of 800 ms commits.
        FCommitTimer->start();
    });
    connect(FCommitTimer, &QTimer::timeout, this, [this] {
        // If focus loss or SetText has already committed, there is nothing left to do.
        if (!FTextDirty) return;
        FTextDirty = false;
        emit textCommitted();
    });
}

// Makes a checkable 24-pixel tool button; its glyph is empty for the alignment buttons, which get
// icons instead.
QToolButton* TTextPanel::Toggle(const char* name, const QString& glyph)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(glyph);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    return button;
}

void TTextPanel::FontSizeEntered()
{
    if (FPending) return;
    bool ok = false;
    const int size = FFontSize->currentText().trimmed().toInt(&ok);
    // Text that is not a whole number, or lies outside TImgText's size range, is ignored and stays
    // typed in the box.
    if (!ok || size < TImgText::kMinFontSize || size > TImgText::kMaxFontSize) return;
    // With 12 shown, pressing Enter on 12 emits nothing; typing 13 emits once and makes 13 the
    // shown size.
    if (FFontSize->property("shown").toInt() == size) return;
    FFontSize->setProperty("shown", size);
    emit valueChosen(QStringLiteral("FontSize"), cellFontSize, size);
}

void TTextPanel::SetValues(const TTextValues& values)
{
    FPending = true;
    // An empty font name leaves the font box as it is.
    if (!values.FontName.isEmpty()) FFontName->setCurrentFont(QFont(values.FontName));
    // The loaded size becomes the shown size, so a later Enter on it emits nothing.
    FFontSize->setProperty("shown", values.FontSize);
    FFontSize->setCurrentText(QString::number(values.FontSize));
    FColor->SetColor(values.FontColor, true);
    FBold->setChecked(values.Bold);
    FItalic->setChecked(values.Italic);
    FUnderline->setChecked(values.Underline);
    for (int i = 0; i < 3; ++i)
        FAlign[std::size_t(i)]->setChecked(i == values.Alignment);
    FMiddle->setChecked(values.Layout == 1);
    FPending = false;
}

bool TTextPanel::FocusText()
{
    if (FText->isHidden()) return false;
    FText->setFocus(Qt::OtherFocusReason);
    // Selecting all lets the first keystroke replace the text.
    FText->selectAll();
    return true;
}

void TTextPanel::SetText(bool shown, const QString& text)
{
    // Typing that is not yet an undo step becomes one before the box shows another object.
    if (FTextDirty) {
        FCommitTimer->stop();
        FTextDirty = false;
        emit textCommitted();
    }
    FTextCaption->setVisible(shown);
    FText->setVisible(shown);
    // Equal text is not set again, so the box keeps its cursor position.
    if (FText->toPlainText() == text) return;
    // FPending keeps the loaded text from counting as typing.
    FPending = true;
    FText->setPlainText(text);
    FPending = false;
}

bool TTextPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box commits at once instead of waiting for the timer.
    if (watched == FText && event->type() == QEvent::FocusOut && FTextDirty) {
        FCommitTimer->stop();
        FTextDirty = false;
        emit textCommitted();
    }
    return QWidget::eventFilter(watched, event);
}

void TTextPanel::ApplyLanguage()
{
    FHeading->setText(LangText(Txt::ToolText));
    FFontName->setToolTip(LangText(Txt::Font));
    FFontSize->setToolTip(LangText(Txt::FontSize));
    FColor->SetTexts(LangText(Txt::TextColour), QString(), LangText(Txt::MoreColours),
                     LangText(Txt::PickFromPicture));
    FBold->setToolTip(LangText(Txt::Bold));
    FItalic->setToolTip(LangText(Txt::Italic));
    FUnderline->setToolTip(LangText(Txt::Underline));
    FAlign[0]->setToolTip(LangText(Txt::AlignLeft));
    FAlign[1]->setToolTip(LangText(Txt::AlignCentre));
    FAlign[2]->setToolTip(LangText(Txt::AlignRight));
    FMiddle->setToolTip(LangText(Txt::CentreVertically));
    FTextCaption->setText(LangText(Txt::TextCaption));
}
