/*
 * Turns the rows of text tables into food and exercise records and then into DBF table images,
 * with a list of problems as the only error channel. Loaders check a row, append it only when it
 * passes, and otherwise report and move on, so one run can show many mistakes. Food materials must
 * be loaded before dishes, because they fill the map of kcal by food number from which recipes are
 * computed. The finishing step then sorts the rows and checks names and codes across them; it has
 * to come before the tables are built, since these write the rows in the order they find them.
 */
#include "tools/datagen/catalogue_data.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

// Exclusive upper bound for codes: 99997 is the highest one accepted, which also keeps a code
// within its five-character field.
constexpr long kReservedCode = 99998;

// The order here is a contract with FoodTable, which fills a record by position, not by field
// name. The widths are repeated as byte limits in CommonFoodCells and as the sort width in
// FinishCatalogues, so a changed width must be changed there too.
const std::vector<DbfField> &FoodFields()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const std::vector<DbfField> fields = [] {
        const auto cp = Cp932Literal;
        return std::vector<DbfField>{
            {"NO", 'C', 5, 0},
            {cp("料理食品名"), 'C', 50, 0},
            {cp("区分"), 'C', 1, 0},
            {cp("分類1"), 'C', 10, 0},
            {cp("分類2"), 'C', 10, 0},
            {cp("分類3"), 'C', 10, 0},
            {cp("ｷｰﾜｰﾄﾞ1"), 'C', 20, 0},
            {cp("ｷｰﾜｰﾄﾞ2"), 'C', 20, 0},
            {cp("ｷｰﾜｰﾄﾞ3"), 'C', 20, 0},
            {cp("目安"), 'C', 28, 0},
            {cp("ｶﾛﾘｰ"), 'N', 5, 0},
            {cp("目安分量"), 'N', 5, 1},
            {cp("ﾒﾓ"), 'C', 250, 0},
        };
    }();
    return fields;
}

// Category comes before name here, and ExerciseTable must write its values in that same order.
const std::vector<DbfField> &ExerciseFields()
{
    static const std::vector<DbfField> fields = [] {
        const auto cp = Cp932Literal;
        return std::vector<DbfField>{
            {"NO", 'C', 5, 0},
            {cp("分類"), 'C', 20, 0},
            {cp("運動種目"), 'C', 60, 0},
            {"RMR", 'N', 5, 1},
        };
    }();
    return fields;
}

// A text cell converted to CP932 and checked against its width.
bool TextCell(const TsvTable &table, int row, const char *column, std::size_t maxBytes, bool required,
              std::string &out, Problems &problems)
{
    const std::string &utf8 = table.Cell(row, column);
    if (required && utf8.empty()) {
        problems.push_back(table.Where(row) + ": " + column + " is empty");
        return false;
    }
    // Conversion comes before the width check because the limit counts CP932 bytes. A name of 25
    // kanji is usually 75 bytes in UTF-8 but 50 in CP932, so it just fits a 50-byte field.
    if (!ToCp932Exactly(utf8, out)) {
        problems.push_back(table.Where(row) + ": " + column + " has a character without a CP932 form");
        return false;
    }
    if (out.size() > maxBytes) {
        problems.push_back(table.Where(row) + ": " + column + " is " + std::to_string(out.size()) +
                           " bytes in CP932, at most " + std::to_string(maxBytes) + " fit");
        return false;
    }
    return true;
}

// Leaves code untouched on failure, so the row keeps its default of 0 and the caller has to drop
// it.
bool CodeCell(const TsvTable &table, int row, long &code, Problems &problems)
{
    const auto value = ParseFixed(table.Cell(row, "code"), 0);
    if (!value || *value < 1 || *value >= kReservedCode) {
        problems.push_back(table.Where(row) + ": code must be a number from 1 to 99997");
        return false;
    }
    code = *value;
    return true;
}

