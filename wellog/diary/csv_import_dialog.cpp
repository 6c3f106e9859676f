/*
 * Lets the user pick a CSV file, shows what its rows would do to the open diary, and stores them
 * once confirmed. The constructor ties the file field, the browse button and the conflict choice
 * to Preview, which reads the file, has PlanCsvImport turn it into m_plan and fills the summary
 * and table from that plan. Import works from the same m_plan and does not read the file again, so
 * a preview has to come first; the import button stays disabled until a plan holds something to
 * store.
 */
#include "wellog/diary/csv_import_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "wellog/diary/csv_export_dialog.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/users/diary_set.h"

namespace {

constexpr char kCaption[] = "CSVから読み込む";
// A file larger than this is not read (a hundred years of days fit in a few megabytes).
constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

// One decimal for the preview, so 65 shows as "65.0"; a missing value gives an empty cell rather
// than a zero.
QString Value(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'f', 1) : QString();
}

} // namespace

CsvImportDialog::CsvImportDialog(QWidget *parent, Owner *owner) : QDialog(parent), m_owner(owner)
{
    setObjectName(dialog_name::IDD_CSV_IMPORT);
    setWindowTitle(QString::fromUtf8(kCaption));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    auto *browse = new QPushButton(QStringLiteral("参照…"), this);
    browse->setObjectName(QStringLiteral("browse"));
    // None of the three buttons is an auto-default one, so Enter in the file field runs the
    // preview through returnPressed and does not press a button as well.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = CsvExportDialog::ChoosePath(this, false, m_file->text());
        // An empty path means the file dialog was cancelled; the field and the current preview
        // then stay as they are.
        if (!path.isEmpty()) {
            m_file->setText(path);
            Preview();
        }
    });
    connect(m_file, &QLineEdit::returnPressed, this, &CsvImportDialog::Preview);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("ファイル"), this));
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);

    m_skip = new QRadioButton(QStringLiteral("記録のある日はそのままにする"), this);
    m_skip->setObjectName(QStringLiteral("conflictSkip"));
    m_replace = new QRadioButton(QStringLiteral("記録のある日は置き換える"), this);
    m_replace->setObjectName(QStringLiteral("conflictReplace"));
    auto *rules = new QButtonGroup(this);
    rules->addButton(m_skip);
    rules->addButton(m_replace);
    // Checked before toggled is connected: Preview uses the summary, the table and the import
    // button, which are created further down.
    m_skip->setChecked(true);
    // The two buttons exclude each other, so m_skip toggles whichever one is clicked, and this one
    // connection covers both directions without previewing twice.
    connect(m_skip, &QRadioButton::toggled, this, [this] { Preview(); });
    auto *ruleRow = new QHBoxLayout;
    ruleRow->addWidget(m_skip);
    ruleRow->addWidget(m_replace);
    ruleRow->addStretch();

    m_summary = new QLabel(QStringLiteral("読み込むCSVファイルを選んでください。"), this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setWordWrap(true);

    m_table = new QTableWidget(0, 5, this);
    m_table->setObjectName(QStringLiteral("preview"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("日付"), QStringLiteral("処理"),
                                        QStringLiteral("体重"), QStringLiteral("内容")});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setMinimumSize(720, 320);

    m_import = new QPushButton(QStringLiteral("読み込む"), this);
    m_import->setObjectName(QStringLiteral("import"));
    m_import->setEnabled(false);
    m_import->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(m_import, &QPushButton::clicked, this, &CsvImportDialog::Import);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_import);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(ruleRow);
    layout->addWidget(m_summary);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
}

void CsvImportDialog::Preview()
{
    // The old plan, its rows and the import button are cleared first, so that each early return
    // below leaves nothing that could be imported.
    m_plan = {};
    m_table->setRowCount(0);
    m_import->setEnabled(false);
    const QString path = m_file->text().trimmed();
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Failures of opening and size go into the plan's own failure field, so they are shown the
        // same way as those PlanCsvImport finds in the contents.
        m_plan.failure = QStringLiteral("ファイルを開けません（%1）。").arg(file.errorString());
    } else if (file.size() > kMaxFileBytes) {
        m_plan.failure = QStringLiteral("ファイルが大きすぎます（%1MBまで）。").arg(kMaxFileBytes / 1024 / 1024);
    } else {
        // The size was checked before this point because readAll loads the whole file into memory.
        // The conflict rule is fixed into the plan here, which is why changing it needs a new
        // preview.
        m_plan = PlanCsvImport(file.readAll(), Diary().Days(), m_replace->isChecked() ? CsvConflict::Replace : CsvConflict::Skip);
    }
    if (m_plan.Failed()) {
        m_summary->setText(QStringLiteral("読み込めません: ") + m_plan.failure);
        return;
    }
    using Action = CsvImportRow::Action;
    m_summary->setText(QStringLiteral("追加 %1日、置き換え %2日、スキップ %3日、読めない行 %4行")
                           .arg(m_plan.Count(Action::Add))
                           .arg(m_plan.Count(Action::Replace))
                           .arg(m_plan.Count(Action::Skip))
                           .arg(m_plan.errors.size()));
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // The rows must exist before put is called, since setItem takes only cells inside the table.
    // Errors and days share the one counter r: 2 errors and 5 days fill rows 0 to 1 and 2 to 6.
    m_table->setRowCount(int(m_plan.errors.size() + m_plan.rows.size()));
    int r = 0;
    auto put = [this](int row, int column, const QString &text) {
        m_table->setItem(row, column, new QTableWidgetItem(text));
    };
    for (const CsvImportError &e : m_plan.errors) {
        put(r, 0, QString::number(e.line));
        put(r, 2, QStringLiteral("読めない行"));
        // The item exists because put has just created it; the table owns it from then on.
        m_table->item(r, 2)->setIcon(warning);
        put(r, 4, e.reason);
        m_table->item(r, 4)->setToolTip(e.reason);
        ++r;
    }
    for (const CsvImportRow &row : m_plan.rows) {
        put(r, 0, QString::number(row.line));
        put(r, 1, CsvDateText(row.date_key));
        put(r, 2, CsvActionName(row.action));
        put(r, 3, Value(row.values.weight));
        put(r, 4, row.note);
        ++r;
    }
    m_table->resizeColumnsToContents();
    // A plan with nothing but skipped or unreadable rows cannot be imported.
    m_import->setEnabled(m_plan.Count(Action::Add) + m_plan.Count(Action::Replace) > 0);
}

void CsvImportDialog::Import()
{
    // Unreadable rows are already left out of plan.rows, so agreeing stores just the rest.
    // Declining returns to the open dialog with the plan unchanged.
    if (!m_plan.errors.empty()) {
        const std::string question =
            QStringLiteral("読めない行が%1行あります。これらの行は読み込まれません。\n\n残りを読み込みますか？")
                .arg(m_plan.errors.size())
                .toStdString();
        if (!AskOwner(m_owner, question, kCaption))
            return;
    }
    int stored = 0;
    const bool saved = ApplyCsvImport(m_owner, Diary(), m_plan, &stored);
    // The message appears only when ApplyCsvImport reports success; the dialog closes in either
    // case.
    if (saved) {
        const std::string text = QStringLiteral("%1日分の記録を読み込みました。").arg(stored).toStdString();
        ShowOwnerMessage(m_owner, text, kCaption, MsgIcon::Information);
    }
    done(stored > 0 ? 1 : 0);
}
