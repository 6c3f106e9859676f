/*
 * Lets the user choose a range of days, an encoding and a file, and writes those days as CSV. The
 * constructor builds the form and fills in defaults; Write checks the entries, exports and closes
 * the dialog only on success. The file chooser is shared state that can be replaced and serves
 * both saving and opening. RegisterCsvDialogs ties the export and import dialogs to their names.
 */
#include "wellog/diary/csv_export_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>

#include "controls/dialogs.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wellog/diary/csv_import_dialog.h"
#include "wellog/diary/day_csv.h"
#include "wellog/diary/diary_window.h"
#include "wellog/recording/day_items.h"
#include "wellog/resources/dialog_names.h"
#include "wellog/users/date_steps.h"
#include "wellog/users/diary_set.h"

namespace {

constexpr char kCaption[] = "CSVに書き出す";

// The one chooser shared by all callers, created empty on first use; while it is empty the
// standard file dialogs are used.
CsvExportDialog::PathChooser &Chooser()
{
    static CsvExportDialog::PathChooser chooser;
    return chooser;
}

// The result has the form of a day's date key, so the two can be compared as text.
QString KeyOf(const QDate &date)
{
    return QString::fromStdString(DateKeyOf({date.year(), date.month(), date.day()}));
}

} // namespace

void CsvExportDialog::SetPathChooser(PathChooser chooser)
{
    // Storing an empty chooser brings the standard file dialogs back.
    Chooser() = std::move(chooser);
}

// A replaced chooser gets the saving flag as well and has to handle both directions. An empty
// result means that the user cancelled.
QString CsvExportDialog::ChoosePath(QWidget *parent, bool saving, const QString &suggested)
{
    if (Chooser())
        return Chooser()(parent, saving, suggested);
    const QString filter = QStringLiteral("CSVファイル (*.csv);;すべてのファイル (*)");
    return saving ? QFileDialog::getSaveFileName(parent, QString::fromUtf8(kCaption), suggested, filter)
                  : QFileDialog::getOpenFileName(parent, QStringLiteral("CSVから読み込む"), suggested, filter);
}

CsvExportDialog::CsvExportDialog(QWidget *parent, Owner *owner) : QDialog(parent), m_owner(owner)
{
    setObjectName(dialog_name::IDD_CSV_EXPORT);
    setWindowTitle(QString::fromUtf8(kCaption));
    const auto &days = Diary().Days();
    // The range starts out as the whole diary, since the days are in date order. The test for
    // empty comes first because front() and back() need at least one day.
    const QDate first = days.empty() ? Today() : DateFromKey(days.front().DateKey());
    const QDate last = days.empty() ? Today() : DateFromKey(days.back().DateKey());

    auto *grid = new QGridLayout;
    auto makeDate = [this](const char *name, const QDate &date) {
        auto *edit = new QDateEdit(date, this);
        edit->setObjectName(QLatin1String(name));
        edit->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        edit->setCalendarPopup(true);
        return edit;
    };
    m_from = makeDate("from", first);
    m_to = makeDate("to", last);
    auto *period = new QHBoxLayout;
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("～"), this));
    period->addWidget(m_to);
    period->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("期間"), this), 0, 0);
    grid->addLayout(period, 0, 1);

    m_encoding = new QComboBox(this);
    m_encoding->setObjectName(QStringLiteral("encoding"));
    // Write knows the encodings by position, so a reordered or inserted entry needs a change there
    // too.
    m_encoding->addItem(QStringLiteral("UTF-8（BOM付き、表計算ソフト向け）"));
    m_encoding->addItem(QStringLiteral("Shift_JIS"));
    grid->addWidget(new QLabel(QStringLiteral("文字コード"), this), 1, 0);
    grid->addWidget(m_encoding, 1, 1);

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("file"));
    m_file->setMinimumWidth(320);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    m_file->setText(QDir(documents).filePath(QStringLiteral("wellog.csv")));
    auto *browse = new QPushButton(QStringLiteral("参照…"), this);
    browse->setObjectName(QStringLiteral("browse"));
    // Push buttons in a QDialog become the default when focused; with this off, Enter keeps
    // meaning the write button.
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = ChoosePath(this, true, m_file->text());
        // After a cancelled choice the name already in the field stays.
        if (!path.isEmpty())
            m_file->setText(path);
    });
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);
    grid->addWidget(new QLabel(QStringLiteral("ファイル"), this), 2, 0);
    grid->addLayout(fileRow, 2, 1);

    auto *write = new QPushButton(QStringLiteral("書き出す"), this);
    write->setObjectName(QStringLiteral("write"));
    write->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setAutoDefault(false);
    connect(write, &QPushButton::clicked, this, &CsvExportDialog::Write);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(write);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

