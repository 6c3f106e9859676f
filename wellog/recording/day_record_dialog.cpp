/*
 * Runs the dialog in which one day is recorded: measurements, meals, exercises and diary text. The
 * item lists live in the diary set's shared edited day, which the entry dialogs change, while
 * measurements and diary stay in the fields until DayFromFields gathers them. LoadDay fills both
 * from the stored day with m_loading set, which keeps the change handlers quiet. After that,
 * typing moves the spins, spins rewrite the fields, and item changes pass through ItemsChanged to
 * refresh list and totals. Register and MoveToDate check the measurements and store the day
 * through StoreEditedDay.
 */
#include "wellog/recording/day_record_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/field_spin.h"
#include "controls/message_owner.h"
#include "controls/picture_controls.h"
#include "controls/picture_store.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/recording/day_measures.h"
#include "wellog/recording/entry_support_ui.h"
#include "wellog/recording/exercise_entry_dialog.h"
#include "wellog/recording/meal_entry_dialog.h"
#include "wellog/recording/record_copy_dialog.h"
#include "wellog/resources/help_web_ui.h"
#include "wellog/resources/pictures_renderer.h"
#include "wellog/users/diary_set.h"
#include "wellog/users/user_diary.h"
#include "wellog/resources/dialog_names.h"

namespace {

// The callbacks are empty until SetDayRecordHost is called, so they are tested before use.
DayRecordHost &Host()
{
    static DayRecordHost host;
    return host;
}

BlogCopyHandler &BlogCopy()
{
    static BlogCopyHandler handler;
    return handler;
}

const char kPlaceholder[] = "◇◇◇日記を書込めます 〆(．．)ﾒﾓﾒﾓ ◇◇◇";
const char kCaption[] = "一日の記録";
constexpr int kDiaryBytes = 1000;
// The column texts travel as a list beside the joined line text, because names and memos may
// contain spaces and the line could not be split again.
constexpr int kColumnTextsRole = Qt::UserRole + 1;

// These values index m_labels, m_spins and the parallel arrays in BuildMeasureFields.
// ApplyInputItems adds 1 to get the RecordItem, so the order must agree with that type as well.
enum Field { kWeight, kBodyFat, kTemperature, kCondition, kSleep, kSteps };

// The ruled item list: each line holds its five column texts; the energy column is right-aligned.
class ItemLineDelegate : public QStyledItemDelegate
{
public:
    // The tab is held by pointer, so a switch changes the columns without a call to the delegate.
    // The number pointed to must exist as long as the list paints.
    ItemLineDelegate(const int *tab, QObject *parent) : QStyledItemDelegate(parent), m_tab(tab) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        painter->fillRect(option.rect, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        painter->setFont(option.font);
        const QFontMetrics metrics(option.font);
        const QList<int> edges =
            DayRecordDialog::ColumnEdges(*m_tab, metrics.horizontalAdvance(QLatin1Char('0')));
        // The blank last line carries no texts under this role, so it gets just its background and
        // rule.
        const QStringList texts = index.data(kColumnTextsRole).toStringList();
        for (int c = 0; c < texts.size() && c < edges.size(); ++c) {
            // The memo keeps a little room after the right-aligned energy.
            const int left = option.rect.left() + edges[c] + (c == 4 ? metrics.horizontalAdvance(QLatin1Char('0')) / 2 : 0);
            // A column stops 2 pixels short of the next one and the last runs to the right edge;
            // the limit of 0 below avoids a negative width in a narrow list.
            const int right = c + 1 < edges.size() ? option.rect.left() + edges[c + 1] - 2 : option.rect.right();
            const QRect cell(left, option.rect.top(), std::max(0, right - left), option.rect.height());
            // The clip cuts a long name at its column; the inner save and restore remove it before
            // the next cell.
            painter->save();
            painter->setClipRect(cell);
            painter->drawText(cell, Qt::AlignVCenter | (c == 3 ? Qt::AlignRight : Qt::AlignLeft), texts[c]);
            painter->restore();
        }
        painter->setPen(palette.mid().color());
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        return {200, QFontMetrics(option.font).height() + 4};
    }

private:
    const int *m_tab;
};

// The diary as the record holds it: CP932 with its line breaks as CR LF, at most maxBytes,
// never ending inside a character or between a CR and its LF.
std::string DiaryBytes(const QString &shown, std::size_t maxBytes)
{
    QString text = shown;
    // The text box separates lines with LF alone. Expanding before the cut makes the limit count
    // both bytes of a line break.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    std::string bytes = ToCp932(text);
    bytes.resize(DiaryFitLength(bytes, maxBytes));
    return bytes;
}

// A diary of the record as the text box shows it. Earlier versions could store the box's
// hint as the diary; such a diary is empty.
QString ShownDiary(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text == QString::fromUtf8(kPlaceholder) ? QString() : text;
}

QString ShownDiary(std::string_view bytes)
{
    return ShownDiary(FromCp932(bytes));
}

// A picture drawn for the pixel density of the widget's screen.
QImage ScreenPicture(const QWidget *widget, const char *picture)
{
    return ProgramPictureAt(QLatin1String(picture), widget->devicePixelRatioF());
}

// The size a picture takes on the screen.
QSize ShownSize(const QImage &image)
{
    // The image's size is in device pixels: 96 pixels at a ratio of 1.5 take 64 on the screen.
    return (QSizeF(image.size()) / image.devicePixelRatio()).toSize();
}

// A picture faded to grey, for a disabled button.
QImage DisabledFace(const QImage &face)
{
    QImage grey = face.convertToFormat(QImage::Format_ARGB32);  // keeps the pixel ratio
    for (int y = 0; y < grey.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            // Compresses grey into the upper half, black to 128 and white to 255, while the alpha
            // is halved.
            const int g = 128 + qGray(line[x]) / 2;
            line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
        }
    }
    return grey;
}

