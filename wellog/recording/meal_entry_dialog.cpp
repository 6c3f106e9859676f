/*
 * Builds and runs the form for entering or amending one eaten item: a dish counted in servings, a
 * food material weighed in grams, or a dish named by hand. The constructor picks the form from the
 * template name, takes its starting values from the amended item or the selected food, and
 * connects the handlers only once the fields are filled. For a dish, servings and energy drive
 * each other, with m_updating keeping one change from echoing back; for a material, energy only
 * follows the weight. Enter gathers the fields into a MealItem, hands it to StoreMealItem, and
 * remembers the category and time for the next new item.
 */
#include "wellog/recording/meal_entry_dialog.h"

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "controls/dialogs.h"
#include "controls/field_spin.h"
#include "controls/picture_controls.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_selection.h"
#include "wellog/catalogues/dish_favourites.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/recording/day_items.h"
#include "wellog/recording/entry_support_ui.h"
#include "wellog/resources/mascot_animation_widget.h"
#include "wellog/resources/dialog_names.h"

namespace {

// Categories count from 0 in the code but from 1 in the setting names, so category 0 is kept under
// COOKTIME1.
std::string CookTimeName(int category)
{
    return "COOKTIME" + std::to_string(category + 1);
}

// Falls back to the default of the given category itself, unlike the constructor's starting time.
int RememberedTime(int category)
{
    return ReadSettingInt(SettingsScope::User, CookTimeName(category), DefaultMealTime(category));
}

// The first bytes of a CP932 text, never cutting a character in two.
std::string LeadingBytes(const std::string &text, std::size_t limit)
{
    // With a limit of 24 and a lead byte at offset 23, the step of 2 would end at 25, so the loop
    // stops and 23 bytes are returned. A lone lead byte at the very end can carry n one past the
    // size, which substr tolerates.
    std::size_t n = 0;
    while (n < text.size()) {
        const std::size_t step = IsCp932LeadByte(std::uint8_t(text[n])) ? 2 : 1;
        if (n + step > limit)
            break;
        n += step;
    }
    return text.substr(0, n);
}

}  // namespace

void RegisterMealEntryDialogs()
{
    for (const char *name : {dialog_name::IDD_INPUT_C.data(), dialog_name::IDD_INPUT_C2.data(), dialog_name::IDD_INPUT_B.data(),
                             dialog_name::IDD_INPUT_B2.data(), dialog_name::IDD_INPUT_C3.data()}) {
        const QString templateName = QLatin1String(name);
        // The name is captured by value because the factory runs long after this loop has ended,
        // and the constructor derives the whole layout from it.
        RegisterDialog(templateName, [templateName](QWidget *owner, std::intptr_t param) {
            return new MealEntryDialog(owner, templateName, param);
        });
    }
}

// A full day is reported before anything is recalculated or refreshed. Otherwise the intake sums
// are brought up to date first, so that the refreshed day dialog finds totals that already include
// the item.
int StoreMealItem(QWidget *parent, const MealItem &item, int amendIndex)
{
    DayRecord &day = DayBeingEdited(parent);
    const int at = PlaceMealItem(day, item, amendIndex);
    if (at < 0)
        return -1;
    ApplyIntakeSums(day);
    DayItemsChanged(parent, at);
    return at;
}

