/*
 * Shows the starred dishes followed by the most recorded ones, and hands on the chosen dish
 * together with the portion and time of its last use. Refresh rebuilds the lines from the stored
 * favourites and the open diary; each line carries its code and star flag as item data, which the
 * star button and Choose read back. Nothing here watches the diary, so new records appear only
 * after another Refresh.
 */
#include "wellog/catalogues/frequent_dishes_widget.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"
#include "wellog/catalogues/dish_favourites.h"
#include "wellog/users/diary_set.h"

namespace {

// Holds the code as raw bytes in a QByteArray, so it comes back unchanged for comparing and
// looking up.
constexpr int kCodeRole = Qt::UserRole;
constexpr int kFavouriteRole = Qt::UserRole + 1;
const char *const kMealNames[4] = {"朝食", "昼食", "夕食", "間食"};

// "さばの塩焼き　1.0人分　夕食 19:00": the name with the portion and time of its last use.
QString LineText(const std::string &name, const std::optional<MealItem> &last)
{
    QString text = FromCp932(name).trimmed();
    if (!last)
        return text;
    // Kind 2 is measured in grams, other kinds in portions: 80 grams gives "80.0g", one portion
    // "1.0人分".
    const QString amount = last->kind == 2 ? QStringLiteral("%1g").arg(last->grams, 0, 'f', 1)
                                           : QStringLiteral("%1人分").arg(last->portions, 0, 'f', 1);
    // Keeps the index inside kMealNames; a category of 7 would read as the last name.
    const int category = std::clamp(int(last->category), 0, 3);
    // The time counts minutes from midnight: 1140 gives 19:00, and 1500 wraps round to 01:00.
    return text + QStringLiteral("　") + amount + QStringLiteral("　") + QString::fromUtf8(kMealNames[category])
           + QString::asprintf(" %02d:%02d", last->time_min / 60 % 24, last->time_min % 60);
}

// The name of a catalogue record (offset 5, 50 bytes, space padded).
std::string RecordName(const std::uint8_t *record)
{
    // The field has a fixed width, so the length is passed instead of relying on a terminator; the
    // record must hold at least 55 bytes.
    std::string name(reinterpret_cast<const char *>(record) + 5, 50);
    CutStringSpace(name);
    return name;
}

} // namespace

FrequentDishesWidget::FrequentDishesWidget(Lookup lookup, Owner *owner, QWidget *parent)
    : QWidget(parent), m_lookup(std::move(lookup)), m_owner(owner)
{
    setObjectName(QStringLiteral("frequentDishes"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("frequent"));
    connect(m_list, &QListWidget::itemActivated, this, [this] { Choose(); });
    m_empty = new QLabel(QStringLiteral("まだありません。検索結果の料理に☆を付けるか、料理を記録するとここに出ます。"), this);
    m_empty->setObjectName(QStringLiteral("empty"));
    m_empty->setWordWrap(true);
    m_star = new QPushButton(QStringLiteral("☆ お気に入り"), this);
    m_star->setObjectName(QStringLiteral("star"));
    // In a dialog an auto-default button could be pressed by Enter, which is meant to choose a
    // line.
    m_star->setAutoDefault(false);
    connect(m_star, &QPushButton::clicked, this, [this] {
        if (QListWidgetItem *item = m_list->currentItem()) {
            ToggleFavourite(item->data(kCodeRole).toByteArray().toStdString());
            Refresh();
        }
    });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] {
        const QListWidgetItem *item = m_list->currentItem();
        m_star->setEnabled(item != nullptr);
        m_star->setText(item && item->data(kFavouriteRole).toBool() ? QStringLiteral("★ お気に入りから外す")
                                                                     : QStringLiteral("☆ お気に入り"));
    });
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(m_star);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_empty);
    layout->addLayout(row);
    // May call the lookup during construction when a diary is open, so the lookup must be ready by
    // then.
    Refresh();
}

