/*
 * Lets the user choose how a page is printed and sends it to paper, a PDF file or a preview. Each
 * of the three first stores the choices, then reads them from the widgets and asks a callback for
 * the page with the monochrome choice of that moment. Paper and PDF output hide the dialog while
 * they work and end it with 1 when they get through; cancelling ends it with 0, and a preview
 * leaves it open. The registered factory refuses to open the dialog when the diary has no days.
 */
#include "wellog/output/print_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/edit_controls.h"
#include "controls/field_spin.h"
#include "controls/picture_controls.h"
#include "controls/printer.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/diary/diary_window.h"
#include "wellog/output/print_job_ui.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/users/diary_set.h"

namespace {

// One chooser shared by all print dialogs, returned by reference so that SetPdfPathChooser can
// assign it. While it is empty, SaveAsPdf uses the platform's file dialog.
std::function<QString(QWidget *, const QString &)> &PdfPathChooser()
{
    static std::function<QString(QWidget *, const QString &)> chooser;
    return chooser;
}

QPushButton *DialogButton(QWidget *parent, const char *text, const char *name)
{
    auto *button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QLatin1String(name));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
    // whichever has the focus. With this off, the default set on the print button holds.
    button->setAutoDefault(false);
    return button;
}

int SpinPosition(const QString &cm)
{
    // The spin counts tenths of a centimetre, so 1.5 becomes 15. Rounding is needed because the
    // product can fall just short of a whole number; unreadable text gives 0.
    return std::clamp(int(std::lround(cm.toDouble() * 10)), 0, 999);
}

}  // namespace