MealEntryDialog::MealEntryDialog(QWidget *parent, const QString &templateName, std::intptr_t param)
    : ItemEntryDialog(parent, DayBeingEdited(parent).MealCount(), param)
{
    setObjectName(templateName);
    // The prefix test catches both material templates. The hand-written template needs an exact
    // match, because its name shares its beginning with the dish templates that the last case
    // collects.
    m_kind = templateName.startsWith(dialog_name::IDD_INPUT_B) ? Kind::Material
             : templateName == dialog_name::IDD_INPUT_C3     ? Kind::HandWritten
                                                                 : Kind::Dish;
    // Templates whose name ends in 2 add a read-only box with the catalogue's memo; the rest of
    // the form is the same.
    const bool withMemo = templateName.endsWith(QLatin1Char('2'));
    const DayRecord &day = DayBeingEdited(parent);

    const char *titles[3][2] = {{"料理の入力", "料理の修正"}, {"食品素材の入力", "食品素材の修正"}, {"手書料理の入力", "手書料理の修正"}};
    setWindowTitle(QString::fromUtf8(titles[int(m_kind)][m_amend >= 0 ? 1 : 0]));

    // The values the dialog starts from: the item amended, or the chosen catalogue entry.
    std::string catalogueMemo;
    if (m_amend >= 0) {
        // The item carries its own energy per unit in base_kcal, so amending does not depend on
        // which food is currently selected in the catalogue.
        m_item = day.meals[std::size_t(m_amend)];
        m_catalogueKcal = m_item.base_kcal;
    } else if (m_kind == Kind::HandWritten) {
        // Hand-written dishes have no catalogue entry: they all share the code 99999 and kind 3,
        // and m_catalogueKcal stays 0.
        SetFieldBytes(m_item.food_code, "99999");
        m_item.kind = 3;
    } else {
        // Code and name are cut straight from the raw record, 5 bytes and then 50, so they are
        // filled even when decoding fails. In that case the energy stays 0 and the guide text
        // stays empty.
        const auto &data = SelectedFood();
        const auto entry = DecodeFoodRecord(data.data(), data.size());
        SetFieldBytes(m_item.food_code, std::string_view(reinterpret_cast<const char *>(data.data()), 5));
        SetFieldBytes(m_item.name, std::string_view(reinterpret_cast<const char *>(data.data()) + 5, 50));
        if (entry) {
            SetFieldBytes(m_item.unit_text, TrimmedBytes(entry->guide));
            // The catalogue kind is a digit character: '0' becomes 1, and '1' or anything higher
            // becomes 2. The clamp keeps a stray character from producing 3, which marks a
            // hand-written dish.
            m_item.kind = std::uint8_t(std::clamp(entry->kind - '0', 0, 1) + 1);
            m_catalogueKcal = entry->kcal;
            m_item.grams = entry->guide_grams;
            catalogueMemo = TrimmedBytes(entry->memo);
        }
        m_item.base_kcal = std::int32_t(m_catalogueKcal);
    }

    if (m_kind == Kind::HandWritten) {
        AddNameRow("料理名", 3)->setText(FieldText(m_item.name));
    } else {
        auto *name = new QLineEdit(FieldText(m_item.name).trimmed(), this);
        name->setObjectName(QStringLiteral("catalogueName"));
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        m_form->addWidget(name);
        auto *guide = new QLabel(FromCp932(LeadingBytes(std::string(FieldBytes(m_item.unit_text)), 24)), this);
        guide->setObjectName(QStringLiteral("guide"));
        m_form->addWidget(guide);
        if (withMemo) {
            auto *memo = new QPlainTextEdit(FromCp932(catalogueMemo), this);
            memo->setObjectName(QStringLiteral("catalogueMemo"));
            memo->setReadOnly(true);
            memo->setFocusPolicy(Qt::NoFocus);
            memo->setFixedHeight(70);
            m_form->addWidget(memo);
        }
    }
    m_form->addLayout(m_grid);

    m_category = new ComboBox2(this);
    m_category->setObjectName(QStringLiteral("category"));
    for (int c = 0; c < 4; ++c)
        m_category->addItem(MealCategoryName(c));
    m_grid->addWidget(new QLabel(QStringLiteral("食事区分"), this), m_row, 0);
    m_grid->addWidget(m_category, m_row++, 1);
    m_time = MakeTimeField("time", m_timeSpin);
    m_timeSpin->setObjectName(QStringLiteral("timeSpin"));
    m_grid->addWidget(new QLabel(QStringLiteral("食事時間"), this), m_row, 0);
    m_grid->addWidget(m_time, m_row, 1);
    m_grid->addWidget(m_timeSpin, m_row++, 2);

    // The spin box counts in tenths, because a QSpinBox holds whole numbers: 1 to 99 stands for
    // 0.1 to 9.9 servings. The weight below works the same way, with 1 to 9999 for 0.1 to 999.9 g.
    if (m_kind == Kind::Dish)
        m_multiplier = AddNumberRow("倍　　率", "multiplier", 1, 1, 99, "", m_multiplierSpin);
    if (m_kind == Kind::Material) {
        m_amount = AddNumberRow("分　　量", "amount", 3, 1, 9999, "g", m_amountSpin);
        // A material's energy is calculated and cannot be typed, so m_energySpin is left null. The
        // code below tests that pointer, not m_energy, to tell whether the energy can be edited.
        QSpinBox *none = nullptr;
        m_energy = AddNumberRow("カロリー", "energy", 4, 0, 0, "kcal", none);
        m_energy->setReadOnly(true);
        m_energy->setFocusPolicy(Qt::NoFocus);
    } else {
        m_energy = AddNumberRow("摂取カロリー", "energy", 4, 0, 9999, "kcal", m_energySpin);
    }
    AddMemoRow("メ　　モ", 3);
    m_grid->setColumnStretch(4, 1);

    AddEntryButtons(QStringLiteral("guide/cookinput"), 0);
    PlaceAnimation(new MEALPOCO(MascotName(), this));

    // Starting values.
    int category = 0;
    int time = 0;
    std::optional<DishPreset> preset;
    if (m_amend >= 0) {
        category = std::clamp(int(m_item.category), 0, 3);
        time = m_item.time_min;
        m_memo->setText(FieldText(m_item.memo));
    } else {
        // A new item starts at the category's remembered time, or at 7:00 when there is none.
        category = std::clamp(ReadSettingInt(SettingsScope::User, "COOKKUBUN", 0), 0, 3);
        time = ReadSettingInt(SettingsScope::User, CookTimeName(category), DefaultMealTime(0));
        // A dish chosen from the "よく使う" view starts as it was last eaten.
        preset = TakeDishPreset(FieldBytes(m_item.food_code));
        if (preset) {
            // A preset overrides both the remembered category and its time. 1439 is 23:59, the
            // last minute of a day.
            category = std::clamp(preset->category, 0, 3);
            time = std::clamp(preset->time_min, 0, 1439);
            if (preset->grams > 0.0)
                m_item.grams = preset->grams;
        }
    }
    m_updating = true;
    m_category->setCurrentIndex(category);
    ShowMinutes(m_time, time);
    SetFieldSpin(m_timeSpin, time);
    if (m_kind == Kind::Dish) {
        // An amended dish shows its stored energy instead of a recalculated one. The energy may
        // have been typed by hand, and the multiplier, rounded to one decimal, could not reproduce
        // it exactly.
        if (m_amend >= 0) {
            m_multiplier->SetNumberText(QString::asprintf("%.1lf", m_item.portions));
            m_energy->SetNumberText(QString::asprintf("%d", m_item.kcal));
        } else if (preset && preset->portions > 0.0) {
            m_multiplier->SetNumberText(QString::asprintf("%.1lf", preset->portions));
            m_energy->SetNumberText(QString::number(std::min(DishKcal(m_catalogueKcal, preset->portions), 9999)));
        } else {
            m_multiplier->SetNumberText(QStringLiteral("1.0"));
            m_energy->SetNumberText(QString::number(m_catalogueKcal));
        }
        // Adding 0.5 before the cut to int rounds to the nearest tenth, so a product that lands
        // just under 13 still gives 13 for 1.3 servings.
        SetFieldSpin(m_multiplierSpin, int(m_multiplier->text().toDouble() * 10 + 0.5));
        SetFieldSpin(m_energySpin, m_energy->text().toInt());
    } else if (m_kind == Kind::Material) {
        m_amount->SetNumberText(QString::asprintf(m_amend >= 0 ? "%5.1lf" : "%.1lf", m_item.grams).trimmed());
        SetFieldSpin(m_amountSpin, int(m_item.grams * 10 + 0.5));
    } else {
        m_energy->SetNumberText(m_amend >= 0 ? QString::number(m_item.kcal) : QStringLiteral("0"));
        SetFieldSpin(m_energySpin, m_energy->text().toInt());
    }
    m_updating = false;
    // The handlers are not connected yet, so the material's energy has to be worked out once by
    // hand, for new and amended items alike.
    if (m_kind == Kind::Material)
        AmountChanged();

    // activated fires only for a choice made by the user, so the setCurrentIndex above could not
    // replace an amended or preset time with the remembered one. Picking the same category again
    // does reset the time.
    connect(m_category, &QComboBox::activated, this, &MealEntryDialog::CategoryChosen);
    connect(m_time, &QLineEdit::textChanged, this, [this] {
        // The spin box follows the text only while the field has the focus. CategoryChosen, which
        // changes the time from elsewhere, sets the spin box itself.
        if (m_time->hasFocus())
            SetFieldSpin(m_timeSpin, m_time->Minutes());
    });
    connect(m_timeSpin, &QSpinBox::valueChanged, this, [this](int v) { ShowMinutes(m_time, v); });
    if (m_multiplier) {
        connect(m_multiplier, &QLineEdit::textChanged, this, &MealEntryDialog::MultiplierChanged);
        connect(m_multiplierSpin, &QSpinBox::valueChanged, this,
                [this](int v) { m_multiplier->SetNumberText(QString::asprintf("%.1lf", v / 10.0)); });
    }
    if (m_energySpin) {
        connect(m_energy, &QLineEdit::textChanged, this, &MealEntryDialog::EnergyTyped);
        connect(m_energySpin, &QSpinBox::valueChanged, this,
                [this](int v) { m_energy->SetNumberText(QString::number(v)); });
    }
    if (m_amount) {
        connect(m_amount, &QLineEdit::textChanged, this, &MealEntryDialog::AmountChanged);
        connect(m_amountSpin, &QSpinBox::valueChanged, this,
                [this](int v) { m_amount->SetNumberText(QString::asprintf("%.1lf", v / 10.0)); });
    }
    // The filter sees the focus arriving in each of these fields, which triggers the energy limit
    // and the input method. FocusOrder depends on which fields exist, so this must come after they
    // are created.
    for (QWidget *field : FocusOrder())
        field->installEventFilter(this);
    // Only a hand-written dish has a name field to type into; the other kinds start at the
    // category.
    PrepareTextFields();
    (m_name ? static_cast<QWidget *>(m_name) : m_category)->setFocus();
}

