/*
 * Makes a greyed-out page holding a single wrapped note, for options that cannot be set yet.
 */
#include "app/options/PendingPage.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* PendingPage(QWidget* parent, const char* objectName, const QString& note)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QLatin1String(objectName));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 24, 24, 24);
    auto* label = new QLabel(note, page);
    label->setObjectName(QStringLiteral("lblPending"));
    label->setWordWrap(true);
    layout->addWidget(label);
    layout->addStretch(1);
    // Disabling the page also greys the note and anything else on it.
    page->setEnabled(false);
    return page;
}