PrintDialog::PrintDialog(QWidget *parent, Owner *owner, std::function<PrintPage(bool)> page, QWidget *mainWindow,
                         const QString &documentName, int mascot)
    : QDialog(parent), m_owner(owner), m_page(std::move(page)), m_mainWindow(mainWindow), m_documentName(documentName)
{
    setObjectName(dialog_name::IDD_PRINT);
    setWindowTitle(QStringLiteral("印刷"));
    const PrintSettings stored = LoadPrintSettings();

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    layout->addLayout(left);

    auto *colorBox = new QGroupBox(QStringLiteral("カラー"), this);
    auto *colorRows = new QVBoxLayout(colorBox);
    m_color = new QRadioButton(QStringLiteral("カラー印刷"), colorBox);
    m_color->setObjectName(QStringLiteral("colorPrint"));
    m_mono = new QRadioButton(QStringLiteral("モノクロ印刷"), colorBox);
    m_mono->setObjectName(QStringLiteral("monoPrint"));
    colorRows->addWidget(m_color);
    colorRows->addWidget(m_mono);
    (stored.monochrome ? m_mono : m_color)->setChecked(true);
    left->addWidget(colorBox);

    auto *marginBox = new QGroupBox(QStringLiteral("余白"), this);
    auto *marginRows = new QGridLayout(marginBox);
    m_aligned = new QRadioButton(QStringLiteral("左寄せ"), marginBox);
    m_aligned->setObjectName(QStringLiteral("alignedMargins"));
    m_numbers = new QRadioButton(QStringLiteral("数値で指定"), marginBox);
    m_numbers->setObjectName(QStringLiteral("numberMargins"));
    marginRows->addWidget(m_aligned, 0, 0, 1, 4);
    marginRows->addWidget(m_numbers, 1, 0, 1, 4);
    // Builds one margin row and hands the new edit and spin back through the reference parameters,
    // which are the member pointers.
    auto field = [&](const char *label, const char *name, const QString &text, int row, NumEdit *&edit,
                     QSpinBox *&spin) {
        marginRows->addWidget(new QLabel(QString::fromUtf8(label), marginBox), row, 0);
        edit = new NumEdit(marginBox);
        edit->setObjectName(QLatin1String(name));
        edit->SetFormat(2, 1);
        edit->SetNumberText(text);
        edit->setMaximumWidth(60);
        marginRows->addWidget(edit, row, 1);
        spin = MakeFieldSpin(marginBox, 0, 999);
        spin->setObjectName(QLatin1String(name) + QStringLiteral("Spin"));
        // Set before the signal is connected below, so the stored text is not rewritten while the
        // dialog is being built.
        SetFieldSpin(spin, SpinPosition(text));
        marginRows->addWidget(spin, row, 2);
        marginRows->addWidget(new QLabel(QStringLiteral("cm"), marginBox), row, 3);
        // The slot outlives this call, so it captures a copy of the pointer instead of the
        // reference parameter.
        NumEdit *target = edit;
        connect(spin, &QSpinBox::valueChanged, this,
                [target](int position) { target->SetNumberText(QString::asprintf("%.1lf", position * 0.1)); });
    };
    field("上", "topField", stored.top, 2, m_top, m_topSpin);
    field("左", "leftField", stored.left, 3, m_left, m_leftSpin);
    left->addWidget(marginBox);
    (stored.marginsInNumbers ? m_numbers : m_aligned)->setChecked(true);
    // The two radio buttons exclude each other, so watching one covers both directions.
    connect(m_aligned, &QRadioButton::toggled, this, [this](bool on) { ShowMargins(!on); });
    // The button was checked before the connection existed, so the first state has to be applied
    // by hand.
    ShowMargins(stored.marginsInNumbers);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    auto *picture = new BmpDraw(QStringLiteral("IDB_%1_PRINT").arg(MascotResourceName(mascot)), this);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setFixedSize(96, 96);
    right->addWidget(picture, 0, Qt::AlignHCenter);
    QPushButton *print = DialogButton(this, "印刷", "print");
    QPushButton *pdf = DialogButton(this, "PDFに保存", "pdf");
    QPushButton *preview = DialogButton(this, "プレビュー", "preview");
    QPushButton *cancel = DialogButton(this, "ｷｬﾝｾﾙ", "cancel");
    QPushButton *setup = DialogButton(this, "プリンタの設定", "setup");
    QPushButton *help = DialogButton(this, "ヘルプ", "help");
    for (QPushButton *button : {print, pdf, preview, cancel, setup, help})
        right->addWidget(button);
    right->addStretch(1);
    print->setDefault(true);
    connect(print, &QPushButton::clicked, this, &PrintDialog::PrintOnPaper);
    connect(pdf, &QPushButton::clicked, this, &PrintDialog::SaveAsPdf);
    connect(preview, &QPushButton::clicked, this, &PrintDialog::Preview);
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    connect(setup, &QPushButton::clicked, this, [this] { OpenPrnDrvDialog(this, m_owner); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpTopic(this, QStringLiteral("guide/print")); });
}

void PrintDialog::SetPdfPathChooser(std::function<QString(QWidget *, const QString &)> chooser)
{
    PdfPathChooser() = std::move(chooser);
}

// Changes only whether the fields can be edited. Their texts stay, so Settings() still returns the
// numbers, and StoreChoices still stores them, while left alignment is chosen.
void PrintDialog::ShowMargins(bool inNumbers)
{
    for (QWidget *widget : {static_cast<QWidget *>(m_top), static_cast<QWidget *>(m_left),
                            static_cast<QWidget *>(m_topSpin), static_cast<QWidget *>(m_leftSpin)})
        widget->setEnabled(inNumbers);
    m_top->setReadOnly(!inNumbers);
    m_left->setReadOnly(!inNumbers);
}

PrintSettings PrintDialog::Settings() const
{
    PrintSettings s;
    // One button of each pair is checked from the constructor on, so reading one of them is
    // enough.
    s.monochrome = !m_color->isChecked();
    s.marginsInNumbers = !m_aligned->isChecked();
    // An emptied field counts as no margin.
    s.top = m_top->text().isEmpty() ? QStringLiteral("0.0") : m_top->text();
    s.left = m_left->text().isEmpty() ? QStringLiteral("0.0") : m_left->text();
    return s;
}

