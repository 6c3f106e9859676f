/*
 * Reads the staged sound files and checks their bytes against a 44-byte RIFF header, a length
 * limit and a minimum loudness. Two little-endian readers feed one checker that returns the first
 * problem as text, so a failed expectation prints its reason. The same checker runs on a wave
 * built in memory. Another test collects the sound names from the functions that supply dialog
 * content and looks for them in the staging folder.
 */
#include <algorithm>
#include <cstdlib>
#include <cstdint>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "tools/soundgen/jingles.h"
#include "wellog/coaching/evaluation.h"
#include "wellog/coaching/goal_progress.h"

namespace {

// Works from the highest byte down, so the byte at the given offset ends up lowest: 01 02 00 00
// gives 0x0201. The cast to uint8_t keeps a byte of 0x80 or more from being sign-extended over the
// bits already gathered. The caller must have at + 3 inside the array.
std::uint32_t U32(const QByteArray &b, int at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

std::uint16_t U16(const QByteArray &b, int at)
{
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The checks a strict reader makes of a 16-bit PCM mono file; empty when it passes.
std::string WavProblem(const QByteArray &b)
{
    // Must stay first: the reads below go up to byte 43 without a bounds check of their own.
    if (b.size() < 44)
        return "shorter than a header";
    if (b.left(4) != "RIFF" || b.mid(8, 4) != "WAVE" || b.mid(12, 4) != "fmt " || b.mid(36, 4) != "data")
        return "not RIFF/WAVE with fmt and data chunks";
    if (U32(b, 4) != std::uint32_t(b.size() - 8))
        return "RIFF size differs from the file";
    if (U32(b, 16) != 16 || U16(b, 20) != 1 || U16(b, 22) != 1 || U16(b, 34) != 16)
        return "not 16-bit PCM mono";
    const std::uint32_t rate = U32(b, 24);
    if (rate != kSoundRate || U32(b, 28) != rate * 2 || U16(b, 32) != 2)
        return "inconsistent rate, byte rate or block size";
    const std::uint32_t data = U32(b, 40);
    if (data != std::uint32_t(b.size() - 44) || data % 2)
        return "data size differs from the bytes present";
    // Two bytes a sample make data / 2 samples, and 2 * rate samples last two seconds, so exactly
    // two seconds still passes.
    if (data / 2 > 2 * rate)
        return "longer than two seconds";
    return {};
}

TEST(SoundEffects, EveryStagedFileIsAShortPcmWave)
{
    const QDir dir(QStringLiteral(WELLOG_SOUND_DIR));
    ASSERT_FALSE(Jingles().empty());
    for (const Jingle &jingle : Jingles()) {
        QFile file(dir.filePath(jingle.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << jingle.file.toStdString();
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(WavProblem(bytes), "") << jingle.file.toStdString();
        // Audible, and ending in silence rather than a click.
        std::int16_t peak = 0;
        for (int at = 44; at + 1 < bytes.size(); at += 2)
            peak = std::max<std::int16_t>(peak, std::int16_t(std::abs(std::int16_t(U16(bytes, at)))));
        EXPECT_GT(peak, 10000) << jingle.file.toStdString();
        EXPECT_LT(std::abs(std::int16_t(U16(bytes, int(bytes.size()) - 2))), 100) << jingle.file.toStdString();
    }
}

TEST(SoundEffects, EverySoundTheProgramPlaysIsStaged)
{
    QStringList played;
    for (int level = 0; level <= 4; ++level)
        played << EvaluationSoundName(level);
    DiaryHeader header;
    for (StepDialogMode mode : {StepDialogMode::StepUp, StepDialogMode::StepDown, StepDialogMode::TargetReached})
        played << StepDialogContent(mode, 1, header).sound;
    played << DietEndContent(0, header, ProgressState()).sound << QStringLiteral("advice.wav");
    const QDir dir(QStringLiteral(WELLOG_SOUND_DIR));
    for (const QString &name : played)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}

TEST(SoundEffects, HeaderOfASmallFile)
{
    const QByteArray bytes = WavFile({0, 1000, -1000}, kSoundRate);
    EXPECT_EQ(WavProblem(bytes), "");
    // 44 header bytes and three samples of 2 bytes make 50, which puts the last sample at offset
    // 48.
    EXPECT_EQ(bytes.size(), 50);
    EXPECT_EQ(std::int16_t(U16(bytes, 48)), -1000);
}

} // namespace
