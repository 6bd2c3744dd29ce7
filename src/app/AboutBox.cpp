#include "app/AboutBox.h"

#include "app/WindowServices.h"
#include "lang/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#ifndef PE_VERSION
#define PE_VERSION "0"
#endif

void ShowAboutBox(QWidget* parent)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("TfrmAbout"));
    box.setWindowTitle(LangText(Txt::MenuAbout));
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel(AppTitleText(), &box);
    QFont font = name->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    name->setFont(font);
    name->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(
        LangText(Txt::AboutVersion) + QStringLiteral(" ") + QStringLiteral(PE_VERSION), &box);
    version->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    layout->addWidget(name);
    layout->addWidget(version);
    layout->addWidget(buttons);
    box.exec();
}