bool CommonFoodCells(const TsvTable &table, int row, FoodRow &food, Problems &problems)
{
    // The results are joined with &=, which does not short-circuit: the later cells are still
    // checked after a failure, and one pass reports each bad cell of the row.
    bool ok = CodeCell(table, row, food.code, problems);
    ok &= TextCell(table, row, "name", 50, true, food.name, problems);
    ok &= TextCell(table, row, "category1", 10, true, food.category[0], problems);
    ok &= TextCell(table, row, "category2", 10, false, food.category[1], problems);
    ok &= TextCell(table, row, "category3", 10, false, food.category[2], problems);
    // Tested only while ok holds, because a category that failed its own check may not hold usable
    // text.
    if (ok && !food.category[2].empty() && food.category[1].empty()) {
        problems.push_back(table.Where(row) + ": category3 without category2");
        ok = false;
    }
    ok &= TextCell(table, row, "keyword1", 20, false, food.keyword[0], problems);
    ok &= TextCell(table, row, "keyword2", 20, false, food.keyword[1], problems);
    ok &= TextCell(table, row, "keyword3", 20, false, food.keyword[2], problems);
    ok &= TextCell(table, row, "portion", 28, false, food.portion, problems);
    ok &= TextCell(table, row, "memo", 250, false, food.memo, problems);
    // The position is stored with the row because sorting later separates it from its table index,
    // and the cross-row checks still need it for their messages.
    food.where = table.Where(row);
    return ok;
}

} // namespace

void LoadFoodMaterials(const TsvTable &table, std::vector<FoodRow> &rows, FoodNumberKcal &kcalByFoodNumber,
                       Problems &problems)
{
    for (int row = 0; row < table.RowCount(); ++row) {
        FoodRow food;
        food.kind = '1';
        bool ok = CommonFoodCells(table, row, food, problems);
        const std::string &foodNumber = table.Cell(row, "food_no");
        // The number stays text and serves as the map key, so leading zeros count: 01088 in a
        // recipe matches only 01088 here.
        if (foodNumber.size() != 5 || !ParseFixed(foodNumber, 0)) {
            problems.push_back(table.Where(row) + ": food_no must be the five digits of the food number");
            ok = false;
        }
        const auto kcal = ParseFixed(table.Cell(row, "kcal_per_100g"), 0);
        const auto usual = ParseFixed(table.Cell(row, "usual_g"), 1);
        if (!kcal || *kcal > 99999) {
            problems.push_back(table.Where(row) + ": kcal_per_100g must be a whole number");
            ok = false;
        }
        // The value is in tenths of a gram, so 9999 means 999.9, the largest amount that fills the
        // field of width 5 with one decimal.
        if (!usual || *usual <= 0 || *usual > 9999) {
            problems.push_back(table.Where(row) + ": usual_g must be grams from 0.1 to 999.9");
            ok = false;
        }
        if (!ok)
            continue;
        // Reached only by rows that passed the other checks, so a rejected material never becomes
        // available to recipes. On a duplicate, emplace keeps the first entry and the later row is
        // dropped.
        if (!kcalByFoodNumber.emplace(foodNumber, *kcal).second) {
            problems.push_back(table.Where(row) + ": food number " + foodNumber + " appears twice");
            continue;
        }
        food.kcal = *kcal;
        food.usualTenths = *usual;
        rows.push_back(std::move(food));
    }
}

void LoadDishes(const TsvTable &table, const FoodNumberKcal &kcalByFoodNumber, std::vector<FoodRow> &rows,
                Problems &problems)
{
    for (int row = 0; row < table.RowCount(); ++row) {
        FoodRow food;
        food.kind = '0';
        bool ok = CommonFoodCells(table, row, food, problems);
        const std::string &recipe = table.Cell(row, "recipe");
        const std::string &kcalText = table.Cell(row, "kcal");
        if (!recipe.empty() && !kcalText.empty()) {
            problems.push_back(table.Where(row) + ": a dish with a recipe takes its kcal from it; kcal must be empty");
            ok = false;
        }
        // -1 means no value. It remains when the row has neither a recipe nor a readable kcal, and
        // RecipeKcal returns it after reporting its own problem; the range check below then
        // rejects the row.
        long kcal = -1;
        if (!recipe.empty()) {
            kcal = RecipeKcal(recipe, kcalByFoodNumber, table.Where(row), problems);
        } else if (const auto fixed = ParseFixed(kcalText, 0)) {
            kcal = *fixed;
            if (food.memo.empty()) {
                problems.push_back(table.Where(row) + ": a dish without a recipe needs a memo saying why");
                ok = false;
            }
        } else {
            problems.push_back(table.Where(row) + ": a dish needs a recipe or a kcal value");
        }
        if (kcal < 0 || kcal > 99999)
            ok = false;
        if (!ok)
            continue;
        // usualTenths is left at -1 for dishes, which FoodTable writes as an empty amount.
        food.kcal = kcal;
        rows.push_back(std::move(food));
    }
}