MealEntryDialog::~MealEntryDialog() = default;

// Lists only the fields that this kind of dialog has and that accept input, so a material's
// read-only energy is passed over.
QList<QWidget *> MealEntryDialog::FocusOrder() const
{
    QList<QWidget *> order;
    if (m_name)
        order << m_name;
    order << m_category << m_time;
    if (m_multiplier)
        order << m_multiplier;
    if (m_amount)
        order << m_amount;
    if (m_energySpin)
        order << m_energy;
    order << m_memo;
    return order;
}

void MealEntryDialog::CategoryChosen(int category)
{
    const int time = RememberedTime(category);
    ShowMinutes(m_time, time);
    SetFieldSpin(m_timeSpin, time);
    BringDownToLimit();
}

// The spin box follows every change, even one made by EnergyTyped, but the energy is recalculated
// only for a change that did not come from there. Setting m_updating around the write makes
// EnergyTyped return early; without it the new energy could be turned back into a multiplier while
// the user is still typing one.
void MealEntryDialog::MultiplierChanged()
{
    SetFieldSpin(m_multiplierSpin, int(m_multiplier->text().toDouble() * 10 + 0.5));
    if (m_updating)
        return;
    const int energy = DishKcal(m_catalogueKcal, m_multiplier->text().toDouble());
    m_updating = true;
    m_energy->SetNumberText(energy > 9999 ? QStringLiteral("9999") : QString::asprintf("%u", unsigned(energy)));
    SetFieldSpin(m_energySpin, std::min(energy, 9999));
    m_updating = false;
}