void CsvExportDialog::Write()
{
    // Blanks around the name are dropped, so a field of blanks counts as empty.
    const QString path = m_file->text().trimmed();
    if (path.isEmpty()) {
        ShowOwnerMessage(m_owner, "書き出すファイルを指定してください。", kCaption, MsgIcon::Warning);
        m_file->setFocus();
        return;
    }
    // Equal dates pass and export a single day.
    if (m_from->date() > m_to->date()) {
        ShowOwnerMessage(m_owner, "期間の始めが終わりより後になっています。", kCaption, MsgIcon::Warning);
        m_from->setFocus();
        return;
    }
    const std::string from = KeyOf(m_from->date()).toStdString();
    const std::string to = KeyOf(m_to->date()).toStdString();
    const auto &days = Diary().Days();
    // Both ends are included. Keys are year, month and day in fixed width, so text order is date
    // order: "20070131" sorts before "20070201". The count is used only for the closing message.
    const long count = std::count_if(days.begin(), days.end(), [&](const DayRecord &d) {
        return d.DateKey() >= std::string_view(from) && d.DateKey() <= std::string_view(to);
    });
    // Index 1 is Shift_JIS; any other index falls to UTF-8 with a byte order mark.
    const CsvEncoding encoding = m_encoding->currentIndex() == 1 ? CsvEncoding::Cp932 : CsvEncoding::Utf8Bom;
    const WriteResult written = WriteFileAtomically(path, ExportDaysCsv(days, from, to, encoding));
    // On failure the message carries the reason and the dialog stays open with its entries, so
    // another file can be tried.
    if (!written) {
        MsgErr(m_owner, WithWriteReason("CSVファイルを書き出せませんでした。", written));
        return;
    }
    // The path is inserted last; put in first, a "%2" within a file name would be taken for a
    // place to fill.
    const std::string text = QStringLiteral("%1日分の記録を書き出しました。\n%2").arg(count).arg(path).toStdString();
    ShowOwnerMessage(m_owner, text, kCaption, MsgIcon::Information);
    // The result 1 equals QDialog::Accepted and is set only once the file is written.
    done(1);
}

void RegisterCsvDialogs()
{
    // Messages go to the diary window's message owner; with any other parent, or none, the owner
    // is null.
    auto messagesOf = [](QWidget *owner) {
        auto *window = qobject_cast<DiaryWindow *>(owner);
        return window ? window->MessageOwner() : nullptr;
    };
    RegisterDialog(dialog_name::IDD_CSV_EXPORT, [messagesOf](QWidget *owner, std::intptr_t) -> QDialog * {
        // The test sits inside the factory, so it looks at the diary at each opening and not at
        // registration. With no days it shows the message and returns null instead of a dialog.
        if (Diary().DayCount() == 0) {
            ShowOwnerMessage(messagesOf(owner), "データが入力されていないので書き出せません。", kCaption, MsgIcon::Warning);
            return nullptr;
        }
        return new CsvExportDialog(owner, messagesOf(owner));
    });
    RegisterDialog(dialog_name::IDD_CSV_IMPORT, [messagesOf](QWidget *owner, std::intptr_t) -> QDialog * {
        // Import has no such test, so it can also be opened on a diary without days.
        return new CsvImportDialog(owner, messagesOf(owner));
    });
}
