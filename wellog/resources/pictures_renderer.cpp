/*
 * Maps the program's picture names to a size and a drawing function, and renders pictures on
 * request. The table is built at its first use and not changed afterwards. RegisterProgramPictures
 * hands its names to the picture store with Render as the provider, while ProgramPictureAt draws
 * the same entries for denser screens. Look-ups turn the name into capitals first, so the names in
 * the table must be written in capitals.
 */
#include "wellog/resources/pictures_renderer.h"

#include <QHash>
#include <functional>

#include "controls/drawing.h"
#include "controls/picture_store.h"
#include "wellog/resources/art_kit_renderer.h"
#include "wellog/resources/palette.h"
#include "wellog/resources/picture_scenes_renderer.h"

namespace {

// The position here is cast to Species and also selects the row of kStepFrames, so these orders
// must stay the same.
const char *const kCharacters[] = {"POCO", "INU", "KUMA", "USAGI"};

// Frames of the character window animation per character and goal step 1..5.
const int kStepFrames[4][5] = {
    {3, 3, 3, 3, 2}, // POCO
    {2, 2, 2, 2, 5}, // INU
    {2, 2, 2, 2, 2}, // KUMA
    {6, 6, 3, 2, 2}, // USAGI
};

// The size is passed to draw and is also what the finished image is measured against.
struct Entry {
    QSize size;
    std::function<QImage(QSize)> draw;
};

// Sizes of the character pictures, as the windows show them.
const QSize kStepSize(300, 300);       // character window picture
const QSize kEvaluationSize(140, 140); // evaluation dialog
const QSize kAdviceSize(80, 80);       // beside the one-point advice
const QSize kEndSize(120, 120);        // end-of-program dialog
const QSize kMealSize(100, 100);       // meal entry dialogs
const QSize kExerciseSize(100, 100);   // exercise entry dialogs
const QSize kStepUpSize(160, 160);     // step dialog
const QSize kTransSize(150, 150);      // transparency preview
const QSize kPrintSize(80, 80);        // print dialogs
const QSize kReportSize(48, 48);       // report blocks, drawn at 48 x 48
const QSize kEditSize(96, 96);         // day record dialog
const QSize kAdvicePageSize(570, 420); // diet advice page dialogs

// Shared pictures and their sizes. Buttons are as wide as their icon and label need.
struct Shared {
    const char *name;
    QSize size;
};
// The name is also what RenderSharedPicture gets to choose the drawing, so an entry added here
// needs a drawing under the same name there.
const Shared kShared[] = {
    {"IDB_OPNING", {450, 450}},
    {"IDB_EDIT_INPUT", {60, 26}},
    {"IDB_EDIT_HANDINPUT", {60, 26}},
    {"IDB_EDIT_AMEND", {60, 26}},
    {"IDB_EDIT_DELETE", {60, 26}},
    {"IDB_EDIT_COPY", {118, 26}},
    {"IDB_EDIT_PASTE", {118, 26}},
    {"IDB_EDIT_BROGCOPY", {106, 26}},
    {"IDB_EDIT_REC", {76, 30}},
    {"IDB_EDIT_REC2", {146, 30}},
    {"IDB_EDIT_CANCEL", {76, 30}},
    {"IDB_EDIT_MENTE1", {124, 26}},
    {"IDB_EDIT_MENTE2", {124, 26}},
    {"IDB_EDIT_HELP", {70, 26}},
    {"IDB_MENU", {20, 20}},
    {"IDB_MENUM", {20, 20}},
    {"IDB_SPORTS", {20, 20}},
    {"IDB_SPORTSM", {20, 20}},
    {"IDB_SEARCH", {64, 26}},
    {"IDB_ADVICE", {80, 34}},
    {"IDB_CLOSE", {17, 17}},
    {"IDB_DIET_ADVICE1", kAdvicePageSize},
    {"IDB_DIET_ADVICE2", kAdvicePageSize},
    {"IDB_DIET_ADVICE3", kAdvicePageSize},
    {"IDB_POINT1", {480, 360}},
    {"IDB_GUIDE1", {160, 120}},
    {"IDB_GUIDE2", {160, 120}},
    {"IDB_GUIDE3", {160, 120}},
    {"IDB_GUIDE4", {160, 120}},
    {"IDB_ABOUT", {120, 120}},
    {"IDB_GOAL_DIET", {480, 64}},
    {"IDR_MAINFRAME", {600, 40}},
};
const QSize kColourPreviewSize(200, 150);

QHash<QString, Entry> BuildTable()
{
    QHash<QString, Entry> table;
    // Adds one character picture. The stored function outlives this call and therefore copies
    // species, kind and numbers; the outer lambda may use references because it runs only inside
    // BuildTable.
    auto character = [&](int mascot, const QString &suffix, QSize size, const QString &kind, int a, int b) {
        const Species species = static_cast<Species>(mascot);
        table.insert(QStringLiteral("IDB_%1_%2").arg(QLatin1String(kCharacters[mascot]), suffix),
                     {size, [=](QSize s) { return RenderCharacterScene(species, kind, a, b, s); }});
    };
    for (int m = 0; m < 4; ++m) {
        // Steps count from 1 and the array from 0. INU at step 5 has five frames, so this adds
        // IDB_INU_B_5_1 to IDB_INU_B_5_5; a frame beyond the count in kStepFrames has no entry.
        for (int step = 1; step <= 5; ++step)
            for (int frame = 1; frame <= kStepFrames[m][step - 1]; ++frame)
                character(m, QStringLiteral("B_%1_%2").arg(step).arg(frame), kStepSize, QStringLiteral("B"), step, frame);
        for (int level = 1; level <= 5; ++level)
            for (int frame = 1; frame <= 2; ++frame)
                character(m, QStringLiteral("E_%1_%2").arg(level).arg(frame), kEvaluationSize, QStringLiteral("E"), level,
                          frame);
        character(m, QStringLiteral("A_1"), kAdviceSize, QStringLiteral("A"), 1, 0);
        for (int frame = 1; frame <= 2; ++frame)
            character(m, QStringLiteral("END_%1").arg(frame), kEndSize, QStringLiteral("END"), frame, 0);
        for (int frame = 1; frame <= 3; ++frame)
            character(m, QStringLiteral("M_1_%1").arg(frame), kMealSize, QStringLiteral("M"), 1, frame);
        for (int variant = 1; variant <= 3; ++variant)
            for (int frame = 1; frame <= 2; ++frame)
                character(m, QStringLiteral("S_%1_%2").arg(variant).arg(frame), kExerciseSize, QStringLiteral("S"), variant,
                          frame);
        for (int mode = 1; mode <= 3; ++mode)
            character(m, QStringLiteral("STEPUP%1").arg(mode), kStepUpSize, QStringLiteral("STEPUP"), mode, 0);
        for (int level = 1; level <= 5; ++level)
            character(m, QStringLiteral("TRANS%1").arg(level), kTransSize, QStringLiteral("TRANS"), level, 0);
        character(m, QStringLiteral("PRINT"), kPrintSize, QStringLiteral("PRINT"), 0, 0);
        for (int block = 1; block <= 4; ++block) {
            character(m, QStringLiteral("REPORT_%1").arg(block), kReportSize, QStringLiteral("REPORT"), block, 0);
            // The ending "_2" is not an animation frame here: it passes b = 2, which selects the
            // "no data" picture of the same block.
            character(m, QStringLiteral("REPORT_%1_2").arg(block), kReportSize, QStringLiteral("REPORT"), block, 2);
        }
        for (int field = 1; field <= 8; ++field)
            character(m, QStringLiteral("EDIT_%1").arg(field), kEditSize, QStringLiteral("EDIT"), field, 0);
        // These pages have a drawing function of their own, so they bypass the character helper.
        // Each entry keeps its own copy of m and page.
        for (int page = 1; page <= 3; ++page)
            table.insert(QStringLiteral("IDB_%1_DIET_ADVICE%2").arg(QLatin1String(kCharacters[m])).arg(page),
                         {kAdvicePageSize, [=](QSize s) { return RenderAdvicePage(static_cast<Species>(m), page, s); }});
    }
    for (const Shared &shared : kShared) {
        const QString name = QLatin1String(shared.name);
        table.insert(name, {shared.size, [name](QSize s) { return RenderSharedPicture(name, s); }});
    }
    // The names run from IDB_COLOR1 to IDB_COLOR20, while Theme() counts its themes from 0 to 19.
    for (int theme = 1; theme <= kThemeCount; ++theme) {
        const QString name = QStringLiteral("IDB_COLOR%1").arg(theme);
        table.insert(name, {kColourPreviewSize, [name](QSize s) { return RenderSharedPicture(name, s); }});
    }
    return table;
}

// As a local static the table is built once, on the first call, and iterators into it stay valid
// because nothing changes it later.
const QHash<QString, Entry> &Table()
{
    static const QHash<QString, Entry> table = BuildTable();
    return table;
}

// Draws a picture at its table size, on every call anew; an unknown name gives a null image.
QImage Render(const QString &name)
{
    const auto entry = Table().constFind(name.toUpper());
    if (entry == Table().constEnd())
        return {};
    // Repeated before drawing because ProgramPictureAt can lead here without
    // RegisterProgramPictures having run.
    RegisterFontSubstitutions();
    // The size check that follows keeps the top left corner: a larger drawing loses its right and
    // bottom edges, and a smaller one is filled up with zero pixels.
    QImage image = entry->draw(entry->size);
    // Every picture is exactly its table size, whatever the scene drew.
    if (image.size() != entry->size)
        image = image.copy(QRect(QPoint(0, 0), entry->size));
    return image;
}

} // namespace

