#pragma once

#include <cstdint>
#include <vector>

#include <QByteArray>
#include <QString>

// The program's sound effects, synthesized: short jingles of a few soft notes, written as
// 16-bit PCM mono WAV files for the folder "sound" of the system folder.

constexpr int kSoundRate = 22050;

struct Note
{
    double hertz;
    double start;    // seconds from the beginning of the jingle
    double length;   // seconds until the note has died away
    double volume;   // 0..1 before the jingle is levelled
};

struct Jingle
{
    QString file;    // the name the program plays ("h1.WAV", "good.wav", ...)
    std::vector<Note> notes;
};

// Every sound the program plays.
const std::vector<Jingle> &Jingles();

// The jingle of an event program's scene ("newyear", "dolls", "children", "stars",
// "autumn", "christmas", "good", "worst"): a tune of a few seconds, played by the event
// program itself rather than from a file. An unknown theme gives a jingle without notes.
Jingle EventJingle(const QString &theme);

// The samples of a jingle at a rate: each note a sine with a touch of its octave and
// twelfth, a short attack and an exponential decay; the whole levelled to 70 % of full
// scale, ending in silence.
std::vector<std::int16_t> RenderJingle(const Jingle &jingle, int rate);

// A complete WAV file (RIFF/WAVE, "fmt " PCM, 16 bits, one channel) of the samples.
QByteArray WavFile(const std::vector<std::int16_t> &samples, int rate);