// A tab image with its mask picture: white in the mask is transparent, black shows the image.
QIcon MaskedTabIcon(const QWidget *widget, const char *picture, const char *maskPicture)
{
    QImage image = ScreenPicture(widget, picture).convertToFormat(QImage::Format_ARGB32);
    const QImage mask = ScreenPicture(widget, maskPicture);
    // A mask that is absent or of another size is ignored and the image is shown whole.
    if (!mask.isNull() && mask.size() == image.size()) {
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(mask.pixel(x, y)) >= 128)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// A button whose face is its picture, which carries the icon and the label: it is drawn
// for the screen at the size it is shown, never scaled. The label stays the button's
// accessible name.
Button2 *PictureButton(QWidget *parent, const char *textUtf8, const char *picture, int width)
{
    const QImage face = ScreenPicture(parent, picture);
    auto *button = new Button2(parent);
    button->setObjectName(QLatin1String(picture));
    button->setAccessibleName(QString::fromUtf8(textUtf8));
    button->setAutoDefault(false);
    // Without its picture the button falls back to its label and keeps the size the layout gives
    // it.
    if (face.isNull()) {
        button->setText(QString::fromUtf8(textUtf8));
        return button;
    }
    const QPixmap pixmap = QPixmap::fromImage(face);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Active);
    // Greyed like any disabled control.
    icon.addPixmap(QPixmap::fromImage(DisabledFace(face)), QIcon::Disabled);
    button->setIcon(icon);
    const QSize shown = ShownSize(face);
    button->setIconSize(shown);
    // The given width is a minimum: a picture wider than width - 10 still gets its full size plus
    // the margin.
    button->setFixedSize(std::max(width, shown.width() + 10), shown.height() + 8);
    return button;
}

// Returns the joined line and fills texts with the five columns. Category and time are left blank
// where they repeat the previous item's, so a second lunch dish at 12:00 shows just its name,
// energy and memo.
QString MealLine(const MealItem &item, const MealItem *previous, QStringList &texts)
{
    texts.clear();
    texts << (!previous || previous->category != item.category ? MealCategoryName(item.category) : QString());
    texts << (!previous || previous->time_min != item.time_min
                  ? QString::asprintf("%02u:%02u", unsigned(item.time_min / 60), unsigned(item.time_min % 60))
                  : QString());
    texts << FieldText(item.name).trimmed();
    texts << QString::asprintf("%5d", item.kcal);
    texts << FieldText(item.memo);
    return texts.join(QLatin1Char(' '));
}

QString ExerciseLine(const ExerciseItem &item, QStringList &texts)
{
    texts.clear();
    // Code 99999 marks the basal metabolism entry, which AmendItem refuses to change; it has no
    // times to show.
    const bool basal = FieldBytes(item.exercise_code) == "99999";
    const auto hm = [](int m) { return QString::asprintf("%02u:%02u", unsigned(m / 60), unsigned(m % 60)); };
    texts << (basal ? QString() : hm(item.start_min) + QLatin1Char('-') + hm(item.end_min));
    texts << (basal ? QString() : hm(item.duration_min));
    texts << FieldText(item.name).trimmed();
    texts << QString::asprintf("%5d", item.kcal);
    texts << FieldText(item.memo);
    return texts.join(QLatin1Char(' '));
}

}  // namespace

void SetDayRecordHost(DayRecordHost host)
{
    Host() = std::move(host);
}

// Must be called before a dialog is built: BuildCommandColumn disables the blog button when no
// handler is present and does not look again.
void SetBlogCopyHandler(BlogCopyHandler handler)
{
    BlogCopy() = std::move(handler);
}

void RegisterRecordingDialogs()
{
    RegisterDialog(dialog_name::IDD_EDIT,
                   [](QWidget *owner, std::intptr_t param) { return new DayRecordDialog(owner, param); });
    // EnterItems, HandWrittenItem and AmendItem open these dialogs by name, so they are registered
    // together with this one.
    RegisterMealEntryDialogs();
    RegisterExerciseEntryDialogs();
    RegisterRecordCopyDialog();
}

// Left edges of the five columns, w being the width of a zero. With w = 8 the meal tab gives 2,
// 36, 78, 400 and 442. The exercise tab needs a wider first column for "hh:mm-hh:mm"; from the
// energy column on, both tabs agree.
QList<int> DayRecordDialog::ColumnEdges(int tab, int w)
{
    if (tab == 0)
        return {2, 4 * w + 4, 9 * w + 6, 49 * w + 8, 54 * w + 10};
    return {2, 11 * w + 4, 16 * w + 6, 49 * w + 8, 54 * w + 10};
}

// A param of 0 opens the host's date, or today when it gives none. From 1 to 99999 it is the
// one-based position of a stored day. Above that, 100000 is taken off and the day is merely copied
// for the blog: 100003 copies the third day. A position without a valid date also falls back to
// today.
DayRecordDialog::DayRecordDialog(QWidget *parent, std::intptr_t param)
    : QDialog(parent), m_defaultOwner(std::make_unique<MessageBoxOwner>(this))
{
    m_owner = m_defaultOwner.get();
    setObjectName(dialog_name::IDD_EDIT);
    setWindowTitle(QString::fromUtf8(kCaption));
    Build();

    // Opening: the edited day is cleared, the meal tab chosen and breakfast comes first.
    Diary().EditedDay() = DayRecord{};
    SetSettingsValue(SettingsScope::User, "COOKKUBUN", "0");

    QDate date;
    const auto &days = Diary().Days();
    bool blogOnly = false;
    if (param == 0) {
        date = Host().dateText ? DateFromText(Host().dateText()) : QDate();
        if (!date.isValid())
            date = Today();
    } else {
        const long index = param > 99999 ? long(param) - 100000 : long(param);
        blogOnly = param > 99999;
        if (index >= 1 && index <= long(days.size()))
            date = DateFromKey(days[std::size_t(index - 1)].DateKey());
        if (!date.isValid())
            date = Today();
    }
    // Set before the spin, so that MoveToDate finds no change if the spin reports this value.
    m_ordinal = DateOrdinal(date);
    LoadDay(date);
    SetFieldSpin(m_dateSpin, m_ordinal);
    m_weight->setFocus();
    CloseIme(m_weight);
    ShowMascot(1);
    // The zero timer waits for the event loop, as a dialog cannot be ended from within its own
    // constructor.
    if (blogOnly) {
        // The day is copied for the blog and the dialog closes without being used.
        QTimer::singleShot(0, this, [this] {
            if (BlogCopy())
                BlogCopy()(*this);
            done(0);
        });
    }
}

DayRecordDialog::~DayRecordDialog() = default;

void DayRecordDialog::SetMessageOwner(Owner *owner)
{
    // Null goes back to the dialog's own message box owner.
    m_owner = owner ? owner : m_defaultOwner.get();
}

DayRecord &DayRecordDialog::EditedDay()
{
    return Diary().EditedDay();
}

double DayRecordDialog::WeightValue() const
{
    return m_weight->text().toDouble();
}

QString DayRecordDialog::DateText() const
{
    return m_date->text();
}

QString DayRecordDialog::TotalsText() const
{
    return m_totals->text();
}

QString DayRecordDialog::MascotPicture() const
{
    return m_mascot->Text();
}

QString DayRecordDialog::WeightText() const
{
    return m_weight->text();
}

