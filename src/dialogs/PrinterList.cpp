/*
 * Lists the printers for the dialog and builds a QPrinter for a chosen entry, with the empty name
 * standing for PDF output. A hook can supply the names in place of the print service.
 */
#include "dialogs/PrinterList.h"

#include <QMarginsF>
#include <QPrinter>
#include <QPrinterInfo>

TPrinterNamesHook& PrinterNamesHook()
{
    static TPrinterNamesHook hook;
    return hook;
}

QStringList SystemPrinterNames()
{
    // An unset std::function tests false, so the system list is used until a hook is installed.
    if (const TPrinterNamesHook& hook = PrinterNamesHook()) return hook();
    return QPrinterInfo::availablePrinterNames();
}

QStringList PrinterChoices()
{
    QStringList names = SystemPrinterNames();
    // Dropping empty names first keeps the appended empty entry as the only one that means PDF.
    names.removeAll(QString());
    names.append(QString());
    return names;
}

std::unique_ptr<QPrinter> MakePrinter(const QString& name)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (name.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setResolution(600);
        printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    } else {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(name);
    }
    printer->setFullPage(false);
    return printer;
}

bool IsPdfPrinter(const QPrinter& printer) { return printer.outputFormat() == QPrinter::PdfFormat; }