long RecipeKcal(const std::string &recipe, const FoodNumberKcal &kcalByFoodNumber, const std::string &where,
                Problems &problems)
{
    // Grams in hundredths times kcal per 100 g: units of 1/10000 kcal, summed exactly.
    long long total = 0;
    std::size_t start = 0;
    int parts = 0;
    // Splits at single spaces. After the last part start lies beyond the end of the text, which
    // ends the loop; repeated spaces give empty parts that are skipped.
    while (start < recipe.size()) {
        std::size_t end = recipe.find(' ', start);
        if (end == std::string::npos)
            end = recipe.size();
        const std::string part = recipe.substr(start, end - start);
        start = end + 1;
        if (part.empty())
            continue;
        const std::size_t colon = part.find(':');
        const std::string number = part.substr(0, colon);
        const auto found = kcalByFoodNumber.find(number);
        // The colon test must come first: npos + 1 wraps to 0, so without it a part lacking a
        // colon would be parsed whole as grams.
        const auto grams = colon == std::string::npos ? std::nullopt : ParseFixed(part.substr(colon + 1), 2);
        if (found == kcalByFoodNumber.end() || !grams || *grams <= 0) {
            problems.push_back(where + ": recipe part \"" + part + "\" is not a known food number with grams");
            return -1;
        }
        // Widened before multiplying, since long may have only 32 bits. For 150 g at 151 kcal per
        // 100 g this adds 15000 * 151 = 2265000.
        total += static_cast<long long>(*grams) * found->second;
        ++parts;
    }
    if (parts == 0) {
        problems.push_back(where + ": the recipe is empty");
        return -1;
    }
    // Adding half a unit before the division rounds halves up: 2265000 stands for 226.5 kcal and
    // gives 2270000 / 10000 = 227. Rounding happens once, on the sum, so the parts add no rounding
    // errors of their own.
    return long((total + 5000) / 10000);
}

int RmrTenthsFromMets(long metsHundredths)
{
    // Besides setting the floor of zero, this keeps the numerator below positive, where integer
    // division rounds as intended. For 3.5 METs, 350 gives (250 * 2 + 12) / 24 = 21, an RMR of
    // 2.1; 106 lies exactly on a half and gives 24 / 24 = 1.
    if (metsHundredths <= 100)
        return 0;
    // (m / 100 - 1) / 1.2 * 10 = (m - 100) / 12; halves up.
    return int(((metsHundredths - 100) * 2 + 12) / 24);
}

void LoadExercises(const TsvTable &table, std::vector<ExerciseRow> &rows, Problems &problems)
{
    for (int row = 0; row < table.RowCount(); ++row) {
        ExerciseRow exercise;
        bool ok = CodeCell(table, row, exercise.code, problems);
        ok &= TextCell(table, row, "name", 60, true, exercise.name, problems);
        ok &= TextCell(table, row, "category", 20, true, exercise.category, problems);
        const auto mets = ParseFixed(table.Cell(row, "mets"), 2);
        // Values from 0.01 to 1.00 are accepted and lead to an RMR of 0.
        if (!mets || *mets == 0) {
            problems.push_back(table.Where(row) + ": mets must be a positive number with at most two decimals");
            ok = false;
        }
        if (!ok)
            continue;
        exercise.rmrTenths = RmrTenthsFromMets(*mets);
        // 9999 tenths print as 999.9, the widest value for five characters with one decimal.
        if (exercise.rmrTenths > 9999) {
            problems.push_back(table.Where(row) + ": the RMR value does not fit its field");
            continue;
        }
        exercise.where = table.Where(row);
        rows.push_back(std::move(exercise));
    }
}

