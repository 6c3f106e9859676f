#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <QWidget>

#include "platform/owner.h"

class QLabel;
class QListWidget;
class QPushButton;

// The "よく使う" view of the food search: the user's favourites, then the 30 dishes and foods
// recorded most often in the last 90 days, each with the portion and meal time it was last
// recorded with. Entries the catalogue no longer has are not shown. A double click (or
// Enter) chooses; "お気に入り" stars or unstars the chosen line.
class FrequentDishesWidget : public QWidget
{
    Q_OBJECT
public:
    // The catalogue record data (without the flag byte) of a code; nullptr when there is none.
    using Lookup = std::function<const std::uint8_t *(std::string_view code)>;
    FrequentDishesWidget(Lookup lookup, Owner *owner, QWidget *parent = nullptr);

    // Reads the favourites and the open diary again.
    void Refresh();
    QListWidget *List() const { return m_list; }
    // Stars an unstarred code and unstars a starred one; true when it is a favourite now.
    // A failed write is told and changes nothing.
    bool ToggleFavourite(const std::string &code);
    // Chooses the current line (nothing without one).
    void Choose();

signals:
    // A line was chosen: the food's code, after the preset of its last use was made.
    void DishChosen(const QByteArray &code);

private:
    Lookup m_lookup;
    Owner *m_owner;
    QListWidget *m_list;
    QPushButton *m_star;
    QLabel *m_empty;
};