QString DayRecordDialog::BodyFatText() const
{
    return m_bodyFat->text();
}

QString DayRecordDialog::TemperatureText() const
{
    return m_temperature->text();
}

QString DayRecordDialog::StepsText() const
{
    return m_steps->text();
}

int DayRecordDialog::ConditionIndex() const
{
    // A combo box without a selection reports -1, which counts as the first entry, "not set".
    return std::max(m_condition->currentIndex(), 0);
}

int DayRecordDialog::SleepMinutes() const
{
    return m_sleep->Minutes();
}

QString DayRecordDialog::DiaryText() const
{
    // The blog text knows an empty diary by the hint the box shows for it.
    return DiaryIsPlaceholder() ? m_diary->placeholderText() : m_diary->toPlainText();
}

// The order matters: ConnectMeasureFields needs the fields and spins made just before it. Its
// handlers draw on m_mascot, which BuildCommandColumn creates last, so the steps in between must
// not change a measurement.
void DayRecordDialog::Build()
{
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left, 1);
    BuildDateRow(left);
    BuildMeasureFields(left);
    ConnectMeasureFields();
    BuildItemList(left);
    BuildDiary(left);
    BuildCommandColumn(top);
    PrepareJapaneseInput(m_diary);
}

void DayRecordDialog::BuildDateRow(QVBoxLayout *left)
{
    auto *dateRow = new QHBoxLayout;
    m_date = new QLabel(this);
    m_date->setObjectName(QStringLiteral("date"));
    m_date->setFrameShape(QFrame::Panel);
    m_date->setFrameShadow(QFrame::Sunken);
    m_date->setMinimumWidth(160);
    // The spin holds day ordinals as DateOrdinal counts them; 30000 reaches into early 2082.
    m_dateSpin = MakeFieldSpin(this, 0, 30000);
    m_dateSpin->setObjectName(QStringLiteral("dateSpin"));
    // The day is stepped from the keyboard too: Tab reaches the spin, whose arrows step it,
    // and Page Up / Page Down or Ctrl+Left / Ctrl+Right step it from any field.
    m_dateSpin->setFocusPolicy(Qt::TabFocus);
    for (const auto &[keys, step] : {std::pair{QKeySequence(Qt::Key_PageUp), -1}, std::pair{QKeySequence(Qt::Key_PageDown), 1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::Key_Left), -1},
                                     std::pair{QKeySequence(Qt::CTRL | Qt::Key_Right), 1}}) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] {
            // stepBy runs MoveToDate before it returns. If the move is refused, m_ordinal is
            // unchanged and the focus stays on the field that Validate pointed to.
            const int before = m_ordinal;
            m_dateSpin->stepBy(step);
            if (m_ordinal != before)
                m_weight->setFocus();  // the new day is typed from its first field
        });
    }
    dateRow->addWidget(m_date);
    dateRow->addWidget(m_dateSpin);
    dateRow->addStretch(1);
    left->addLayout(dateRow);
    connect(m_dateSpin, &QSpinBox::valueChanged, this, [this](int value) { MoveToDate(value); });
}

// The six measurements, each with its label, its spin (not the condition) and its unit.
void DayRecordDialog::BuildMeasureFields(QVBoxLayout *left)
{
    auto *grid = new QGridLayout;
    left->addLayout(grid);
    const char *labels[] = {"体    重", "体脂肪率", "体    温", "体    調", "睡眠時間", "歩　　数"};
    const char *units[] = {"kg", "％", "℃", "", "", ""};
    const char *names[] = {"weight", "bodyFat", "temperature", "condition", "sleep", "steps"};
    m_weight = new NumEdit(this);
    m_weight->SetFormat(3, 1);
    m_bodyFat = new NumEdit(this);
    m_bodyFat->SetFormat(2, 1);
    m_temperature = new NumEdit(this);
    m_temperature->SetFormat(2, 2);
    m_condition = new ComboBox2(this);
    // The entry's index is the condition number stored in the record, so the order of the names
    // must not change.
    for (int i = 0; i < 7; ++i)
        m_condition->addItem(ConditionName(i));
    m_sleep = new TimeEdit(this);
    m_steps = new NumEdit(this);
    m_steps->SetFormat(5, 0);
    QWidget *fields[] = {m_weight, m_bodyFat, m_temperature, m_condition, m_sleep, m_steps};
    // Spins work in whole steps: tenths for weight, body fat and temperature (300..500 is 30.0 to
    // 50.0 degrees), minutes for sleep and tens for steps.
    const int ranges[][2] = {{0, 2000}, {0, 500}, {300, 500}, {0, 0}, {0, 1440}, {0, 9999}};
    m_stepsKcal = new QLabel(this);
    m_stepsKcal->setObjectName(QStringLiteral("stepsKcal"));
    for (int i = 0; i < 6; ++i) {
        m_labels[i] = new QLabel(QString::fromUtf8(labels[i]), this);
        fields[i]->setObjectName(QLatin1String(names[i]));
        fields[i]->setFixedWidth(i == kCondition ? 100 : 70);
        grid->addWidget(m_labels[i], i, 0);
        // The field with its spin right beside it, then the unit.
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(fields[i]);
        // The condition has no spin, so its slot in m_spins stays empty and loops over the array
        // must test for that.
        if (i != kCondition) {
            m_spins[i] = MakeFieldSpin(this, ranges[i][0], ranges[i][1]);
            m_spins[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Spin"));
            row->addWidget(m_spins[i]);
        }
        row->addSpacing(4);
        if (i == kSteps)
            row->addWidget(m_stepsKcal);
        else if (units[i][0])
            row->addWidget(new QLabel(QString::fromUtf8(units[i]), this));
        row->addStretch(1);
        grid->addLayout(row, i, 1);
        // eventFilter shows the field's mascot picture when the focus arrives.
        fields[i]->installEventFilter(this);
    }
    grid->setColumnStretch(1, 1);
}

// Each field shows its mascot picture; typed values move their spins and the spins' steps
// change the fields.
void DayRecordDialog::ConnectMeasureFields()
{
    connect(m_weight, &QLineEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        ShowMascot(1);
        WeightTyped();
    });
    connect(m_bodyFat, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        ShowMascot(2);
        // The added 0.5 rounds to the nearest tenth: 21.3 gives 213 even if the product comes out
        // slightly low.
        SetFieldSpin(m_spins[kBodyFat], int(text.toDouble() * 10 + 0.5));
    });
    connect(m_temperature, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        ShowMascot(3);
        SetFieldSpin(m_spins[kTemperature], int(text.toDouble() * 10 + 0.5));
    });
    connect(m_condition, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            ShowMascot(4);
    });
    connect(m_sleep, &QLineEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        ShowMascot(5);
        // Without this test, text set while the focus is elsewhere, such as by the spin itself,
        // would be written back to the spin.
        if (m_sleep->hasFocus())
            SetFieldSpin(m_spins[kSleep], m_sleep->Minutes());
    });
    connect(m_steps, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_loading)
            return;
        ShowMascot(6);
        // The energy of the steps is worked out from the field's text, so it is refreshed with
        // each change.
        RefreshExerciseTotals();
        // The spin counts in tens: 8765 steps put it at 876, and one step up from there writes
        // 8770.
        SetFieldSpin(m_spins[kSteps], text.toInt() / 10);
    });
    // A step writes the field, whose handler sets the spin to the same value again. QSpinBox
    // reports real changes only, so the exchange ends there.
    connect(m_spins[kWeight], &QSpinBox::valueChanged, this,
            [this](int v) { m_weight->SetNumberText(QString::asprintf("%.1lf", v / 10.0)); });
    connect(m_spins[kBodyFat], &QSpinBox::valueChanged, this,
            [this](int v) { m_bodyFat->SetNumberText(QString::asprintf("%.1lf", v / 10.0)); });
    // The spin moves by tenths although the field shows two decimals: 365 is written as 36.50.
    connect(m_spins[kTemperature], &QSpinBox::valueChanged, this,
            [this](int v) { m_temperature->SetNumberText(QString::asprintf("%.2lf", v / 10.0)); });
    connect(m_spins[kSleep], &QSpinBox::valueChanged, this, [this](int v) { ShowMinutes(m_sleep, v); });
    connect(m_spins[kSteps], &QSpinBox::valueChanged, this,
            [this](int v) { m_steps->SetNumberText(QString::number(v * 10)); });
}

