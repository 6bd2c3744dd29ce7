/*
 * Builds and runs the modal About dialog: the program title in a larger bold font, a version line,
 * optional links to the web site and the help page, and an OK button. The dialog lives on the
 * stack and every widget is parented to it, so all of them are destroyed when ShowAboutBox
 * returns.
 */
#include "app/AboutBox.h"

#include "app/WindowServices.h"
#include "appcore/Globals.h"
#include "dialogs/DialogExec.h"
#include "lang/Texts.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#ifndef PE_VERSION
// Used when the build defines no version.
#define PE_VERSION "0"
#endif

namespace {

// A link that opens a page of the program's web site.
QLabel* WebLink(QDialog& box, const char* name, const QString& text, const QString& page)
{
    auto* link =
        new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(page, text.toHtmlEscaped()), &box);
    link->setObjectName(QLatin1String(name));
    link->setAlignment(Qt::AlignCenter);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // A click hands the href to OpenWebPage. The connection is tied to the dialog's lifetime.
    QObject::connect(link, &QLabel::linkActivated, &box,
                     [](const QString& target) { OpenWebPage(target); });
    return link;
}

} // namespace

void ShowAboutBox(QWidget* parent)
{
    QDialog box(parent);
    box.setObjectName(QStringLiteral("TfrmAbout"));
    box.setWindowTitle(LangText(Txt::MenuAbout));
    auto* layout = new QVBoxLayout(&box);
    auto* name = new QLabel(AppTitleText(), &box);
    QFont font = name->font();
    // Six points larger than the label's default size.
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
    // Without a web address there are no pages to link to.
    if (HasWebPages()) {
        layout->addWidget(WebLink(box, "lblWebSite", LangText(Txt::MenuWebSite), ProductTag));
        layout->addWidget(WebLink(box, "lblHelp", LangText(Txt::MenuHelp), QStringLiteral("FAQ")));
    }
    layout->addWidget(buttons);
    // Returns once the dialog is closed, for example by OK.
    ExecDialog(box);
}
