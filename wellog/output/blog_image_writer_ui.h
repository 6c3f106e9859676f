#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "platform/atomic_file.h"
#include "wellog/output/blog_images.h"

// Turning a drawn picture into an image file of the chosen size and format: scaled with
// smooth filtering to exactly that size, then GIF (giflib, 256 colours from the colour
// quantiser), PNG or JPEG at quality 85 (Qt's writers).

// The file's bytes; empty when the picture could not be encoded.
QByteArray EncodeBlogImage(const QImage &picture, int width, int height, BlogImageFormat format);

// The GIF file of a picture as it is (at most 256 colours); empty on failure.
QByteArray EncodeGif(const QImage &picture);

// What became of one image file.
struct BlogImageWrite
{
    QString path;
    bool encoded = false;  // false: no image could be made, nothing was written
    WriteResult write;     // the checked write of the encoded bytes

    bool Ok() const { return encoded && write.Ok(); }
};

// Encodes the picture and writes it through the checked write path (a temporary file
// renamed over the target), so a failure never leaves half an image under the name.
BlogImageWrite WriteBlogImage(const QString &path, const QImage &picture, int width, int height,
                              BlogImageFormat format);