// Further calls do nothing, so the provider is registered once however many callers ask for it.
void RegisterProgramPictures()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterFontSubstitutions();
    RegisterPictureProvider(ProgramPictureNames(), Render);
}

QStringList ProgramPictureNames()
{
    QStringList names = Table().keys();
    // The keys of a hash come in no fixed order; sorting gives callers the same list each time.
    names.sort();
    return names;
}

// Draws a picture with more pixels for a dense screen while its logical size stays that of the
// table. Ratios up to 1 take the plain path through Render.
QImage ProgramPictureAt(const QString &name, qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return Render(name);
    const auto entry = Table().constFind(name.toUpper());
    if (entry == Table().constEnd())
        return {};
    RegisterFontSubstitutions();
    // This object must stay alive until draw returns: draw still receives the logical size, and
    // sketches take the ratio from the scale in force.
    const art::SketchScale scale(devicePixelRatio);
    QImage image = entry->draw(entry->size);
    // At a ratio of 1.5 a picture of 300 x 300 needs 450 x 450 pixels, and one of 17 x 17 needs 26
    // x 26, as 25.5 is rounded up.
    const QSize pixels(qRound(entry->size.width() * devicePixelRatio), qRound(entry->size.height() * devicePixelRatio));
    if (image.size() != pixels) {
        // A picture that did not draw through a sketch at this scale is scaled as before.
        image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Marks the 450 pixels of that example as 300 logical units, so the picture is not shown
    // enlarged.
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

// An unknown name yields a default entry, whose QSize is invalid (-1 x -1) rather than 0 x 0.
QSize ProgramPictureSize(const QString &name)
{
    return Table().value(name.toUpper()).size;
}

// Steps run from 1 to 5. Anything out of range gives 0 frames, so a loop over the frames does
// nothing. The limits repeat the dimensions of kStepFrames and must change with them.
int CharacterStepFrames(int mascot, int step)
{
    if (mascot < 0 || mascot > 3 || step < 1 || step > 5)
        return 0;
    return kStepFrames[mascot][step - 1];
}

// Returns the part that follows "IDB_" in the character's picture names, such as "INU" for 1, or a
// null string for a number outside 0 to 3.
QString CharacterResourceName(int mascot)
{
    if (mascot < 0 || mascot > 3)
        return {};
    return QLatin1String(kCharacters[mascot]);
}