// Tells the user about a failure itself. The output functions below ignore the result and go on,
// since they take their settings from the widgets and not from the store.
bool PrintDialog::StoreChoices()
{
    if (StorePrintSettings(Settings()))
        return true;
    ShowOwnerMessage(m_owner, "印刷の設定を保存できませんでした。", "印刷", MsgIcon::Warning);
    return false;
}

void PrintDialog::PrintOnPaper()
{
    StoreChoices();
    // The selected printer is tested as well because it is dereferenced below. On this return the
    // dialog stays open, with the choices already stored.
    if (CheckPrinter(m_owner) == PrinterCheck::NoPrinter || !SelectedPrinter())
        return;
    const PrintSettings settings = Settings();
    hide();
    PrintPageOn(*SelectedPrinter(), m_page(settings.monochrome), settings, m_mainWindow, m_owner, m_documentName);
    done(1);
}

void PrintDialog::SaveAsPdf()
{
    StoreChoices();
    // Proposes the document's name in the user's home folder.
    const QString suggested = QDir::home().filePath(m_documentName + QStringLiteral(".pdf"));
    const QString path = PdfPathChooser()
                             ? PdfPathChooser()(this, suggested)
                             : QFileDialog::getSaveFileName(this, QStringLiteral("PDFに保存"), suggested,
                                                            QStringLiteral("PDF (*.pdf)"));
    // An empty path means that no file was chosen; the dialog stays open for another try.
    if (path.isEmpty())
        return;
    const PrintSettings settings = Settings();
    hide();
    const PrintResult result =
        SavePagePdf(path, m_page(settings.monochrome), settings, m_mainWindow, m_owner, m_documentName);
    // After a failure the dialog comes back with its widgets unchanged, so the user can choose
    // another file or printing on paper.
    if (result == PrintResult::Failed) {
        show();
        return;
    }
    done(1);
}

void PrintDialog::Preview()
{
    StoreChoices();
    const PrintSettings settings = Settings();
    // Without a printer the preview shows the page on the A4 sheet of the PDF.
    QPrinter pdf(QPrinter::HighResolution);
    // The result is not needed, because the pointer fetched next shows whether there is a printer.
    CheckPrinter(nullptr);
    QPrinter *printer = SelectedPrinter();
    if (!printer) {
        // The fallback printer is declared outside this block because the preview uses the pointer
        // to it until exec() returns.
        SetUpPdfPrinter(pdf, QString());
        printer = &pdf;
    }
    QPrintPreviewDialog preview(printer, this);
    preview.setObjectName(QStringLiteral("preview"));
    // Fetched once, since the preview can ask for painting repeatedly, for example after a change
    // of the page layout. Every repaint then shows the same page.
    const PrintPage page = m_page(settings.monochrome);
    // Capturing by reference works because exec() returns only when the preview is closed, so the
    // locals are still alive at each request.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter *target) {
        PrintPageOn(*target, page, settings, nullptr, m_owner, m_documentName);
    });
    preview.exec();
}

void RegisterOutputDialogs()
{
    RegisterDialog(dialog_name::IDD_PRINT, [](QWidget *owner, std::intptr_t) -> QDialog * {
        // Null when the owner is some other widget or missing; the page is then an empty PrintPage
        // and messages have no owner.
        auto *window = qobject_cast<DiaryWindow *>(owner);
        Owner *messages = window ? window->MessageOwner() : nullptr;
        // Checked before the dialog is built; the null return means that there is nothing to open.
        if (Diary().DayCount() == 0) {
            ShowOwnerMessage(messages, "データが入力されていないので印刷できません。", "印刷", MsgIcon::Warning);
            return nullptr;
        }
        // Runs when output is requested, not now, so the page reflects the window at that moment.
        // It holds the bare pointer, so the window must outlive the dialog, whose parent it is.
        auto page = [window](bool monochrome) {
            return window ? CurrentPrintPage(*window, monochrome) : PrintPage{};
        };
        return new PrintDialog(owner, messages, page, owner ? GetTopParent(owner) : nullptr,
                               PrintDocumentName(Diary().Header()), Diary().Header().mascot);
    });
}
