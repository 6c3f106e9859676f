/*
 * Turns the TSV data set into the program's tables and advice file in the output folder.
 * WriteProgramFiles reads all the inputs, loads the catalogues, encodes every output in memory and
 * only then touches the disk. Problems are collected rather than stopping at the first, and are
 * checked after the reading and again after the encoding.
 */
#include "tools/datagen/staging_writer.h"

#include <map>

#include <QDir>

#include "platform/atomic_file.h"
#include "tools/datagen/reference_data.h"

QDate DataSetDate()
{
    // A fixed date instead of today's keeps the table headers the same from one build to the next.
    return QDate(2026, 12, 1);
}

namespace {

std::optional<TsvTable> ReadTable(const QString &dataDir, const char *name, Problems &problems)
{
    std::string error;
    auto table = TsvTable::Read(QDir(dataDir).filePath(QString::fromLatin1(name)), error);
    if (!table)
        problems.push_back(error);
    return table;
}

} // namespace

StagingResult WriteProgramFiles(const QString &dataDir, const QString &outDir)
{
    StagingResult result;
    Problems &problems = result.problems;
    const auto materials = ReadTable(dataDir, "food_materials.tsv", problems);
    const auto dishes = ReadTable(dataDir, "dishes.tsv", problems);
    const auto exercises = ReadTable(dataDir, "exercises.tsv", problems);
    const auto basal = ReadTable(dataDir, "basal_metabolism.tsv", problems);
    const auto requirement = ReadTable(dataDir, "energy_requirement.tsv", problems);
    const auto advice = ReadTable(dataDir, "diet_advice.tsv", problems);
    // Each failed read has added a problem, so past this point all six tables hold a value and may
    // be dereferenced.
    if (!problems.empty())
        return result;

    Catalogues catalogues;
    FoodNumberKcal kcalByFoodNumber;
    // Materials come before dishes, because LoadDishes is given the kcal map that is still empty
    // until this call.
    LoadFoodMaterials(*materials, catalogues.foods, kcalByFoodNumber, problems);
    LoadDishes(*dishes, kcalByFoodNumber, catalogues.foods, problems);
    LoadExercises(*exercises, catalogues.exercises, problems);
    FinishCatalogues(catalogues, problems);

    const QDate date = DataSetDate();
    const DbfImage foodTable = FoodTable(catalogues.foods);
    std::map<QString, QByteArray> files{
        {QStringLiteral("料理食品.DBF"), foodTable.Encode(date)},
        {QStringLiteral("運動種目.DBF"), ExerciseTable(catalogues.exercises).Encode(date)},
        {QStringLiteral("SYSTEM.DBF"), CounterTable(catalogues).Encode(date)},
        {QStringLiteral("基礎代謝.DBF"), BasalMetabolismTable(*basal, problems).Encode(date)},
        {QStringLiteral("日本所要.DBF"), EnergyRequirementTable(*requirement, problems).Encode(date)},
        {QStringLiteral("DIETADVICE.DAT"), AdviceFile(*advice, problems)},
    };
    // Building the map above also ran the reference table and advice checks, so this test has to
    // come after it.
    if (!problems.empty())
        return result;

    if (!QDir().mkpath(outDir)) {
        problems.push_back(outDir.toStdString() + ": the folder cannot be created");
        return result;
    }
    for (const auto &[name, bytes] : files) {
        if (!WriteFileAtomically(QDir(outDir).filePath(name), bytes)) {
            problems.push_back(QDir(outDir).filePath(name).toStdString() + ": cannot be written");
            return result;
        }
        result.written.push_back(name);
    }
    // Set only after the last write; a failure part way leaves the earlier files in the folder.
    result.ok = true;
    return result;
}
