#pragma once
// The printers the print dialog offers: the system's printers (through its print service),
// then printing to a PDF file, which every user has.
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;

// The system's printer names, in its order. Tests replace the hook.
using TPrinterNamesHook = std::function<QStringList()>;
TPrinterNamesHook& PrinterNamesHook();
QStringList SystemPrinterNames();

// The entries of the printer list: the system's names, then an empty name for the PDF file.
QStringList PrinterChoices();

// A printer for a name of PrinterChoices, not full page (drawing starts at the printable
// area). The PDF file printer prints at 600 dpi on a page without unprintable edges.
std::unique_ptr<QPrinter> MakePrinter(const QString& name);
bool IsPdfPrinter(const QPrinter& printer);
