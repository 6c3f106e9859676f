#pragma once

#include <functional>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

#include "fenl_export.h"

// The picture store: every picture of the library and of the program is found by its
// resource name ("IDB_POCO_B_3_2", "LEFT1_OVER"). Names are matched without regard to
// letter case, as resource names always were. Pictures are drawn by providers on first
// use and kept; an unknown name gives a null image, which the picture controls draw as
// nothing.
//
// The library registers its own pictures (the calendar buttons) itself; the program
// registers its pictures once at start-up, before the first window asks for one.

// Draws the picture of one name. Called at most once per name while the cache holds it.
using PictureRenderer = std::function<QImage(const QString &name)>;

// Adds a provider for the given names (compared case-insensitively). A later
// registration of a name replaces an earlier one and drops its cached image.
FENL_EXPORT void RegisterPictureProvider(const QStringList &names, PictureRenderer render);

// The image of a picture name; a null image for a name no provider has.
FENL_EXPORT QImage Picture(const QString &name);

// True when some provider has the name.
FENL_EXPORT bool HasPicture(const QString &name);

// Every name the store can resolve, in upper case, sorted.
FENL_EXPORT QStringList PictureNames();

// Forgets the drawn images (they are drawn again on the next request), for example
// after the fonts changed.
FENL_EXPORT void ClearPictureCache();