namespace {

// The engine keeps tables in ascending order of the key field compared byte-wise over the
// whole padded width, which for space-padded texts is the order of the texts themselves.
bool KeyLess(const std::string &a, const std::string &b)
{
    // The cast matters where char is signed: CP932 lead bytes are 0x81 and above, would compare as
    // negative, and would sort before ASCII.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::uint8_t(x) < std::uint8_t(y);
    });
}

// Only ever lengthens: a text longer than width is returned unchanged, not cut.
std::string Padded(const std::string &text, std::size_t width)
{
    std::string out = text;
    out.resize(std::max(width, text.size()), ' ');
    return out;
}

// Sorting puts equal names next to each other, so comparing neighbours finds every repeat. Codes
// are not in order after that sort and need a set instead. Duplicates are reported but stay in
// rows, so the caller has to look at problems before using the result.
template <typename Row>
void CheckUnique(std::vector<Row> &rows, std::size_t nameWidth, Problems &problems)
{
    std::sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        return KeyLess(Padded(a.name, nameWidth), Padded(b.name, nameWidth));
    });
    for (std::size_t i = 1; i < rows.size(); ++i)
        if (rows[i].name == rows[i - 1].name)
            problems.push_back(rows[i].where + ": the name is also used at " + rows[i - 1].where);
    std::set<long> codes;
    for (const Row &row : rows)
        if (!codes.insert(row.code).second)
            problems.push_back(row.where + ": code " + std::to_string(row.code) + " is used twice");
}

} // namespace

// The widths are those of the name fields in the two tables. Foods and exercises are checked
// separately, so the same code or name may occur once in each.
void FinishCatalogues(Catalogues &catalogues, Problems &problems)
{
    CheckUnique(catalogues.foods, 50, problems);
    CheckUnique(catalogues.exercises, 60, problems);
}

DbfImage FoodTable(const std::vector<FoodRow> &foods)
{
    DbfImage image(FoodFields());
    for (const FoodRow &food : foods) {
        RecordBuilder record(FoodFields());
        const std::string amount = food.usualTenths >= 0 ? FormatFixed(food.usualTenths, 1) : std::string();
        // From here on each call fills the next field of FoodFields, so empty categories, keywords
        // and amounts must still be written to keep later values in their columns.
        record.Text(std::to_string(food.code));
        record.Text(food.name);
        record.Text(std::string(1, food.kind));
        for (const std::string &category : food.category)
            record.Text(category);
        for (const std::string &keyword : food.keyword)
            record.Text(keyword);
        record.Text(food.portion);
        record.Text(std::to_string(food.kcal));
        record.Text(amount);
        record.Text(food.memo);
        image.AddRecord(record.Data());
    }
    return image;
}

DbfImage ExerciseTable(const std::vector<ExerciseRow> &exercises)
{
    DbfImage image(ExerciseFields());
    for (const ExerciseRow &exercise : exercises) {
        RecordBuilder record(ExerciseFields());
        const std::string rmr = FormatFixed(exercise.rmrTenths, 1);
        record.Text(std::to_string(exercise.code));
        // Category before name, following ExerciseFields and not the member order of ExerciseRow.
        record.Text(exercise.category);
        record.Text(exercise.name);
        record.Text(rmr);
        image.AddRecord(record.Data());
    }
    return image;
}

DbfImage CounterTable(const Catalogues &catalogues)
{
    // The rows are ordered by name, so the highest code can be anywhere and takes a full scan. An
    // empty catalogue gives a counter of 0.
    long food = 0;
    long exercise = 0;
    for (const FoodRow &row : catalogues.foods)
        food = std::max(food, row.code);
    for (const ExerciseRow &row : catalogues.exercises)
        exercise = std::max(exercise, row.code);
    // A single record with key 1 holds both counters; codes accepted by the loaders have at most
    // five digits and so fit their fields.
    const std::vector<DbfField> fields{{"CODE", 'C', 1, 0}, {"FOOD", 'C', 5, 0}, {"SPORTS", 'C', 5, 0}};
    DbfImage image(fields);
    RecordBuilder record(fields);
    record.Text("1");
    record.Text(std::to_string(food));
    record.Text(std::to_string(exercise));
    image.AddRecord(record.Data());
    return image;
}