// The meal and exercise tabs over the item list, the totals and the four item buttons.
void DayRecordDialog::BuildItemList(QVBoxLayout *left)
{
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(MaskedTabIcon(this, "IDB_MENU", "IDB_MENUM"), QStringLiteral("食事の記録"));
    m_tabs->addTab(MaskedTabIcon(this, "IDB_SPORTS", "IDB_SPORTSM"), QStringLiteral("運動の記録"));
    m_tabs->setIconSize(QSize(20, 20));
    left->addWidget(m_tabs);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        if (!m_loading)
            SwitchTab(tab);
    });

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("items"));
    m_list->setItemDelegate(new ItemLineDelegate(&m_tab, m_list));
    m_list->setMinimumSize(560, 200);
    m_list->installEventFilter(this);
    left->addWidget(m_list, 1);
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading)
            ShowMascot(m_tab == 0 ? 7 : 8);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        // The last row is the blank line that FillList appends; a double click there starts a new
        // entry, elsewhere it amends the item.
        if (m_list->currentRow() < m_list->count() - 1)
            AmendItem();
        else
            EnterItems();
    });

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("totals"));
    left->addWidget(m_totals);

    auto *itemRow = new QHBoxLayout;
    const char *itemTexts[] = {"入力", "手書", "修正", "削除"};
    const char *itemPictures[] = {"IDB_EDIT_INPUT", "IDB_EDIT_HANDINPUT", "IDB_EDIT_AMEND", "IDB_EDIT_DELETE"};
    // Texts, pictures and commands are matched by position, so the three arrays must keep the same
    // order.
    void (DayRecordDialog::*itemCommands[])() = {&DayRecordDialog::EnterItems, &DayRecordDialog::HandWrittenItem,
                                                 &DayRecordDialog::AmendItem, &DayRecordDialog::DeleteItem};
    for (int i = 0; i < 4; ++i) {
        Button2 *button = PictureButton(this, itemTexts[i], itemPictures[i], 0);
        connect(button, &QPushButton::clicked, this, itemCommands[i]);
        itemRow->addWidget(button);
        m_itemButtons[i] = button;
    }
    itemRow->addStretch(1);
    left->addLayout(itemRow);
}

void DayRecordDialog::BuildDiary(QVBoxLayout *left)
{
    m_diary = new QPlainTextEdit(this);
    m_diary->setObjectName(QStringLiteral("diary"));
    m_diary->setFixedHeight(90);
    m_diary->setPlaceholderText(QString::fromUtf8(kPlaceholder));
    // Tab leaves the diary like any field; Ctrl+Tab writes a tab into it.
    m_diary->setTabChangesFocus(true);
    m_diary->installEventFilter(this);
    left->addWidget(m_diary);
    connect(m_diary, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_diary->toPlainText();
        // At most 1000 bytes in the record, line breaks counted as two: a longer text (typed or
        // pasted, however long) is cut at a character boundary.
        if (DiaryBytes(text, std::string::npos).size() > std::size_t(kDiaryBytes)) {
            // Replacing the text would otherwise call this handler again from within itself.
            const QSignalBlocker block(m_diary);
            m_diary->setPlainText(ShownDiary(DiaryBytes(text, std::size_t(kDiaryBytes))));
            // setPlainText puts the cursor at the start; typing should go on at the end.
            m_diary->moveCursor(QTextCursor::End);
        }
    });
}

// The mascot picture over the buttons of the right column.
void DayRecordDialog::BuildCommandColumn(QHBoxLayout *top)
{
    auto *right = new QVBoxLayout;
    top->addLayout(right);
    m_mascot = new BmpDraw(QString(), this);
    m_mascot->setObjectName(QStringLiteral("mascot"));
    right->addWidget(m_mascot, 0, Qt::AlignHCenter);
    struct Command
    {
        const char *text;
        const char *picture;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"まとめてコピー", "IDB_EDIT_COPY", [this] { CopyDay(); }},
        {"まとめて貼付け", "IDB_EDIT_PASTE", [this] { PasteDay(); }},
        {"ブログコピー", "IDB_EDIT_BROGCOPY", [this] {
             if (BlogCopy())
                 BlogCopy()(*this);
         }},
        {"登録", "IDB_EDIT_REC", [this] { Register(false); }},
        {"登録して評価を見る", "IDB_EDIT_REC2", [this] { Register(true); }},
        {"ｷｬﾝｾﾙ", "IDB_EDIT_CANCEL", [this] { reject(); }},
        {"料理･食品を作る", "IDB_EDIT_MENTE1", [this] { CreateModalDialog(this, dialog_name::IDD_RYOURI_MENTE); }},
        {"運動種目を作る", "IDB_EDIT_MENTE2", [this] { CreateModalDialog(this, dialog_name::IDD_SPORTS_MENTE); }},
        {"ヘルプ", "IDB_EDIT_HELP", [this] { ShowHelpTopic(this, QStringLiteral("guide/input")); }},
    };
    // A first pass finds the widest picture, with the 10 pixels PictureButton adds, so that the
    // whole column gets one width.
    int columnWidth = 0;
    for (const Command &command : commands)
        columnWidth = std::max(columnWidth, ProgramPictureSize(QLatin1String(command.picture)).width() + 10);
    for (const Command &command : commands) {
        Button2 *button = PictureButton(this, command.text, command.picture, columnWidth);
        connect(button, &QPushButton::clicked, this, command.run);
        right->addWidget(button, 0, Qt::AlignHCenter);
        if (QLatin1String(command.picture) == QLatin1String("IDB_EDIT_BROGCOPY"))
            button->setEnabled(bool(BlogCopy()));
    }
    right->addStretch(1);
}

