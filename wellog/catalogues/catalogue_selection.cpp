/*
 * Holds the selected food and the selected exercise as raw record bytes and can fill the exercise
 * from the catalogue by its code. The accessors return references to function-local statics that
 * start zero-filled, so a change made through one is seen by every later caller.
 */
#include "wellog/catalogues/catalogue_selection.h"

#include <algorithm>
#include <vector>

#include "tables/dbf.h"
#include "wellog/catalogues/catalogue_query.h"
#include "wellog/resources/table_layouts.h"

FoodRecordData &SelectedFood()
{
    static FoodRecordData food{};
    return food;
}

ExerciseRecordData &SelectedExercise()
{
    static ExerciseRecordData exercise{};
    return exercise;
}

void ClearSelectedExercise()
{
    SelectedExercise().fill(0);
}

bool SelectExerciseByCode(std::string_view code)
{
    // Blanked first, so a failure below leaves no earlier exercise selected; code must therefore
    // not point into the selected record itself.
    ClearSelectedExercise();
    const std::string table = ExerciseTableName();
    const auto found = SearchCatalogue(nullptr, table, "NO", BuildExerciseCodeQuery(code));
    if (!found || found->empty())
        return false;
    std::vector<std::uint8_t> data;
    if (ReadKnownRecord(nullptr, table, found->front(), data) == DBFRead::Error || data.size() < ExerciseRecordData().size())
        return false;
    std::copy_n(data.begin(), SelectedExercise().size(), SelectedExercise().begin());
    return true;
}
