#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// The program's pictures, drawn from code, and their names.
//
// Per character (%s = "POCO", "INU", "KUMA", "USAGI" by the mascot index):
//   IDB_%s_B_<step>_<frame>   character window, 300 x 300; frames per step in
//                             CharacterStepFrames
//   IDB_%s_E_<level+1>_<1|2>  evaluation animation, very happy (5) to sad (1)
//   IDB_%s_A_1                one-point advice
//   IDB_%s_END_<1|2>          end-of-program animation
//   IDB_%s_M_1_<1..3>         meal entry animation
//   IDB_%s_S_<1..3>_<1|2>     exercise entry animation (jogging, stretching, dumbbells)
//   IDB_%s_STEPUP1..3         step up, step down, target weight reached
//   IDB_%s_TRANS1..5          transparency preview, opaque (1) to faintest (5)
//   IDB_%s_PRINT              printing
//   IDB_%s_REPORT_1..4[_2]    report blocks (weight, body fat, intake, exercise); "_2"
//                             when the block has no data
//   IDB_%s_EDIT_1..8          day record dialog, by the field in use
//   IDB_%s_DIET_ADVICE1..3    diet advice pages of day 30, 60 and 90 with the character
// Shared:
//   IDB_OPNING (splash, 450 x 450), IDB_EDIT_* (day record buttons), IDB_MENU and
//   IDB_SPORTS (tab images) with their masks IDB_MENUM and IDB_SPORTSM (black where the
//   image is, white elsewhere), IDB_SEARCH, IDB_ADVICE, IDB_CLOSE, IDB_COLOR1..20 (colour
//   theme previews), IDB_DIET_ADVICE1..3 (advice pages, with the round one), IDB_POINT1 (food search tips),
//   IDB_GUIDE1..4 (analysis view hint), IDB_ABOUT (about box), IDB_GOAL_DIET (the banner
//   of the end-of-diet dialog) and IDR_MAINFRAME (the toolbar strip: 15 images of 40 x 40
//   side by side in button order).

// Adds all of the above to the picture store. Call once at start-up (again is harmless).
void RegisterProgramPictures();

// A program picture drawn afresh for a screen of the given device pixel ratio: its size in
// device-independent pixels is its table size, its image has ratio times the pixels and
// carries the ratio, so it shows crisp instead of scaled up. Null for an unknown name.
QImage ProgramPictureAt(const QString &name, qreal devicePixelRatio);

// Every program picture name, upper case, and the size each is drawn at.
QStringList ProgramPictureNames();
QSize ProgramPictureSize(const QString &name);

// Frames of the character window animation of a character (0..3) at a goal step (1..5);
// 0 outside those ranges.
int CharacterStepFrames(int mascot, int step);

// The resource name of a character ("POCO", ...) by mascot index; empty when out of range.
QString CharacterResourceName(int mascot);