bool DayRecordDialog::ItemOn(RecordItem item) const
{
    return Diary().Header().ItemEnabled(item);
}

void DayRecordDialog::ShowMascot(int number)
{
    m_mascotNumber = number;
    // Numbers 1 to 6 stand for the measurement fields from top to bottom, 7 for the meal list and
    // 8 for the exercise list.
    m_mascot->SetText(QStringLiteral("IDB_%1_EDIT_%2").arg(MascotName()).arg(number));
}

QDate DayRecordDialog::CurrentDate() const
{
    // The date is read back from the shown text, so m_dateText must begin with YYYY/MM/DD.
    // DayFromFields takes the record's date key from here.
    return DateFromText(m_dateText);
}

void DayRecordDialog::LoadDay(const QDate &date)
{
    // Setting the fields below emits the same signals as typing. The flag keeps the handlers from
    // changing the mascot or recomputing exercises on a half-loaded day, and it must be cleared at
    // the end.
    m_loading = true;
    m_dateText = QString::asprintf("%04d/%02d/%02d(", date.year(), date.month(), date.day()) + WeekdayName(date) +
                 QLatin1Char(')');
    m_date->setText(m_dateText);

    DayRecord &day = EditedDay();
    day = DayRecord{};
    // Everything is emptied first, so a measurement the stored day lacks does not keep the
    // previous day's value.
    m_weight->SetNumberText(QString());
    m_bodyFat->SetNumberText(QString());
    m_temperature->SetNumberText(QString());
    m_steps->SetNumberText(QString());
    m_condition->setCurrentIndex(0);
    ShowMinutes(m_sleep, 0);
    // Starting points for stepping an empty field: 50.0 kg, 15.0 %, 36.5 degrees, 8 hours and no
    // steps.
    SetFieldSpin(m_spins[kWeight], 500);
    SetFieldSpin(m_spins[kBodyFat], 150);
    SetFieldSpin(m_spins[kTemperature], 365);
    SetFieldSpin(m_spins[kSleep], 480);
    SetFieldSpin(m_spins[kSteps], 0);
    m_diary->clear();
    // No weight has been used for this day's exercises yet, so the first nonzero weight typed
    // makes WeightTyped compute them again.
    m_exerciseWeight = 0.0;

    // The probe carries just the date, so the key searched for is formed exactly as in the records
    // themselves.
    DayRecord probe;
    probe.SetDateKey(date.year(), date.month(), date.day());
    const int found = FindDay(Diary().Days(), probe.DateKey());
    if (found >= 0 && found < Diary().DayCount()) {
        // This is a copy; the stored day stays as it was until StoreEditedDay.
        day = Diary().Days()[std::size_t(found)];
        // A stored 0 means not measured: the field stays empty and the spin keeps its starting
        // point.
        if (day.weight > 0) {
            m_weight->SetNumberText(QString::asprintf("%.1lf", day.weight));
            SetFieldSpin(m_spins[kWeight], int(day.weight * 10 + 0.5));
        }
        if (day.body_fat != 0) {
            m_bodyFat->SetNumberText(QString::asprintf("%.1lf", day.body_fat));
            SetFieldSpin(m_spins[kBodyFat], int(day.body_fat * 10 + 0.5));
        }
        if (day.temperature != 0) {
            m_temperature->SetNumberText(QString::asprintf("%.2lf", day.temperature));
            SetFieldSpin(m_spins[kTemperature], int(day.temperature * 10 + 0.5));
        }
        // Limited to the seven entries of the box, whatever number the record holds.
        m_condition->setCurrentIndex(std::clamp(int(day.condition), 0, 6));
        ShowMinutes(m_sleep, day.sleep_min);
        SetFieldSpin(m_spins[kSleep], day.sleep_min);
        if (day.steps != 0) {
            m_steps->SetNumberText(QString::asprintf("%ld", long(day.steps)));
            SetFieldSpin(m_spins[kSteps], day.steps / 10);
        }
        const std::string_view diary = FieldBytes(day.diary_text);
        if (!diary.empty())
            m_diary->setPlainText(ShownDiary(diary));
    } else {
        // A day not yet stored starts empty, with its date key alone.
        day.SetDateKey(date.year(), date.month(), date.day());
    }
    FillList();
    // Selects the blank last line, where new items are entered.
    m_list->setCurrentRow(m_list->count() - 1);
    // Each tab remembers its own row. The hidden tab starts at the top and the shown one at its
    // blank line.
    m_rowMemory[0] = m_rowMemory[1] = 0;
    m_rowMemory[m_tab] = m_list->count() - 1;
    RefreshTotals();
    // Comes after the values are set, because it blanks the sleep field by looking at its minutes.
    ApplyInputItems();
    m_loading = false;
}

void DayRecordDialog::ApplyInputItems()
{
    // Weight and the diary are always recorded; the other fields follow the user's input items.
    QWidget *fields[] = {m_weight, m_bodyFat, m_temperature, m_condition, m_sleep, m_steps};
    for (int i = kBodyFat; i <= kSteps; ++i) {
        // RecordItem runs one ahead of Field, hence the 1.
        const bool on = ItemOn(RecordItem(i + 1));
        fields[i]->setEnabled(on);
        m_labels[i]->setEnabled(on);
        if (m_spins[i])
            m_spins[i]->setEnabled(on);
    }
    // A sleep time that is not recorded is shown as blank instead of zero; DayFromFields turns the
    // blank back into 0.
    if (!ItemOn(RecordItem::Sleep) && m_sleep->Minutes() == 0)
        m_sleep->setText(QString());
    EnableItemButtons();
}

RecordItem DayRecordDialog::TabItem() const
{
    return m_tab == 0 ? RecordItem::Meals : RecordItem::Exercises;
}

