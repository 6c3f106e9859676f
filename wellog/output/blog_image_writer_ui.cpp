/*
 * Encodes a picture in memory as GIF, PNG or JPEG and hands the bytes to the atomic file write.
 * WriteBlogImage calls EncodeBlogImage, which brings the picture to RGB32 and the asked size, then
 * either goes on to EncodeGif or lets Qt's writer fill a buffer. EncodeGif reduces the pixels to a
 * palette and feeds giflib, whose output comes back through AppendToBuffer. A failure travels
 * upwards as an empty byte array, and WriteBlogImage does not touch the target when it gets one.
 */
#include "wellog/output/blog_image_writer_ui.h"

#include <vector>

#include <QBuffer>
#include <QImageWriter>

#include <gif_lib.h>

#include "wellog/output/color_quantizer.h"

namespace {

// UserData is the QByteArray given to EGifOpen; returning the full length tells giflib that all
// bytes were taken.
int AppendToBuffer(GifFileType *gif, const GifByteType *bytes, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(bytes), length);
    return length;
}

}  // namespace

QByteArray EncodeGif(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width(), height = rgb.height();
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(width) * std::size_t(height));
    // Copied row by row so that the pixels lie packed without scan-line padding; row y then starts
    // at y * width, as the EGifPutLine loop expects of the indices.
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        pixels.insert(pixels.end(), line, line + width);
    }
    QuantizedPicture quantized = QuantizeColors(pixels, width, height);
    if (quantized.palette.empty())
        return {};

    // giflib takes colour tables of a power of two entries.
    int tableSize = 2;
    // A palette of 5 colours gives a table of 8, one of 200 gives 256; entries past the palette
    // stay black.
    while (tableSize < int(quantized.palette.size()))
        tableSize *= 2;
    std::vector<GifColorType> colours(std::size_t(tableSize), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < quantized.palette.size(); ++i) {
        const std::uint32_t c = quantized.palette[i];
        colours[i] = {GifByteType(c >> 16), GifByteType(c >> 8), GifByteType(c)};
    }

    QByteArray bytes;
    int error = 0;
    GifFileType *gif = EGifOpen(&bytes, AppendToBuffer, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject *map = GifMakeMapObject(tableSize, colours.data());
    // The image gets no colour table of its own (nullptr), so it uses the screen's. After a failed
    // step the remaining ones are skipped.
    bool ok = map && EGifPutScreenDesc(gif, width, height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < height; ++y)
        ok = EGifPutLine(gif, quantized.indices.data() + std::size_t(y) * std::size_t(width), width) == GIF_OK;
    GifFreeMapObject(map);
    // Closing also releases gif, so it runs after a failed step too.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    return ok ? bytes : QByteArray();
}

QByteArray EncodeBlogImage(const QImage &picture, int width, int height, BlogImageFormat format)
{
    if (picture.isNull() || width <= 0 || height <= 0)
        return {};
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.size() != QSize(width, height))
        image = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(1.0);
    if (format == BlogImageFormat::Gif)
        return EncodeGif(image);

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format == BlogImageFormat::Png ? "png" : "jpeg");
    if (format == BlogImageFormat::Jpeg)
        writer.setQuality(85);
    if (!writer.write(image))
        return {};
    return bytes;
}

BlogImageWrite WriteBlogImage(const QString &path, const QImage &picture, int width, int height,
                              BlogImageFormat format)
{
    BlogImageWrite result;
    result.path = path;
    const QByteArray bytes = EncodeBlogImage(picture, width, height, format);
    result.encoded = !bytes.isEmpty();
    if (result.encoded)
        result.write = WriteFileAtomically(path, bytes);
    return result;
}