bool FrequentDishesWidget::ToggleFavourite(const std::string &code)
{
    if (!Diary().IsOpen() || code.empty())
        return false;
    const long user = Diary().Header().user_number;
    std::vector<std::string> codes = ReadFavourites(user);
    const auto at = std::find(codes.begin(), codes.end(), code);
    // Settled before the list changes, because push_back and erase can invalidate the iterator.
    const bool starred = at == codes.end();
    if (starred) {
        // The limit applies to adding only; a full list can still lose a code.
        if (codes.size() >= kMaxFavourites) {
            ShowOwnerMessage(m_owner, "お気に入りは200件までです。", "お気に入り", MsgIcon::Information);
            return false;
        }
        codes.push_back(code);
    } else {
        codes.erase(at);
    }
    const WriteResult written = WriteFavourites(user, codes);
    if (!written) {
        MsgErr(m_owner, WithWriteReason("お気に入りを保存できませんでした。", written));
        // starred is the state asked for, so its opposite is the state before the call.
        return !starred;
    }
    return starred;
}

void FrequentDishesWidget::Refresh()
{
    // clear() drops the current row, so it is read first.
    const int row = m_list->currentRow();
    m_list->clear();
    if (Diary().IsOpen()) {
        const auto &days = Diary().Days();
        std::vector<std::string> favourites = ReadFavourites(Diary().Header().user_number);
        auto add = [this](const std::string &code, const std::string &name, const std::optional<MealItem> &last,
                          bool favourite, int count) {
            QString text = (favourite ? QStringLiteral("★ ") : QStringLiteral("　 ")) + LineText(name, last);
            if (count > 0)
                text += QStringLiteral("　（%1回）").arg(count);
            // The list given as parent appends the item and owns it; clear() deletes it at the
            // next refresh.
            auto *item = new QListWidgetItem(text, m_list);
            item->setData(kCodeRole, QByteArray::fromStdString(code));
            item->setData(kFavouriteRole, favourite);
        };
        // Favourites the catalogue no longer has are left out.
        for (const std::string &code : favourites) {
            if (const std::uint8_t *record = m_lookup(code))
                add(code, RecordName(record), LastUseOf(days, code), true, 0);
        }
        for (const FrequentDish &dish : MostUsedDishes(days, Today())) {
            // A starred dish is handled by the loop above, so it is skipped here and not listed
            // twice.
            if (std::find(favourites.begin(), favourites.end(), dish.code) != favourites.end())
                continue;
            if (const std::uint8_t *record = m_lookup(dish.code))
                add(dish.code, RecordName(record), dish.last, false, dish.count);
        }
    }
    m_empty->setVisible(m_list->count() == 0);
    // Keeps the position, not the dish: row 5 of six lines becomes row 4 when one goes, and an
    // empty list gives -1.
    m_list->setCurrentRow(std::min(row, m_list->count() - 1));
    // Needed besides the row signal, which stays silent when the row was -1 and remains so, as on
    // the first fill.
    m_star->setEnabled(m_list->currentItem() != nullptr);
}

void FrequentDishesWidget::Choose()
{
    const QListWidgetItem *item = m_list->currentItem();
    if (!item)
        return;
    const QByteArray code = item->data(kCodeRole).toByteArray();
    // Stays empty for a dish without a recorded use; the preset is then cleared, so the portion of
    // an earlier choice does not carry over to this one.
    std::optional<MealItem> last;
    if (Diary().IsOpen())
        last = LastUseOf(Diary().Days(), code.toStdString());
    // The most-used lines carry the use of the period; it is the diary's latest use as well.
    if (last)
        SetDishPreset(DishPreset{code.toStdString(), last->category, last->time_min, last->portions, last->grams});
    else
        SetDishPreset(std::nullopt);
    // Directly connected slots run inside the emit, so the preset has to be in place before it.
    emit DishChosen(code);
}