void DayRecordDialog::EnableItemButtons()
{
    const bool itemsOn = ItemOn(TabItem());
    for (QPushButton *button : m_itemButtons)
        button->setEnabled(itemsOn);
}

// Rebuilds the shown tab's lines from the edited day. The selection is lost, so callers set the
// row afterwards.
void DayRecordDialog::FillList()
{
    const DayRecord &day = EditedDay();
    // The earlier blocking state is put back at the end, so a caller that had already blocked the
    // list finds it still blocked.
    const bool block = m_list->signalsBlocked();
    m_list->blockSignals(true);
    m_list->clear();
    QStringList texts;
    if (m_tab == 0) {
        for (int i = 0; i < day.MealCount(); ++i) {
            const MealItem &item = day.meals[std::size_t(i)];
            auto *line = new QListWidgetItem(MealLine(item, i > 0 ? &day.meals[std::size_t(i - 1)] : nullptr, texts));
            line->setData(kColumnTextsRole, texts);
            m_list->addItem(line);
        }
    } else {
        for (int i = 0; i < day.ExerciseCount(); ++i) {
            auto *line = new QListWidgetItem(ExerciseLine(day.exercises[std::size_t(i)], texts));
            line->setData(kColumnTextsRole, texts);
            m_list->addItem(line);
        }
    }
    // The blank line gives new items a place and means the list has at least one row, so count() -
    // 1 is a valid row even on an empty day.
    m_list->addItem(new QListWidgetItem(QString()));
    m_list->blockSignals(block);
}

void DayRecordDialog::RefreshTotals()
{
    if (m_tab == 0) {
        // The intake sums are written to the record on the meal tab alone; StoreEditedDay computes
        // them again, so the stored day does not depend on the shown tab.
        ApplyIntakeSums(EditedDay());
        m_totals->setText(IntakeSumsText(ComputeIntakeSums(EditedDay())));
    }
    RefreshExerciseTotals();
}

// The record's exercise energy covers the items alone. The energy of steps is shown beside the
// step count and joins the total when the setting counts it, but it is not added to exercise_kcal.
void DayRecordDialog::RefreshExerciseTotals()
{
    DayRecord &day = EditedDay();
    const int items = ExerciseItemsKcal(day);
    day.exercise_kcal = items;
    const long steps = m_steps->text().toLong();
    // Uses the weight now in the field, which is why weight changes lead here too.
    const int stepsKcal = steps > 0 ? StepsKcal(std::int32_t(steps), WeightValue()) : 0;
    m_stepsKcal->setText(QString::asprintf("(%ldkcal)", long(stepsKcal)));
    if (m_tab == 1) {
        const long shown = items + (StepsCountAsExercise() ? stepsKcal : 0);
        m_totals->setText(QString::fromUtf8("運動消費カロリー(%1):").arg(day.ExerciseCount()) +
                          QString::asprintf("%4ld", shown));
    }
}

void DayRecordDialog::WeightTyped()
{
    const double weight = WeightValue();
    SetFieldSpin(m_spins[kWeight], int(weight * 10 + 0.5));
    DayRecord &day = EditedDay();
    // Exercises are computed again only when the number differs from the one last used, so
    // changing 60 to 60.0 does nothing. Intermediate values count as well: typing 65 computes for
    // 6 and then for 65.
    if (weight != m_exerciseWeight && day.ExerciseCount() > 0) {
        m_exerciseWeight = weight;
        const DiaryHeader &header = Diary().Header();
        RecomputeExerciseItems(day, weight, header.sex, header.age);
        if (m_tab == 1) {
            // FillList drops the selection. The number of items is unchanged, so the same row
            // still fits.
            const int row = m_list->currentRow();
            FillList();
            m_list->setCurrentRow(row);
        }
    }
    RefreshExerciseTotals();
}

// Called after the edited day's items have changed. A negative selectIndex keeps the current row
// number.
void DayRecordDialog::ItemsChanged(int selectIndex)
{
    // The row must be read before FillList clears the list.
    const int row = selectIndex >= 0 ? selectIndex : m_list->currentRow();
    FillList();
    // The limit covers a list that has become shorter.
    m_list->setCurrentRow(std::clamp(row, 0, m_list->count() - 1));
    RefreshTotals();
}

void DayRecordDialog::SwitchTab(int tab)
{
    if (tab == m_tab)
        return;
    // Saved under the old tab, so it must come before m_tab changes.
    m_rowMemory[m_tab] = m_list->currentRow();
    // FillList, RefreshTotals, EnableItemButtons and the line delegate all read m_tab, so it is
    // set before they run.
    m_tab = tab;
    {
        // Keeps the tab bar from calling SwitchTab again.
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(tab);
    }
    FillList();
    m_list->setCurrentRow(std::clamp(m_rowMemory[tab], 0, m_list->count() - 1));
    ShowMascot(tab == 0 ? 7 : 8);
    RefreshTotals();
    EnableItemButtons();
    m_list->setFocus();
}

int DayRecordDialog::Message(const char *text, const char *caption)
{
    return int(ShowOwnerMessage(m_owner, text, caption, MsgIcon::Information));
}

// Tests in turn whether the kind of item is switched on, whether the day has room and, for
// exercises, whether a weight is present. The first failure shows its message and returns false.
bool DayRecordDialog::CheckEntryAllowed(bool exercise)
{
    const DayRecord &day = EditedDay();
    if (!exercise) {
        if (!ItemOn(RecordItem::Meals)) {
            Message("食事の記録は入力できない設定になっています。\n食事の記録を利用するには、メニューの「決める」→"
                    "「入力する項目を決める」を選び設定してください。",
                    "食事の記録");
            return false;
        }
        if (day.MealCount() >= kMaxDayItems) {
            Message("50件以上の料理･食品を記録できません。", "食事の記録");
            return false;
        }
        return true;
    }
    if (!ItemOn(RecordItem::Exercises)) {
        Message("運動の記録は入力できない設定になっています。\n運動の記録を利用するには、メニューの「決める」→"
                "「入力する項目を決める」を選び設定してください。",
                "運動の記録");
        return false;
    }
    if (day.ExerciseCount() >= kMaxDayItems) {
        Message("50件以上の運動を記録できません。", "運動の記録");
        return false;
    }
    // ExerciseItemKcal multiplies by the weight, so without one the energy would come to 0.
    if (WeightValue() == 0.0) {
        Message("運動を記録するには、先に体重を入力してください。", "運動の記録");
        m_weight->setFocus();
        return false;
    }
    return true;
}