// With 200 kcal a serving, typing 500 shows 2.5 servings. Typing 3000 would need 15, so the
// multiplier stops at 9.9 while the typed energy stays until the focus moves to another field.
// Only typing into the energy field gets past the focus test, and a hand-written dish leaves here
// because it has no multiplier.
void MealEntryDialog::EnergyTyped()
{
    SetFieldSpin(m_energySpin, m_energy->text().toInt());
    if (m_updating || !m_multiplier || !m_energy->hasFocus())
        return;
    // The multiplier follows a typed energy; the energy is not recomputed from it.
    const double k = double(std::uint16_t(m_catalogueKcal));
    const double e = m_energy->text().toDouble();
    // With no catalogue energy there is nothing to divide by: any positive energy counts as 10
    // servings, shown as 9.9, and zero energy as none.
    const double m = k > 0 ? e / k : (e > 0 ? 10.0 : 0.0);
    m_updating = true;
    m_multiplier->SetNumberText(m > 9.9 ? QStringLiteral("9.9") : QString::asprintf("%2.1lf", m).trimmed());
    SetFieldSpin(m_multiplierSpin, int(std::min(m, 9.9) * 10 + 0.5));
    m_updating = false;
}

// Runs when another field gets the focus or a category is chosen, not during typing, where it
// would replace digits under the user's hands. Comparing the text works because EnergyTyped writes
// exactly "9.9" at its limit.
void MealEntryDialog::BringDownToLimit()
{
    // An energy typed above 9.9 servings is brought back to 9.9 servings.
    if (!m_multiplier || m_multiplier->text() != QLatin1String("9.9"))
        return;
    m_updating = true;
    const int energy = DishKcal(m_catalogueKcal, 9.9);
    m_energy->SetNumberText(QString::asprintf("%u", unsigned(energy)));
    SetFieldSpin(m_energySpin, energy);
    m_updating = false;
}

