// Printing offscreen: the page drawn in its paper style, the print dialog and its stored
// choices, the job stopped from the abort dialog, and the PDF of the sample user's month.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "controls/calendar.h"
#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/printer.h"
#include "support/dialog_controls.h"
#include "support/diary_fixture.h"
#include "support/panel_fixture.h"
#include "support/shell_fixture.h"
#include "wellog/diary/diary_window.h"
#include "wellog/output/print_dialog.h"
#include "wellog/output/print_job_ui.h"
#include "wellog/output/print_page_renderer.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"

namespace {

QString U(const char *utf8) { return QString::fromUtf8(utf8); }

// The colour of the first logged text containing needle; a missing text fails.
QColor ColorOf(const Rendered &r, const QString &needle)
{
    const PanelText *t = r.Find(needle);
    if (!t) {
        ADD_FAILURE() << "no text " << needle.toStdString();
        return QColor();
    }
    return t->color;
}

struct PageCase
{
    DiaryHeader header = PanelHeader();
    AnalysisResult analysis = PanelWeek();
    std::vector<DayRecord> days = {PanelDay("20260601", 66.0), PanelDay("20260602", 65.0)};

    PrintPage Page(bool monochrome, AnalysisPeriod period = kPeriodWeek, const char *key = "20260531")
    {
        PanelData panel = PanelDataFor(header, analysis, DefaultPaletteColors());
        GraphData graph;
        graph.header = &header;
        graph.days = &days;
        graph.item1 = 1;
        graph.item2 = 2;
        graph.span = kSpanMonth;
        graph.graphKey = "202606";
        return MakePrintPage(panel, graph, period, key, monochrome);
    }
    Rendered Render(const PrintPage &page)
    {
        Rendered r;
        r.image = QImage(1900, 2780, QImage::Format_RGB32);
        r.image.fill(Qt::white);
        QPainter painter(&r.image);
        DrawPrintPage(painter, page, &r.texts);
        return r;
    }
};

TEST(PrintPage, ColourPageKeepsFiguresBlackAndTheProgressInItsInks)
{
    PageCase c;
    const Rendered r = c.Render(c.Page(false));
    const PanelText *weight = r.Find(U("体　　重:"));
    ASSERT_NE(weight, nullptr);
    EXPECT_EQ(weight->at, QPoint(21, 243 + 84 + 42));  // the second row of the weight block
    const PanelText *rated = r.Find(QStringLiteral("109"));  // body fat above its range
    ASSERT_NE(rated, nullptr);
    EXPECT_EQ(rated->color, QColor(Qt::black));
    ASSERT_NE(r.Find(U("スタート:")), nullptr);
    EXPECT_EQ(ColorOf(r, U("スタート:")), QColor::fromRgb(PrintColor(13, false)));
    EXPECT_EQ(ColorOf(r, U("現在:")), QColor::fromRgb(PrintColor(14, false)));
    EXPECT_EQ(ColorOf(r, U("ゴール:")), QColor::fromRgb(PrintColor(15, false)));
    ASSERT_TRUE(r.Has(U("AnalyzeReport  2026/05/31 - 2026/06/06")));
    EXPECT_EQ(r.Find(U("AnalyzeReport  2026/05/31 - 2026/06/06"))->at, QPoint(2, 189));
    EXPECT_TRUE(r.Has(U("～週間分析～")));
    // The life activity at its full share: 65 kg x 22.3 = 1449, x 0.5 = 724.5, shown as 725 (no
    // reduction for the 30 minutes of exercise); the balance -449 in black.
    EXPECT_TRUE(r.Has(U("1974kc - (1449kc + 725kc + 250kc) = ")));
    EXPECT_EQ(ColorOf(r, QStringLiteral("-449")), QColor(Qt::black));
    EXPECT_TRUE(r.Has(QStringLiteral("RadarChart")));
    EXPECT_TRUE(r.Has(QStringLiteral("LineGraph 2026/06")));
    // The character box: its frame in print colour 0.
    EXPECT_EQ(r.image.pixelColor(1285, 700), QColor::fromRgb(PrintColor(0, false)));
}

TEST(PrintPage, MonochromeTurnsColouredTextsBlackAndFramesGrey)
{
    PageCase c;
    const Rendered r = c.Render(c.Page(true));
    ASSERT_FALSE(r.texts.empty());
    for (const PanelText &t : r.texts) {
        SCOPED_TRACE(t.text.toStdString());
        const bool black = t.color == QColor(Qt::black), grey = t.color == QColor(192, 192, 192);
        EXPECT_TRUE(black || grey);
    }
    const QColor frame = QColor::fromRgb(PrintColor(0, true));
    EXPECT_EQ(frame, QColor(150, 150, 150));
    EXPECT_EQ(r.image.pixelColor(1285, 700), frame);  // character box
    EXPECT_EQ(r.image.pixelColor(9, 1700), frame);    // radar chart box
    EXPECT_EQ(r.image.pixelColor(9, 2400), frame);    // line graph box
    EXPECT_EQ(r.image.pixelColor(8, 100), frame);     // header band
}

TEST(PrintPage, MissingDataShowsTheTextsForIt)
{
    PageCase c;
    c.header.item_body_fat = 0;
    c.header.item_meals = c.header.item_exercise = c.header.item_sleep = 0;
    c.analysis = AnalysisResult{};
    c.days.clear();
    const Rendered r = c.Render(c.Page(false, kPeriodMonth, "202606"));
    EXPECT_EQ(ColorOf(r, U("評　　価:-----")), QColor(192, 192, 192));
    EXPECT_TRUE(r.Has(U("体　　重:-----kg")));
    EXPECT_FALSE(r.Has(U("体脂肪率:20.0%")));
    EXPECT_FALSE(r.Has(U("目標体重")));  // the character box stays empty without a weight

    // Nothing at all: no user, no analysis, no days.
    const Rendered empty = c.Render(MakePrintPage(PanelData{}, GraphData{}, kPeriodDay, "", false));
    EXPECT_TRUE(empty.Has(U("体　　重:-----kg")));
}

class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterProgramPictures();
        m_world.Owner().SetLenient(false);
    }
    void TearDown() override { SetDefaultPrinterProbe({}); }

    PrintDialog *Make()
    {
        auto page = [this](bool monochrome) { return m_case.Page(monochrome); };
        return new PrintDialog(nullptr, &m_world.Owner(), page, nullptr, QStringLiteral("ウェルログ 2007 山田"), 0);
    }

    ShellWorld m_world;
    PageCase m_case;
};

