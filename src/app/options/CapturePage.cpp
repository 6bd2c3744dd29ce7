/*
 * Builds the capture hot key page: one grid row per hot key with a check box, the fixed modifiers
 * label and a one-character key field, and under them a note shown when the session cannot take
 * keys. The page changes nothing itself. Each change goes to one of the two callbacks, and the
 * controls then show the answer, so a refused change is undone on screen. ShowHotkeys reads every
 * row back from the table and is called once at the end of construction. While it runs, and while
 * a toggle is being answered, FPending is set so that code-driven setChecked calls do not reach
 * the window again.
 */
#include "app/options/CapturePage.h"

#include "app/WindowServices.h"
#include "capture/HotkeyTable.h"
#include "lang/Texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

// hotkeys is kept by reference, so the table must outlive the page.
TCapturePage::TCapturePage(const THotkeyTable& hotkeys,
                           std::function<bool(int row, bool on)> setEnabled,
                           std::function<bool(int row, QChar key)> setKey, QWidget* parent)
    : QWidget(parent), FHotkeys(hotkeys), FSetEnabled(std::move(setEnabled)),
      FSetKey(std::move(setKey))
{
    setObjectName(QStringLiteral("tabCapture"));
    // Pairs a row of the hot key table with the caption of its check box.
    struct TRowText {
        int Row;
        TLangId Text;
    };
    // The page's order: rectangle, active window, menu, full screen.
    static const TRowText rows[] = {{5, Txt::HotkeyEnableRect},
                                    {7, Txt::HotkeyEnableActiveWindow},
                                    {6, Txt::HotkeyEnableMenu},
                                    {8, Txt::HotkeyEnableFullScreen}};
    auto* grid = new QGridLayout(this);
    int line = 0;
    for (const TRowText& r : rows) {
        TRowControls controls;
        controls.Row = r.Row;
        controls.Check = new QCheckBox(LangText(r.Text), this);
        controls.Check->setObjectName(QStringLiteral("chkHotKey%1").arg(r.Row));
        controls.Key = new QLineEdit(this);
        controls.Key->setObjectName(QStringLiteral("editHotKey%1").arg(r.Row));
        controls.Key->setAlignment(Qt::AlignCenter);
        controls.Key->setMaxLength(1);
        // The width of three 'W' characters leaves room around the single centred character.
        controls.Key->setFixedWidth(controls.Key->fontMetrics().horizontalAdvance(u'W') * 3);
        // Key presses in the field reach eventFilter before the line edit sees them.
        controls.Key->installEventFilter(this);
        // The modifiers are fixed.
        auto* modifiers = new QLabel(QStringLiteral("Ctrl + Shift +"), this);
        grid->addWidget(controls.Check, line, 0);
        grid->addWidget(modifiers, line, 1);
        grid->addWidget(controls.Key, line, 2);
        ++line;
        const int row = r.Row;
        QCheckBox* check = controls.Check;
        // Answering a toggle with setChecked emits toggled again, and FPending makes that nested
        // call return. For example, checking row 5 while FSetEnabled answers false sets the box
        // back to false, and the second toggled(false) is ignored.
        connect(check, &QCheckBox::toggled, this, [this, row, check](bool on) {
            if (FPending) return;
            FPending = true;
            // A key another program holds leaves the box unchecked after the message.
            check->setChecked(FSetEnabled(row, on));
            FPending = false;
        });
        FRows.append(controls);
    }
    lblHotkeysUnavailable = new QLabel(LangText(Txt::HotkeysUnavailable), this);
    lblHotkeysUnavailable->setObjectName(QStringLiteral("lblHotkeysUnavailable"));
    lblHotkeysUnavailable->setWordWrap(true);
    grid->addWidget(lblHotkeysUnavailable, line++, 0, 1, 3);
    // The empty grid line after the note takes the spare height, which keeps the rows at the top.
    grid->setRowStretch(line, 1);
    ShowHotkeys();
}

void TCapturePage::ShowHotkeys()
{
    // Set so that the toggled handlers return without calling FSetEnabled while the boxes are
    // filled from the table.
    FPending = true;
    for (const TRowControls& c : std::as_const(FRows)) {
        // Checked while the key works: a key taken at start by another program shows off.
        c.Check->setChecked(FHotkeys.Wanted(c.Row) && FHotkeys.Grabbed(c.Row));
        c.Key->setText(QString(QChar(FHotkeys.Key(c.Row))));
    }
    // The note appears only when the session cannot take keys.
    lblHotkeysUnavailable->setVisible(!FHotkeys.SessionTakesKeys());
    FPending = false;
}

bool TCapturePage::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base class.
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    for (const TRowControls& c : std::as_const(FRows)) {
        if (watched != c.Key) continue;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Moving between fields stays possible; every other key is the hot key's or nothing.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        const QString text = key->text();
        // Presses without text, such as arrows or Shift, and presses that produce several
        // characters change nothing. When FSetKey refuses, the field keeps its previous key.
        if (text.size() == 1 && FSetKey(c.Row, text.at(0)))
            c.Key->setText(QString(QChar(FHotkeys.Key(c.Row))));
        // Swallowing the press stops the line edit from inserting it, so the field changes only
        // through setText.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
