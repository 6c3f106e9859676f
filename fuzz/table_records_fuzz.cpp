// Fuzzes the program's readers of its tables: the input's first byte chooses the table
// (user table, food and exercise catalogues, code counters, basal metabolism, energy
// requirement), the rest is its file. Whatever the bytes, no reader crashes, a table of
// another layout is refused, and what the readers deliver stays within its fields.

#include <cmath>
#include <string>

#include "fuzz_support.h"
#include "platform/text.h"
#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_lists.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/catalogues/catalogue_store.h"
#include "wellog/recording/body_metrics.h"
#include "wellog/resources/table_layouts.h"
#include "wellog/users/profile_rules.h"
#include "wellog/users/user_diary.h"

namespace {

// The position is the contract: the first input byte modulo 6 picks the name here, and the switch
// at the end picks the reader by the same number. A new table needs its place in all three.
const char *const kTables[] = {"ﾕｰｻﾞ.DBF", "料理食品.DBF", "運動種目.DBF", "SYSTEM.DBF", "基礎代謝.DBF", "日本所要.DBF"};

void ReadUsers()
{
    const auto users = ReadUserTable();
    if (users) {
        for (const UserEntry &u : *users)
            Require(u.name.size() <= 30, "a user name fits its field");
    }
    // Asked even when the user table was refused, so choosing a number has to cope with a table
    // that gives no users.
    const long number = ChooseUserNumber();
    Require(number >= 0, "a new user number is never negative");
}

void ReadFoods()
{
    const std::string table = FoodTableName();
    const auto block = ReadKnownTable(table);
    if (block) {
        for (std::uint32_t r = 0; r < block->record_count; ++r) {
            // Byte 0 of a record is its deletion mark, so the fields start one byte later and are
            // one byte shorter than the record. The mark is not looked at: deleted records must
            // decode too.
            const auto food = DecodeFoodRecord(block->Record(r) + 1, block->record_length - 1u);
            Require(food.has_value(), "a record of a food table of the right layout decodes");
            Require(food->name.size() <= 50 && food->memo.size() <= 250, "texts fit their fields");
        }
    }
    for (int kind = 0; kind < 2; ++kind) {
        const auto query = BuildFoodQuery(kind, {}, {}, {}, Utf8ToCp932("さ"));
        const auto found = SearchCatalogue(nullptr, table, FoodAllFields(), *query);
        // The bound comes from the block, so matches are checked only when both the search and the
        // read succeeded.
        if (found && block) {
            for (std::uint16_t r : *found)
                Require(r < block->record_count, "a match names a record of the table");
        }
    }
    // The lists are loaded only after a rebuild that succeeded.
    if (RebuildCategoryLists()) {
        for (int kind = 0; kind < 2; ++kind)
            FirstLevelValues(LoadCategoryList(kind));
    }
}

void ReadExercises()
{
    const auto block = ReadKnownTable(ExerciseTableName());
    if (block) {
        for (std::uint32_t r = 0; r < block->record_count; ++r) {
            const auto e = DecodeExerciseRecord(block->Record(r) + 1, block->record_length - 1u);
            Require(e.has_value(), "a record of an exercise table of the right layout decodes");
        }
    }
    // The results of these two calls are not checked; they run only to show that the bytes do not
    // crash them.
    FindExerciseByCode("1    ");
    SearchCatalogue(nullptr, ExerciseTableName(), Utf8ToCp932("分類"), *BuildExerciseCategoryQuery({}));
}

void ReadCounters()
{
    for (CatalogueCounter counter : {CatalogueCounter::Food, CatalogueCounter::Exercise}) {
        // Getting no code is an accepted outcome for a damaged counter table; a code that is given
        // must have its full width.
        const auto code = DrawCatalogueCode(nullptr, counter, "fuzz");
        if (code)
            Require(code->size() == 5, "a code has five characters");
    }
}

void ReadReferenceTables()
{
    // Serves both reference tables, so each lookup also runs when the input went into the other
    // one. One input makes 2 x 5 = 10 basal metabolism lookups and 40 energy requirement lookups.
    for (int sex = 0; sex < 2; ++sex) {
        for (int age : {0, 5, 20, 40, 99}) {
            const double standard = BasalMetabolicStandard(sex, age);
            BasalMetabolism(60.0, standard);
            for (int level = 0; level < 4; ++level)
                EnergyRequirement(level, sex, age);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Without a first byte there is no table to choose, and size - 1 would wrap around. A single
    // byte is fine: it gives an empty file.
    if (size == 0)
        return 0;
    EnsureFuzzSystemFolder();
    const int which = data[0] % 6;
    const std::string table = Utf8ToCp932(kTables[which]);
    WriteSystemFile(table, data + 1, size - 1);
    const std::string problem = TableLayoutProblem(table);
    // An empty text means the layout is right. The reader below runs in either case, since it must
    // also survive a table that is refused.
    if (!problem.empty()) {
        Require(!ReadKnownTable(table).has_value(), "a table of another layout is refused");
        std::vector<std::uint8_t> record;
        Require(ReadKnownRecord(nullptr, table, 0, record) == DBFRead::Error, "its records are refused");
    }
    switch (which) {
    case 0: ReadUsers(); break;
    case 1: ReadFoods(); break;
    case 2: ReadExercises(); break;
    case 3: ReadCounters(); break;
    default: ReadReferenceTables(); break;
    }
    // Removed so that a later input choosing another table does not find this one.
    DeleteSystemFile(table);
    return 0;
}
