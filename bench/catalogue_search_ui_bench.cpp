// The food search as the user meets it: every keystroke of Enter and every category change
// runs a search over the whole catalogue held in memory and refills the result list, so a
// search must feel instant with a catalogue of about 3000 dishes and foods.

#include <benchmark/benchmark.h>

#include <memory>

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include "bench_app.h"
#include "platform/text.h"
#include "support/test_env.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/food_search_dialog.h"

namespace {

constexpr int kFoods = 3000;

void EnsureApplication()
{
    OffscreenApplication<QApplication>("catalogue_search_ui_bench");
}

// A food catalogue of kFoods entries in name order: dishes and materials over a few
// dozen category triples, the names made of common words so that keywords find a few
// dozen to a few hundred entries.
QByteArray FoodCatalogue()
{
    const std::vector<std::pair<const char *, int>> fields{
        {"NO", 5},        {"料理食品名", 50}, {"区分", 1},      {"分類1", 10},    {"分類2", 10},
        {"分類3", 10},    {"ｷｰﾜｰﾄﾞ1", 20},    {"ｷｰﾜｰﾄﾞ2", 20}, {"ｷｰﾜｰﾄﾞ3", 20}, {"目安", 28},
        {"ｶﾛﾘｰ", 5},      {"目安分量", 5},    {"ﾒﾓ", 250}};
    QByteArray header(32, '\0');
    const int headerLength = 33 + 32 * int(fields.size());
    header[0] = 3;
    header[4] = char(kFoods & 0xFF);
    header[5] = char(kFoods >> 8);
    header[8] = char(headerLength & 0xFF);
    header[9] = char(headerLength >> 8);
    header[10] = char(435 & 0xFF);
    header[11] = char(435 >> 8);
    for (const auto &[name, length] : fields) {
        QByteArray descriptor(32, '\0');
        const std::string bytes = Utf8ToCp932(name);
        descriptor.replace(0, qsizetype(bytes.size()), QByteArray::fromStdString(bytes));
        descriptor[11] = 'C';
        descriptor[16] = char(length);
        header += descriptor;
    }
    header += char(0x0D);

    const char *words[] = {"カレー", "みそ汁", "焼き魚", "サラダ", "うどん", "そば", "ラーメン", "煮物", "丼",
                           "パスタ", "スープ", "炒め", "揚げ", "漬物", "パン", "ケーキ", "ごはん", "豆腐"};
    const char *categories[] = {"主食", "主菜", "副菜", "汁物", "菓子", "飲み物"};
    std::vector<std::string> names;
    for (int i = 0; i < kFoods; ++i) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", i);
        names.push_back(Utf8ToCp932(words[i % 18]) + Utf8ToCp932(words[(i / 18) % 18]) + number);
    }
    std::sort(names.begin(), names.end());
    QByteArray records;
    for (int i = 0; i < kFoods; ++i) {
        std::string record(435, ' ');
        const std::string code = std::to_string(i + 1);
        record.replace(1, code.size(), code);
        record.replace(6, names[std::size_t(i)].size(), names[std::size_t(i)]);
        record[56] = i % 4 == 0 ? '1' : '0';
        const std::string first = Utf8ToCp932(categories[i % 6]);
        const std::string second = Utf8ToCp932(words[i % 7]);
        record.replace(57, first.size(), first);
        record.replace(67, second.size(), second);
        record.replace(175, 3, "250");
        records += QByteArray::fromStdString(record);
    }
    return header + records + char(0x1A);
}

struct Catalogue
{
    Catalogue()
    {
        EnsureApplication();
        env = std::make_unique<TestEnv>();
        env->WriteFile(QStringLiteral("料理食品.DBF"), FoodCatalogue());
        RebuildCategoryLists();
    }
    std::unique_ptr<TestEnv> env;
};

Catalogue &Shared()
{
    static Catalogue catalogue;
    return catalogue;
}

// Opening: loading the catalogue and the first search (every dish and food).
void OpenDialog(benchmark::State &state)
{
    Shared();
    for (auto _ : state) {
        FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
        benchmark::DoNotOptimize(dialog.Matches().size());
    }
}

// A keyword search (the history is kept up to date on every search).
void KeywordSearch(benchmark::State &state)
{
    Shared();
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    dialog.findChild<QComboBox *>(QStringLiteral("keyword"))->lineEdit()->setText(QStringLiteral("カレー"));
    for (auto _ : state)
        dialog.Search(FoodSearchDialog::SearchMode::Automatic);
    state.counters["matches"] = double(dialog.Matches().size());
}

// A first-level category chosen: the second box is filled and the list refreshed.
void CategoryChange(benchmark::State &state)
{
    Shared();
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    auto *first = dialog.findChild<QComboBox *>(QStringLiteral("category1"));
    int index = 0;
    for (auto _ : state)
        first->setCurrentIndex(1 + index++ % (first->count() - 1));
    state.counters["matches"] = double(dialog.Matches().size());
}

// Everything of a kind, the longest list the dialog shows.
void AllDishes(benchmark::State &state)
{
    Shared();
    FoodSearchDialog dialog(FoodSearchDialog::Mode::Search);
    for (auto _ : state)
        dialog.Search(FoodSearchDialog::SearchMode::Automatic);
    state.counters["matches"] = double(dialog.Matches().size());
}

} // namespace

BENCHMARK(OpenDialog)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(KeywordSearch)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CategoryChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(AllDishes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
