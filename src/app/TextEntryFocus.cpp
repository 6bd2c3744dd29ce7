/*
 * Decides whether a widget takes typed text: editable combo boxes, text editors that are not
 * read-only, and every line edit or spin box.
 */
#include "app/TextEntryFocus.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

bool IsTextEntry(const QWidget* widget)
{
    if (!widget) return false;
    // A combo box counts only when editable, since a plain one takes no typing.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}
