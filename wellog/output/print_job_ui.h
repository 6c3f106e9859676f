#pragma once

#include <QString>

#include "platform/owner.h"
#include "wellog/output/print_layout.h"
#include "wellog/output/print_page_renderer.h"

class DiaryWindow;
class QPrinter;
class QWidget;

// Printing the page of the analysis: on the selected printer with the printing-in-progress
// dialog, into a PDF file, or for the preview.

// The page of what the diary window shows now: its analysis and its line graph.
PrintPage CurrentPrintPage(const DiaryWindow &window, bool monochrome);

enum class PrintResult
{
    Printed,
    Cancelled,  // the user stopped it; nothing was sent
    Failed,     // the print system refused; the user was told
};

// Prints the page on printer: colour mode from the settings, the page mapped by the
// margins. With a main window, it is disabled while the abort dialog ("印刷中断") lets
// the user stop the job between the parts of the page; a stopped job is discarded.
PrintResult PrintPageOn(QPrinter &printer, const PrintPage &page, const PrintSettings &settings, QWidget *mainWindow,
                        Owner *owner, const QString &documentName);

// Makes printer write an A4 portrait PDF with 5 mm margins to path.
void SetUpPdfPrinter(QPrinter &printer, const QString &path);
// Writes the page as a one-page A4 PDF to path.
PrintResult SavePagePdf(const QString &path, const PrintPage &page, const PrintSettings &settings,
                        QWidget *mainWindow, Owner *owner, const QString &documentName);
