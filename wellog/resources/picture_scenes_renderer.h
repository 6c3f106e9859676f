#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "wellog/resources/character_renderer.h"

// The scenes behind the program's picture names (see pictures_renderer.h). Each draws
// one picture at the given size.

// Character pictures. kind is the part of the name after the character ("B", "E", "A",
// "END", "M", "S", "STEPUP", "TRANS", "PRINT", "REPORT", "EDIT"); a and b are its numbers
// (0 when absent; for REPORT b is 2 for the "no data" picture).
QImage RenderCharacterScene(Species species, const QString &kind, int a, int b, QSize size);

// The diet advice page 1..3 (day 30, 60, 90) with a character; null for another page.
QImage RenderAdvicePage(Species species, int page, QSize size);

// Shared pictures by name.
QImage RenderSharedPicture(const QString &name, QSize size);