// Repeats search and entry for the shown tab. The entry dialogs write into the edited day; the
// list itself is refilled once, after the loop.
void DayRecordDialog::EnterItems()
{
    const bool exercise = m_tab == 1;
    if (!CheckEntryAllowed(exercise))
        return;
    if (!exercise) {
        // Search, enter, search again, until the search is closed or the day is full. After
        // an entry that was cancelled the search comes back as it was.
        bool resume = false;
        for (;;) {
            // The argument 1 asks the search to come back as it was left; a result of 0 means it
            // was closed.
            const int found = CreateModalDialog(this, dialog_name::IDD_RYOURI_SEARCH, resume ? 1 : 0);
            if (found == 0)
                break;
            // The search leaves its choice in SelectedFood. It is decoded here just to learn
            // whether it has a memo, which selects the second form of the entry dialog.
            const auto entry = DecodeFoodRecord(SelectedFood().data(), SelectedFood().size());
            const bool memo = entry && !TrimmedBytes(entry->memo).empty();
            const char *name = found == 1 ? (memo ? dialog_name::IDD_INPUT_C2.data() : dialog_name::IDD_INPUT_C.data())
                                           : (memo ? dialog_name::IDD_INPUT_B2.data() : dialog_name::IDD_INPUT_B.data());
            const int before = EditedDay().MealCount();
            CreateModalDialog(this, QLatin1String(name), 0);
            // An unchanged count shows that nothing was entered, which is how a cancelled entry is
            // recognised.
            resume = EditedDay().MealCount() == before;
            // CheckEntryAllowed ran once before the loop, so the limit has to be tested after each
            // entry.
            if (EditedDay().MealCount() >= kMaxDayItems) {
                Message("50件以上の料理･食品を記録できません。\n料理･食品の入力を終了します。", "料理･食品の記録");
                break;
            }
            m_list->setFocus();
        }
    } else {
        for (;;) {
            if (CreateModalDialog(this, dialog_name::IDD_SPORTS_SEARCH) != 1)
                break;
            const int entered = CreateModalDialog(this, dialog_name::IDD_INPUT_S, 0);
            if (EditedDay().ExerciseCount() >= kMaxDayItems) {
                Message("50件以上の運動を記録できません。\n運動記録の入力を終了します。", "運動の記録");
                break;
            }
            m_list->setFocus();
            // Unlike with meals, a cancelled exercise entry ends the whole sequence.
            if (entered == 0)
                break;
        }
    }
    ItemsChanged(-1);
}

void DayRecordDialog::HandWrittenItem()
{
    const bool exercise = m_tab == 1;
    if (!CheckEntryAllowed(exercise))
        return;
    // The argument 0 asks for a new item; AmendItem passes the row plus 1 to the same dialogs.
    CreateModalDialog(this, exercise ? dialog_name::IDD_INPUT_S2 : dialog_name::IDD_INPUT_C3, 0);
    ItemsChanged(-1);
}

void DayRecordDialog::AmendItem()
{
    const int row = m_list->currentRow();
    const DayRecord &day = EditedDay();
    if (m_tab == 0) {
        // The blank last line has no item behind it, so there is nothing to amend.
        if (row < 0 || row >= day.MealCount())
            return;
        static const char *const names[] = {dialog_name::IDD_INPUT_C.data(), dialog_name::IDD_INPUT_B.data(),
                                             dialog_name::IDD_INPUT_C3.data()};
        // The stored kind, 1 to 3, chooses the dialog; a number outside is moved to the nearest
        // end so the array access stays in bounds.
        const int kind = std::clamp(int(day.meals[std::size_t(row)].kind), 1, 3);
        CreateModalDialog(this, QLatin1String(names[kind - 1]), row + 1);
    } else {
        if (row < 0 || row >= day.ExerciseCount())
            return;
        if (WeightValue() == 0.0) {
            Message("運動を記録するには、先に体重を入力してください。", "運動の記録");
            m_weight->setFocus();
            return;
        }
        const std::string_view code = FieldBytes(day.exercises[std::size_t(row)].exercise_code);
        if (code == "99999") {
            Message("基礎代謝の修正はできません。", "確認");
            return;
        }
        // Code 99998 marks an item written by hand, which goes back to the dialog HandWrittenItem
        // uses.
        CreateModalDialog(this, code == "99998" ? dialog_name::IDD_INPUT_S2 : dialog_name::IDD_INPUT_S,
                          row + 1);
    }
    // Keeps the row number even if a changed time has moved the item to another place.
    ItemsChanged(-1);
}

void DayRecordDialog::DeleteItem()
{
    const int row = m_list->currentRow();
    DayRecord &day = EditedDay();
    // On the blank line the row equals the item count, so removal returns false and nothing is
    // refreshed.
    const bool removed = m_tab == 0 ? RemoveMealItem(day, row) : RemoveExerciseItem(day, row);
    if (removed)
        ItemsChanged(row);
}

bool DayRecordDialog::Validate(WeightRule rule)
{
    const MeasureProblem problem =
        CheckDayMeasures(WeightValue(), m_bodyFat->text().toDouble(), m_temperature->text().toDouble(), rule);
    if (problem == MeasureProblem::None)
        return true;
    Message(MeasureProblemMessage(problem, rule), kCaption);
    // The cast gives the branches a common type, as the fields belong to different classes as far
    // as this expression is concerned.
    QWidget *field = problem == MeasureProblem::Weight    ? static_cast<QWidget *>(m_weight)
                     : problem == MeasureProblem::BodyFat ? m_bodyFat
                                                          : m_temperature;
    field->setFocus();
    return false;
}

// Brings the edited day up to date from the fields and stores it, returning the position StoreDay
// reports. Both sums are computed from the items again, since the shown tab decides which were
// refreshed last.
int DayRecordDialog::StoreEditedDay()
{
    DayRecord &day = EditedDay();
    day = DayFromFields();
    ApplyIntakeSums(day);
    day.exercise_kcal = ExerciseItemsKcal(day);
    return StoreDay(m_owner, Diary(), day);
}

DayRecord DayRecordDialog::DayFromFields() const
{
    // Starts from a copy of the edited day, so the item lists are carried along. The shared record
    // is untouched, which lets MoveToDate examine the day before deciding.
    DayRecord day = Diary().EditedDay();
    const QDate date = CurrentDate();
    day.SetDateKey(date.year(), date.month(), date.day());
    day.weight = WeightValue();
    day.body_fat = m_bodyFat->text().toDouble();
    day.temperature = m_temperature->text().toDouble();
    day.condition = std::uint8_t(std::max(0, m_condition->currentIndex()));
    // An empty field is what ApplyInputItems leaves when sleep is not recorded.
    day.sleep_min = m_sleep->text().isEmpty() ? 0 : m_sleep->Minutes();
    day.steps = std::int32_t(m_steps->text().toLong());
    SetFieldBytes(day.diary_text, DiaryBytes(m_diary->toPlainText(), std::size_t(kDiaryBytes)));
    return day;
}