// Goes one way only, from grams to energy, so it needs no m_updating guard. An empty field
// converts to 0 grams.
void MealEntryDialog::AmountChanged()
{
    const double grams = m_amount->text().toDouble();
    SetFieldSpin(m_amountSpin, int(grams * 10 + 0.5));
    m_energy->SetNumberText(QString::asprintf("%d", FoodMaterialKcal(grams, double(m_catalogueKcal))));
}

void MealEntryDialog::Enter()
{
    // Starting from a copy carries along what the form does not edit, such as the food code and
    // the unit text.
    MealItem item = m_item;
    if (m_kind == Kind::HandWritten) {
        const std::string name = ToCp932(m_name->text());
        // The length is measured after conversion to CP932, where a full-width character takes two
        // bytes, so 25 of them fill the 50 bytes. On a problem the dialog stays open with the name
        // focused.
        const char *problem = name.empty() ? "料理名を入力してください。"
                              : name.size() > 50 ? "料理名は50文字(半角)以内で入力してください。"
                                                 : nullptr;
        if (problem) {
            ShowOwnerMessage(MessageOwner(), problem, "確認", MsgIcon::Information);
            m_name->setFocus();
            return;
        }
        // A hand-written dish is rebuilt from an empty item, so nothing of the amended one
        // survives except what the form shows.
        item = MealItem{};
        SetFieldBytes(item.food_code, "99999");
        SetFieldBytes(item.name, name);
        item.kind = 3;
    }
    item.category = std::uint8_t(std::clamp(m_category->currentIndex(), 0, 3));
    item.time_min = m_time->Minutes();
    item.kcal = m_energy->text().toInt();
    // Servings belong to dishes and grams to materials. The measure that does not apply is stored
    // as 0, even if m_item held a weight from the catalogue or a preset.
    item.portions = m_kind == Kind::Dish ? m_multiplier->text().toDouble() : 0.0;
    item.grams = m_kind == Kind::Material ? m_amount->text().toDouble() : 0.0;
    if (m_kind != Kind::HandWritten)
        item.base_kcal = std::int32_t(m_catalogueKcal);
    SetFieldText(item.memo, m_memo->text());
    // The parent is passed on, since the day being edited is looked up from it. If the day is
    // full, the dialog closes as if cancelled and no setting is touched.
    if (StoreMealItem(parentWidget(), item, m_amend) < 0) {
        done(0);
        return;
    }
    const SettingsBatch batch;
    // Category 1 at 12:30 writes 750 to COOKTIME2 and 1 to COOKKUBUN. Amending an item updates
    // these as well, so the next new item starts from the amended values.
    SetSettingsValue(SettingsScope::User, CookTimeName(item.category), std::to_string(item.time_min));
    SetSettingsValue(SettingsScope::User, "COOKKUBUN", std::to_string(item.category));
    done(1);
}

bool MealEntryDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Coming back to the energy field itself is exempt, so that the typed value can still be
    // corrected there.
    if (event->type() == QEvent::FocusIn && watched != m_energy)
        BringDownToLimit();
    if (event->type() == QEvent::FocusIn && (watched == m_memo || watched == m_name))
        OpenIme(static_cast<QWidget *>(watched));
    return QDialog::eventFilter(watched, event);
}
