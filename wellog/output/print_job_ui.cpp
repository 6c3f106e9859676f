/*
 * Gathers what the diary window shows into a PrintPage and draws that page on a QPrinter, for
 * paper or for a PDF. PrintPageOn does the drawing for both: SavePagePdf sets up a PDF printer on
 * a scratch file, hands it to PrintPageOn and copies the finished bytes to the user's path. The
 * abort flag is the state shared along the way: AbortGuard initialises it, AbortProc is polled
 * between the page parts, and GetAbortFlg decides at the end whether the job is kept or discarded.
 */
#include "wellog/output/print_job_ui.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWidget>

#include "controls/printer.h"
#include "platform/atomic_file.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/diary/analysis_area_ui.h"
#include "wellog/diary/day_list_widget.h"
#include "wellog/diary/diary_window.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/resources/program_switches.h"
#include "wellog/users/diary_set.h"

PrintPage CurrentPrintPage(const DiaryWindow &window, bool monochrome)
{
    const bool stepsAsExercise = ProgramSwitches().StepsAsExercise();
    const DiaryChoices &choices = window.Choices();
    // Without a day list the selection is -1, and without a date bar the date below is a null
    // QDate.
    const int selected = window.DayList() ? window.DayList()->SelectedLine() : -1;
    PanelData panel =
        MakePanelData(Diary(), window.Analysis(), window.Colors(), window.Ascent(), selected, stepsAsExercise);
    const QDate date = window.DateBar() ? window.DateBar()->Date() : QDate();
    GraphData graph = MakeGraphData(Diary(), window.Colors(), window.Ascent(), choices.graphItem1, choices.graphItem2,
                                    choices.span, choices.graphKey, date, stepsAsExercise, 0);
    // Both data sets are moved into the page, so neither may be read after this call.
    return MakePrintPage(std::move(panel), std::move(graph), choices.periodKind, choices.periodKey, monochrome);
}

namespace {

// The abort dialog lives while the page is drawn; the main window is disabled meanwhile
// and enabled again whichever way the job ends.
class AbortGuard
{
public:
    AbortGuard(QWidget *mainWindow, const PrintPage &page) : m_main(mainWindow)
    {
        // Runs before the test for a main window, because GoOn and GetAbortFlg are used in a job
        // without a window too.
        InitAbortFlg();
        if (!mainWindow)
            return;
        // Everything from here on is undone by the destructor. Without a main window neither
        // pointer is set to anything, and the destructor does nothing.
        mainWindow->setEnabled(false);
        const int mascot = page.panel.header ? page.panel.header->mascot : 0;
        m_dialog = new AbortDlg(mainWindow, QStringLiteral("印刷中です。しばらくお待ちください。"),
                                QStringLiteral("IDB_%1_PRINT").arg(MascotResourceName(mascot)),
                                QStringLiteral("印刷中断"));
        // The dialog must take clicks while its owner is disabled.
        m_dialog->setEnabled(true);
        m_dialog->show();
    }
    ~AbortGuard()
    {
        if (m_dialog)
            m_dialog->close();
        if (m_main)
            m_main->setEnabled(true);
    }
    // A copy would close the dialog and enable the main window while the first guard is still in
    // use.
    AbortGuard(const AbortGuard &) = delete;
    AbortGuard &operator=(const AbortGuard &) = delete;

    // Lets the dialog's events through: true while the user has not stopped the job.
    bool GoOn() const { return AbortProc(nullptr, 0) != 0; }

private:
    // GoOn lets events through, so either widget may be destroyed during the job. A QPointer then
    // turns null and the destructor skips it.
    QPointer<QWidget> m_main;
    QPointer<AbortDlg> m_dialog;
};

}  // namespace