TEST_F(PrintDialogTest, ChoicesAreStoredAndReadBack)
{
    SetDefaultPrinterProbe([] { return QString(); });
    std::unique_ptr<PrintDialog> dialog(Make());
    dialog->show();
    auto *top = Find<NumEdit>(*dialog, "topField");
    auto *topSpin = Find<QSpinBox>(*dialog, "topFieldSpin");
    ASSERT_TRUE(top && topSpin);
    EXPECT_TRUE(Find<QRadioButton>(*dialog, "colorPrint")->isChecked());
    EXPECT_EQ(top->text(), QStringLiteral("0.2"));
    EXPECT_FALSE(top->isEnabled());  // only with "数値で指定"
    EXPECT_FALSE(topSpin->isEnabled());

    QTest::mouseClick(Find<QRadioButton>(*dialog, "monoPrint"), Qt::LeftButton);
    QTest::mouseClick(Find<QRadioButton>(*dialog, "numberMargins"), Qt::LeftButton);
    EXPECT_TRUE(top->isEnabled());
    topSpin->setValue(10);
    EXPECT_EQ(top->text(), QStringLiteral("1.0"));
    auto *left = Find<NumEdit>(*dialog, "leftField");
    left->setFocus();
    QTest::keyClicks(left, QStringLiteral("0.5"));
    EXPECT_EQ(left->text(), QStringLiteral("0.5"));

    // Paper without a printer: the message, and the dialog stays for the PDF.
    m_world.Owner().Expect(MsgResult::Ok, "印刷可能なプリンタが設定されていません。", "印刷中止");
    Click(*dialog, "print");
    EXPECT_TRUE(m_world.Owner().AllAnswered());
    EXPECT_TRUE(dialog->isVisible());

    std::unique_ptr<PrintDialog> again(Make());
    EXPECT_TRUE(Find<QRadioButton>(*again, "monoPrint")->isChecked());
    EXPECT_TRUE(Find<QRadioButton>(*again, "numberMargins")->isChecked());
    EXPECT_EQ(Find<NumEdit>(*again, "topField")->text(), QStringLiteral("1.0"));
    EXPECT_EQ(Find<NumEdit>(*again, "leftField")->text(), QStringLiteral("0.5"));
    EXPECT_EQ(Find<QSpinBox>(*again, "leftFieldSpin")->value(), 5);
    QTest::mouseClick(Find<QRadioButton>(*again, "alignedMargins"), Qt::LeftButton);
    EXPECT_FALSE(Find<NumEdit>(*again, "topField")->isEnabled());
}

