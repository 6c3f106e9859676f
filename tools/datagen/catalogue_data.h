#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/datagen/dbf_image.h"
#include "tools/datagen/tsv_table.h"

// The food and exercise catalogues read from the data set's text files and turned into the
// program's tables. All texts are kept as CP932 bytes once read; every width limit of the
// tables is checked in CP932 bytes, and each problem is reported with its file and line.
using Problems = std::vector<std::string>;

struct FoodRow
{
    long code = 0;
    std::string name;            // CP932
    char kind = '0';             // '0' dish or food, '1' food material
    std::string category[3];
    std::string keyword[3];
    std::string portion;         // the guide text
    long kcal = 0;               // per serving, or per 100 g for a food material
    long usualTenths = -1;       // usual amount in tenths of a gram; -1 when none
    std::string memo;
    std::string where;           // file and line, for messages
};

struct ExerciseRow
{
    long code = 0;
    std::string name;            // CP932
    std::string category;
    int rmrTenths = 0;
    std::string where;
};

struct Catalogues
{
    std::vector<FoodRow> foods;          // in table order (ascending name)
    std::vector<ExerciseRow> exercises;  // in table order (ascending name)
};

// kcal per 100 g by food number of the composition table, from the food materials.
using FoodNumberKcal = std::map<std::string, long>;

// Reads the food materials; fills kcalByFoodNumber for the dish recipes.
void LoadFoodMaterials(const TsvTable &table, std::vector<FoodRow> &rows, FoodNumberKcal &kcalByFoodNumber,
                       Problems &problems);
// Reads the dishes; a dish's calories are computed from its recipe.
void LoadDishes(const TsvTable &table, const FoodNumberKcal &kcalByFoodNumber, std::vector<FoodRow> &rows,
                Problems &problems);
void LoadExercises(const TsvTable &table, std::vector<ExerciseRow> &rows, Problems &problems);

// Calories of one serving of a recipe "01088:150 12004:50" (food number and grams with
// at most two decimals): the sum of grams x kcal per 100 g / 100, rounded to the nearest
// whole kcal, halves up. -1 with a problem when the recipe is malformed.
long RecipeKcal(const std::string &recipe, const FoodNumberKcal &kcalByFoodNumber, const std::string &where,
                Problems &problems);
// RMR in tenths from METs in hundredths: (METs - 1) / 1.2 rounded to one decimal, halves
// up, and never below zero.
int RmrTenthsFromMets(long metsHundredths);

// Sorts into table order and checks what must hold across rows: unique names (the key of
// the table) and unique codes below the reserved 99998.
void FinishCatalogues(Catalogues &catalogues, Problems &problems);

// The tables built from the catalogues.
DbfImage FoodTable(const std::vector<FoodRow> &foods);
DbfImage ExerciseTable(const std::vector<ExerciseRow> &exercises);
// "SYSTEM.DBF": the one-character key "CODE" and the two counters, the highest codes in use.
DbfImage CounterTable(const Catalogues &catalogues);