PrintResult PrintPageOn(QPrinter &printer, const PrintPage &page, const PrintSettings &settings, QWidget *mainWindow,
                        Owner *owner, const QString &documentName)
{
    // The colour mode and the job name have to be set before painter.begin() starts the job.
    printer.setColorMode(settings.monochrome ? QPrinter::GrayScale : QPrinter::Color);
    printer.setDocName(documentName);
    // Lives until the function returns, so each return below closes the dialog and enables the
    // main window.
    const AbortGuard guard(mainWindow, page);
    // A stop at this point comes before the painter has begun, so there is no job to abort and no
    // file to remove.
    if (!guard.GoOn())
        return PrintResult::Cancelled;

    const QPageLayout layout = printer.pageLayout();
    const QRectF printable = layout.paintRect(QPageLayout::Millimeter);
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    // The margins are kept as text; text that is not a number becomes 0 cm here.
    const PrintMapping mapping =
        ComputePrintMapping(printable.width(), printable.height(), landscape, settings.marginsInNumbers,
                            settings.top.toDouble(), settings.left.toDouble());

    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowOwnerMessage(owner, "印刷を開始できませんでした。プリンタの設定を確かめてください。", "印刷", MsgIcon::Error);
        return PrintResult::Failed;
    }
    // The same printable area as above, now in device pixels. Only the sizes of the two are passed
    // on, and together they give the pixels per millimetre.
    const QRect device = printer.pageLayout().paintRectPixels(printer.resolution());
    ApplyPrintMapping(painter, mapping, printable.size(), device.size());
    // A part that has begun is drawn whole; the user's stop takes effect before the next one.
    for (PagePart part : kPageParts) {
        if (!guard.GoOn())
            break;
        DrawPagePart(painter, page, part);
    }
    // Both the break and the normal end of the loop arrive here, and the flag tells them apart.
    if (GetAbortFlg()) {
        // The job is discarded: the print system drops it, and a file written so far goes.
        printer.abort();
        // The painter ends before the file is removed, as Windows does not delete a file that is
        // still open. On paper the file name is empty and there is nothing to remove.
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        return PrintResult::Cancelled;
    }
    // end() runs first, so the printer state is read after the last output has been handed over.
    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        ShowOwnerMessage(owner, "印刷できませんでした。プリンタの状態を確かめてください。", "印刷", MsgIcon::Error);
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}

void SetUpPdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // A4 less these margins leaves 200 by 287 mm to print on. Without margins in numbers the zoom
    // is then 200 * 10 / 1953, about 1.02.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5),
                                      QPageLayout::Millimeter));
}

PrintResult SavePagePdf(const QString &path, const PrintPage &page, const PrintSettings &settings,
                        QWidget *mainWindow, Owner *owner, const QString &documentName)
{
    // The page is made in a private file first and then written to its place the checked
    // way, so a stopped or failed save never leaves half a file where the user asked.
    QTemporaryDir scratch;
    // The directory and the PDF in it are deleted when scratch goes out of scope, on success and
    // failure alike.
    if (!scratch.isValid()) {
        ShowOwnerMessage(owner, "PDFファイルを作る場所がありません。", "PDFに保存", MsgIcon::Error);
        return PrintResult::Failed;
    }
    const QString made = scratch.filePath(QStringLiteral("page.pdf"));
    PrintResult result;
    {
        // The inner block destroys the printer before the file is opened for reading, so nothing
        // still holds or writes it.
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, made);
        result = PrintPageOn(printer, page, settings, mainWindow, owner, documentName);
    }
    // No message here: PrintPageOn has already reported a failure, and a stop by the user needs
    // none.
    if (result != PrintResult::Printed)
        return result;
    QFile file(made);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowOwnerMessage(owner, "PDFファイルを作れませんでした。", "PDFに保存", MsgIcon::Error);
        return PrintResult::Failed;
    }
    const QByteArray bytes = file.readAll();
    // The user's path is first touched here, with the whole PDF already in memory.
    const WriteResult written = WriteFileAtomically(path, bytes);
    if (!written.Ok()) {
        ShowOwnerMessage(owner, WithWriteReason("PDFファイルを保存できませんでした。", written), "PDFに保存",
                         MsgIcon::Error);
        return PrintResult::Failed;
    }
    return PrintResult::Printed;
}