bool DayRecordDialog::DiaryIsPlaceholder() const
{
    // The hint is the box's placeholder and not part of its text, so an empty text means the hint
    // is showing.
    return m_diary->toPlainText().isEmpty();
}

void DayRecordDialog::CopyDay()
{
    // Taken from the fields, so values typed but not yet registered are copied too.
    CopyRecord(this, m_owner, DayFromFields(), DiaryIsPlaceholder());
}

void DayRecordDialog::PasteDay()
{
    // The pasted items are in the edited day when this returns; the result brings the field values
    // and tells which lists changed. No result means nothing is to be shown.
    const std::optional<PasteFields> pasted = PasteRecord(this, m_owner, EditedDay());
    if (!pasted)
        return;
    // The pasted values are shown without the reactions of typing: the mascot stays and a
    // pasted weight counts as the one the exercise energies were computed with.
    m_loading = true;
    if (pasted->weight) {
        m_weight->SetNumberText(*pasted->weight);
        SetFieldSpin(m_spins[kWeight], int(pasted->weight->toDouble() * 10 + 0.5));
        m_exerciseWeight = pasted->weight->toDouble();
    }
    if (pasted->body_fat) {
        m_bodyFat->SetNumberText(*pasted->body_fat);
        SetFieldSpin(m_spins[kBodyFat], int(pasted->body_fat->toDouble() * 10 + 0.5));
    }
    if (pasted->temperature) {
        m_temperature->SetNumberText(*pasted->temperature);
        SetFieldSpin(m_spins[kTemperature], int(pasted->temperature->toDouble() * 10 + 0.5));
    }
    if (pasted->condition)
        m_condition->setCurrentIndex(std::clamp(*pasted->condition, 0, 6));
    if (pasted->sleep_min) {
        ShowMinutes(m_sleep, *pasted->sleep_min);
            SetFieldSpin(m_spins[kSleep], *pasted->sleep_min);
    }
    if (pasted->steps) {
        m_steps->SetNumberText(*pasted->steps);
        SetFieldSpin(m_spins[kSteps], pasted->steps->toInt() / 10);
    }
    // The diary is replaced in either case: a paste without one empties the box.
    m_diary->setPlainText(pasted->diary ? ShownDiary(*pasted->diary) : QString());
    // Only the visible list needs refilling, as SwitchTab fills the other when it is opened.
    if ((m_tab == 0 && pasted->meals) || (m_tab == 1 && pasted->exercises)) {
        FillList();
        m_list->setCurrentRow(m_list->count() - 1);
    }
    RefreshTotals();
    ApplyInputItems();
    m_loading = false;
}

void DayRecordDialog::Register(bool evaluate)
{
    if (!Validate(WeightRule::Required))
        return;
    const int position = StoreEditedDay();
    // The dialog's result is the stored position when the evaluation is wanted, otherwise 0.
    done(evaluate ? position : 0);
}

void DayRecordDialog::MoveToDate(int ordinal)
{
    // Also ends the call that may follow when the spin is set back or confirmed below.
    if (ordinal == m_ordinal)
        return;
    // The day being left is stored when it is complete and not empty; an empty day or one
    // with a weight under 20.0 is dropped; anything else keeps the date where it is.
    const DayRecord probe = DayFromFields();
    const bool empty = IsEmptyDay(probe);
    const bool complete =
        CheckDayMeasures(probe.weight, probe.body_fat, probe.temperature, WeightRule::Required) == MeasureProblem::None;
    // A weight of 15.0 fails Required but passes Optional, so the date moves on and nothing is
    // stored. A body fat of 60.0 fails both: the message appears and the date stays.
    if (complete && !empty) {
        StoreEditedDay();
        SetSettingsValue(SettingsScope::User, "COOKKUBUN", "0");
        // The host is told because the stored days changed while the dialog remains open.
        if (Host().daysChanged)
            Host().daysChanged();
    } else if (!empty && !Validate(WeightRule::Optional)) {
        // m_ordinal still holds the old day, so this returns the spin to the date that stays
        // loaded.
        SetFieldSpin(m_dateSpin, m_ordinal);
        return;
    }
    // Updated before the spin and the load, so that a report from the spin finds the move already
    // made.
    m_ordinal = ordinal;
    SetFieldSpin(m_dateSpin, ordinal);
    LoadDay(OrdinalDate(ordinal));
    // Ordinal 0 loads the same day as 1 but is shown without the weekday; CurrentDate can still
    // read it.
    if (ordinal == 0) {
        m_dateText = QStringLiteral("2000/01/01");
        m_date->setText(m_dateText);
    }
}

void DayRecordDialog::FieldKeyPressed(QWidget *field, int key, Qt::KeyboardModifiers)
{
    const QList<QWidget *> order = {m_weight, m_bodyFat, m_temperature, m_condition, m_sleep, m_steps};
    // Keys from other widgets are ignored.
    if (!order.contains(field))
        return;
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (!forward && key != Qt::Key_Up)
        return;
    // Enter or Down with no further field to go to registers the day; Up at the first field does
    // nothing.
    if (!MoveFieldFocus(order, field, key) && forward)
        Register(false);
}

void DayRecordDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter outside the fields does not close the dialog; Escape cancels it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool DayRecordDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_diary && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ControlModifier) {
            m_diary->insertPlainText(QStringLiteral("\t"));
            // Returning true consumes the key, so the box does not also treat it as a change of
            // focus.
            return true;
        }
    }
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete) {
            DeleteItem();
            return true;
        }
        if (key == Qt::Key_F2) {
            // F2 follows the rule of the double click: an item is amended, the blank line starts
            // an entry.
            if (m_list->currentRow() < m_list->count() - 1)
                AmendItem();
            else
                EnterItems();
            return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_diary) {
            OpenIme(m_diary);
        } else if (watched == m_weight) {
            ShowMascot(1);
        } else if (watched == m_bodyFat) {
            ShowMascot(2);
        } else if (watched == m_temperature) {
            ShowMascot(3);
        } else if (watched == m_condition) {
            ShowMascot(4);
        } else if (watched == m_sleep) {
            ShowMascot(5);
        } else if (watched == m_steps) {
            ShowMascot(6);
        } else if (watched == m_list) {
            ShowMascot(m_tab == 0 ? 7 : 8);
        }
    }
    // Focus events are passed on after the picture has changed, so the widgets still handle them
    // as usual.
    return QDialog::eventFilter(watched, event);
}