TEST_F(PrintDialogTest, PdfFromTheDialogWorksWithoutAPrinter)
{
    SetDefaultPrinterProbe([] { return QString(); });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    PrintDialog::SetPdfPathChooser([&](QWidget *, const QString &suggested) {
        EXPECT_TRUE(suggested.endsWith(U("ウェルログ 2007 山田.pdf")));
        return path;
    });
    std::unique_ptr<PrintDialog> dialog(Make());
    dialog->show();
    Click(*dialog, "pdf");
    PrintDialog::SetPdfPathChooser({});
    EXPECT_EQ(dialog->result(), 1);
    ASSERT_TRUE(QFile::exists(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
}

TEST_F(PrintDialogTest, WithoutDaysNothingCanBePrinted)
{
    m_world.AddUsers({{1, "山田"}});
    m_world.WriteUserDiary(1, "山田", {});
    RegisterOutputDialogs();
    DiaryUnderTest d = OpenFirstUser(m_world);
    m_world.Owner().Expect(MsgResult::Ok, "データが入力されていないので印刷できません。", "印刷");
    EXPECT_LE(CreateModalDialog(d.window.get(), dialog_name::IDD_PRINT), 0);
    EXPECT_TRUE(m_world.Owner().AllAnswered());
}

// The abort dialog's "印刷中断" pressed once the page has begun: the job is discarded and
// the file it was writing is gone; the main window is usable again.
TEST(PrintJob, AbortDiscardsTheJob)
{
    RegisterProgramPictures();
    ScriptedOwner owner;
    PageCase c;
    QTemporaryDir dir;
    QWidget main;
    main.show();
    for (int presses : {2, 3}) {
        SCOPED_TRACE(presses);
        const QString path = dir.filePath(QStringLiteral("job%1.pdf").arg(presses));
        QPrinter printer(QPrinter::HighResolution);
        SetUpPdfPrinter(printer, path);
        // Each pass through the abort procedure handles the events posted before it: the
        // button is pressed after that many passes, that is inside the job.
        std::function<void(int)> pressLater = [&](int left) {
            QTimer::singleShot(0, [&, left] {
                if (left > 1)
                    return pressLater(left - 1);
                auto *dialog = main.findChild<AbortDlg *>(QStringLiteral("AbortDlg"));
                ASSERT_TRUE(dialog);
                EXPECT_EQ(dialog->CancelButton()->text(), U("印刷中断"));
                EXPECT_TRUE(main.findChild<QWidget *>(QStringLiteral("picture")));
                QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
            });
        };
        pressLater(presses);
        EXPECT_EQ(PrintPageOn(printer, c.Page(false), PrintSettings{}, &main, &owner, QStringLiteral("doc")),
                  PrintResult::Cancelled);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(main.isEnabled());
        QApplication::processEvents();
        EXPECT_FALSE(main.findChild<AbortDlg *>(QStringLiteral("AbortDlg")));
    }
    // Left alone, the same job writes its page.
    const QString path = dir.filePath(QStringLiteral("whole.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, path);
    EXPECT_EQ(PrintPageOn(printer, c.Page(false), PrintSettings{}, &main, &owner, QStringLiteral("doc")),
              PrintResult::Printed);
    EXPECT_TRUE(QFile::exists(path));
}

// The print system refuses the job: the user is told and the main window is usable again.
TEST(PrintJob, RefusedJobIsTold)
{
    ScriptedOwner owner;
    owner.SetLenient(true);
    PageCase c;
    QWidget main;
    main.show();
    QPrinter printer(QPrinter::HighResolution);
    SetUpPdfPrinter(printer, QStringLiteral("/nonexistent-folder/job.pdf"));
    EXPECT_EQ(PrintPageOn(printer, c.Page(false), PrintSettings{}, &main, &owner, QStringLiteral("doc")),
              PrintResult::Failed);
    ASSERT_EQ(owner.shown().size(), 1u);
    EXPECT_EQ(owner.shown()[0].message.caption, "印刷");
    EXPECT_TRUE(main.isEnabled());
}

// The default printer is taken at start-up; a change of it is noticed, and its absence
// is told.
TEST(Printers, DefaultPrinterAndItsChange)
{
    QString name = QStringLiteral("office");
    SetDefaultPrinterProbe([&] { return name; });
    SelectDefaultPrinter(nullptr);
    ASSERT_TRUE(SelectedPrinter());
    EXPECT_EQ(CheckPrinter(nullptr), PrinterCheck::Unchanged);
    name = QStringLiteral("upstairs");
    EXPECT_EQ(CheckPrinter(nullptr), PrinterCheck::Changed);
    EXPECT_EQ(CheckPrinter(nullptr), PrinterCheck::Unchanged);
    name.clear();
    ScriptedOwner owner;
    owner.Expect(MsgResult::Ok, "印刷可能なプリンタが設定されていません。", "印刷中止");
    EXPECT_EQ(CheckPrinter(&owner), PrinterCheck::NoPrinter);
    EXPECT_FALSE(SelectedPrinter());
    EXPECT_TRUE(owner.AllAnswered());
    SetDefaultPrinterProbe({});
}

// A PDF to a folder that cannot take it: the user is told, nothing is reported as saved.
TEST(PrintJob, PdfThatCannotBeWrittenIsTold)
{
    ScriptedOwner owner;
    owner.SetLenient(true);
    PageCase c;
    EXPECT_EQ(SavePagePdf(QStringLiteral("/nonexistent-folder/page.pdf"), c.Page(false), PrintSettings{}, nullptr,
                          &owner, QStringLiteral("doc")),
              PrintResult::Failed);
    ASSERT_EQ(owner.shown().size(), 1u);
    EXPECT_EQ(owner.shown()[0].message.caption, "PDFに保存");
}

QString RunTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The sample user's month analysis as a PDF: one A4 page whose text holds the header and
// the report's rows. The rendering of the page and the diary window are kept as pictures.
TEST(PrintPdf, SampleUsersMonth)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftotext.isEmpty() || pdfinfo.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/bootstrap installs them)";
    ShellWorld world(QDate(2026, 12, 1));
    ASSERT_TRUE(world.CopyStaging(QStringLiteral(WELLOG_STAGING_DIR))) << "the build makes the sample user";
    world.Owner().SetLenient(true);
    RegisterProgramPictures();
    DiaryUnderTest d = MakeDiaryWindow(world);
    const auto users = ReadUserTable();
    ASSERT_TRUE(users && !users->empty());
    ASSERT_TRUE(d.window->OpenUser(users->front().record));
    QComboBox *period = d.window->Combo(DiaryWindow::kPeriodCombo);
    period->setCurrentIndex(kPeriodMonth);
    emit period->activated(kPeriodMonth);
    QApplication::processEvents();
    ASSERT_EQ(d.window->Choices().periodKind, kPeriodMonth);
    // Weight and body fat over the month.
    for (auto [id, item] : {std::pair{DiaryWindow::kGraph1, 1}, std::pair{DiaryWindow::kGraph2, 2}}) {
        QComboBox *combo = d.window->Combo(id);
        combo->setCurrentIndex(combo->findData(item));
        emit combo->activated(combo->currentIndex());
    }
    QComboBox *span = d.window->Combo(DiaryWindow::kSpanCombo);
    if (d.window->Choices().span != kSpanMonth) {
        span->setCurrentIndex(kSpanMonth);
        emit span->activated(kSpanMonth);
    }
    QApplication::processEvents();
    ASSERT_EQ(d.window->Choices().graphItem1, 1);
    ASSERT_EQ(d.window->Choices().span, kSpanMonth);

    const QString shots = QStringLiteral(WELLOG_SHOTS_DIR);
    QDir().mkpath(shots);
    const QString pdf = shots + QStringLiteral("/sample_month.pdf");
    QFile::remove(pdf);
    const DiaryHeader &h = Diary().Header();
    ASSERT_EQ(SavePagePdf(pdf, CurrentPrintPage(*d.window, false), PrintSettings{}, d.window.get(), &world.Owner(),
                          PrintDocumentName(h)),
              PrintResult::Printed);

    const QString info = RunTool(pdfinfo, {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    EXPECT_TRUE(info.contains(U("ウェルログ 2007 ") + FieldText(h.user_name))) << info.toStdString();

    // The font's one glyph for the wave dash and the full-width tilde comes back as the
    // former.
    const QString text = RunTool(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .replace(QChar(0x301C), QChar(0xFF5E));
    const QStringList header = PageHeaderLines(h);
    const QString key = QString::fromStdString(d.window->Choices().periodKey);
    for (const QString &needle :
         {U("ウェルログ 2007"), header[0], U("目標値 体重:"), U("ﾒｯｾｰｼﾞ:"),
          U("AnalyzeReport  ") + key.left(4) + u'/' + key.mid(4, 2), U("～月間分析～"), U("体　　重:"),
          U("適正体重:"), U("カロリーバランス"), U("体    温:"), QStringLiteral("RadarChart"),
          QStringLiteral("LineGraph ") + key.left(4) + u'/' + key.mid(4, 2), U("予定体重")}) {
        SCOPED_TRACE(needle.toStdString());
        EXPECT_TRUE(text.simplified().contains(needle.simplified())) << text.toStdString();
    }

    // Pictures to look at: the page as the paper shows it, and the window beside it.
    RunTool(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), QStringLiteral("-singlefile"),
                   pdf, shots + QStringLiteral("/sample_month_pdf")});
    EXPECT_TRUE(QFile::exists(shots + QStringLiteral("/sample_month_pdf.png")));
    d.window->grab().save(shots + QStringLiteral("/sample_month_window.png"));
    PrintDialog dialog(d.window.get(), &world.Owner(), [](bool) { return PrintPage{}; }, nullptr, QString(), 0);
    dialog.show();
    QApplication::processEvents();
    dialog.grab().save(shots + QStringLiteral("/print_dialog.png"));
}

}  // namespace
