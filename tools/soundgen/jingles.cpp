#include "tools/soundgen/jingles.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Pitch(int midi)
{
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A run of notes, one after another, each `step` seconds apart and ringing `ring` seconds.
void Run(std::vector<Note> &notes, double start, double step, double ring, std::initializer_list<int> midis,
         double volume = 1.0)
{
    double at = start;
    for (int midi : midis) {
        notes.push_back({Pitch(midi), at, ring, volume});
        at += step;
    }
}

void Chord(std::vector<Note> &notes, double start, double ring, std::initializer_list<int> midis, double volume = 0.7)
{
    for (int midi : midis)
        notes.push_back({Pitch(midi), start, ring, volume});
}

enum : int { G3 = 55, A3 = 57, C4 = 60, D4 = 62, Eb4 = 63, E4 = 64, F4 = 65, Fs4 = 66, G4 = 67, Ab4 = 68, A4 = 69,
             Bb4 = 70, B4 = 71, C5 = 72, D5 = 74, Eb5 = 75, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83, C6 = 84,
             D6 = 86, E6 = 88, G6 = 91 };

// A melody of (note, beats) pairs at a tempo; a note of 0 is a rest.
void Melody(std::vector<Note> &notes, double start, double beat, std::initializer_list<std::pair<int, double>> tune,
            double volume = 1.0)
{
    double at = start;
    for (const auto &[midi, beats] : tune) {
        if (midi > 0)
            notes.push_back({Pitch(midi), at, std::max(0.25, beats * beat * 1.6), volume});
        at += beats * beat;
    }
}

std::vector<Jingle> Build()
{
    std::vector<Jingle> all;
    auto add = [&](const char *file, auto fill) {
        Jingle j{QString::fromLatin1(file), {}};
        fill(j.notes);
        all.push_back(std::move(j));
    };
    // The evaluation, from a very good day (h1) to a bad one (h5).
    add("h1.WAV", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.11, 0.35, {C5, E5, G5});
        Chord(n, 0.33, 1.1, {C5, E5, G5, C6});
    });
    add("h2.WAV", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.13, 0.35, {E5, G5});
        Chord(n, 0.26, 0.8, {G5, C6}, 0.8);
    });
    add("h3.WAV", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.16, 0.4, {G4, C5});
        Chord(n, 0.32, 0.6, {E5}, 0.8);
    });
    add("h4.WAV", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.18, 0.45, {E5, D5});
        Chord(n, 0.36, 0.8, {C5, G4}, 0.8);
    });
    add("h5.WAV", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.25, 0.6, {G4, Eb4, D4});
        Chord(n, 0.75, 1.0, {C4, Eb4, G3}, 0.8);
    });
    // The goal steps: up, down, target weight reached.
    add("good.wav", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.09, 0.3, {C5, E5, G5, E5, G5});
        Chord(n, 0.45, 0.9, {C6, G5, E5});
    });
    add("bud.wav", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.3, 0.5, {G4, Fs4, F4}, 0.9);
        Chord(n, 0.9, 0.9, {E4}, 0.9);
    });
    add("success.wav", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.12, 0.25, {G4, G4, G4});
        Chord(n, 0.36, 0.5, {C5, E5, G5});
        Run(n, 0.86, 0.12, 0.25, {A4, B4});
        Chord(n, 1.1, 0.85, {C5, E5, G5, C6});
    });
    // The end of the diet period: a calm, warm close.
    add("goaldiet.wav", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.22, 0.5, {C5, G4, A4, E4}, 0.8);
        Run(n, 0.88, 0.22, 0.5, {F4, G4}, 0.8);
        Chord(n, 1.32, 0.65, {C4, E4, G4, C5});
    });
    // The diet advice pages: a soft chime.
    add("advice.wav", [](std::vector<Note> &n) {
        Run(n, 0.0, 0.15, 0.5, {A5, E6}, 0.8);
    });
    return all;
}

} // namespace

Jingle EventJingle(const QString &theme)
{
    Jingle jingle{theme + QStringLiteral(".wav"), {}};
    std::vector<Note> &n = jingle.notes;
    if (theme == QLatin1String("newyear")) {
        // A bright pentatonic tune, like a festive flute over a low drum.
        Melody(n, 0.0, 0.26, {{D5, 1}, {E5, 1}, {G5, 1}, {A5, 1}, {G5, 0.5}, {E5, 0.5}, {D5, 1}, {E5, 2}});
        Melody(n, 2.34, 0.26, {{G5, 1}, {A5, 1}, {C6, 1}, {A5, 1}, {G5, 1}, {E5, 1}, {G5, 3}});
        for (int i = 0; i < 8; ++i)
            n.push_back({Pitch(G3), i * 0.52, 0.3, 0.5});
    } else if (theme == QLatin1String("dolls")) {
        // A gentle tune in a minor key, as soft as the peach blossoms.
        Melody(n, 0.0, 0.3, {{A4, 1}, {A4, 1}, {B4, 1}, {C5, 1}, {E5, 1}, {D5, 1}, {C5, 2}});
        Melody(n, 2.4, 0.3, {{C5, 1}, {D5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {B4, 1}, {A4, 3}});
        Chord(n, 0.0, 2.2, {A3, E4}, 0.35);
        Chord(n, 2.4, 2.6, {A3, C4, E4}, 0.35);
    } else if (theme == QLatin1String("children")) {
        // A lively march for the carp streamers in the wind.
        Melody(n, 0.0, 0.2, {{C5, 1}, {C5, 1}, {G5, 2}, {E5, 1}, {F5, 1}, {G5, 2}, {A5, 1}, {G5, 1}, {E5, 1}, {C5, 1}, {D5, 4}});
        Melody(n, 3.2, 0.2, {{E5, 1}, {F5, 1}, {G5, 2}, {A5, 1}, {B5, 1}, {C6, 4}});
        Chord(n, 3.2 + 1.2, 1.2, {C5, E5, G5}, 0.5);
    } else if (theme == QLatin1String("stars")) {
        // Twinkling high notes, slow and dreamy.
        Melody(n, 0.0, 0.32, {{E6, 1}, {B5, 1}, {G5, 1}, {B5, 1}, {D6, 1}, {A5, 1}, {F5, 1}, {A5, 1}}, 0.8);
        Melody(n, 2.56, 0.32, {{C6, 1}, {G5, 1}, {E5, 1}, {G5, 1}, {C6, 4}}, 0.8);
        Chord(n, 0.0, 2.5, {C4, G4}, 0.3);
        Chord(n, 2.56, 3.0, {C4, E4, G4}, 0.3);
    } else if (theme == QLatin1String("autumn")) {
        // A sports-day fanfare that settles into a calm moonlit close.
        Run(n, 0.0, 0.14, 0.3, {G4, C5, E5, G5});
        Chord(n, 0.56, 0.9, {C5, E5, G5, C6});
        Melody(n, 1.8, 0.36, {{E5, 1}, {D5, 1}, {C5, 1}, {A4, 1}, {G4, 2}, {A4, 1}, {C5, 3}}, 0.8);
        Chord(n, 1.8, 3.5, {F4, A4}, 0.3);
    } else if (theme == QLatin1String("christmas")) {
        // Sleigh-bell triplets over a warm chord.
        for (int i = 0; i < 12; ++i)
            n.push_back({Pitch(i % 3 == 2 ? G6 : E6), i * 0.18, 0.2, 0.25});
        Melody(n, 0.0, 0.27, {{E5, 1}, {E5, 1}, {G5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {D5, 2}});
        Melody(n, 2.16, 0.27, {{F5, 1}, {E5, 1}, {D5, 1}, {G4, 1}, {C5, 4}});
        Chord(n, 2.16 + 1.08, 1.4, {C4, E4, G4, C5}, 0.6);
    } else if (theme == QLatin1String("good")) {
        // A fanfare of triumph.
        Run(n, 0.0, 0.12, 0.3, {C5, C5, C5});
        Chord(n, 0.36, 0.45, {E5, G5});
        Run(n, 0.84, 0.12, 0.3, {D5, D5, D5});
        Chord(n, 1.2, 0.45, {F5, A5});
        Run(n, 1.68, 0.1, 0.3, {E5, F5, G5, A5, B5});
        Chord(n, 2.2, 1.6, {C5, E5, G5, C6});
    } else if (theme == QLatin1String("worst")) {
        // A warm, slow tune that lifts at its end: not sad, encouraging.
        Melody(n, 0.0, 0.4, {{C5, 1}, {E5, 1}, {D5, 1}, {C5, 1}, {A4, 1}, {C5, 1}, {D5, 2}}, 0.85);
        Melody(n, 3.2, 0.4, {{E5, 1}, {G5, 1}, {A5, 1}, {G5, 1}, {C6, 3}}, 0.85);
        Chord(n, 0.0, 3.0, {F4, A4}, 0.3);
        Chord(n, 3.2, 3.4, {C4, E4, G4}, 0.35);
    }
    return jingle;
}

const std::vector<Jingle> &Jingles()
{
    static const std::vector<Jingle> jingles = Build();
    return jingles;
}

std::vector<std::int16_t> RenderJingle(const Jingle &jingle, int rate)
{
    double end = 0;
    for (const Note &note : jingle.notes)
        end = std::max(end, note.start + note.length);
    std::vector<double> mix(std::size_t(std::ceil(end * rate)) + 1, 0.0);
    const double attack = 0.008;
    for (const Note &note : jingle.notes) {
        const std::size_t first = std::size_t(note.start * rate);
        const std::size_t count = std::size_t(note.length * rate);
        for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
            const double t = double(i) / rate;
            // A quick rise, then a decay that reaches about -50 dB at the note's end; the
            // last 10 ms fade to nothing so that no note ends in a click.
            double envelope = std::min(1.0, t / attack) * std::exp(-5.5 * t / note.length);
            const double tail = note.length - t;
            if (tail < 0.01)
                envelope *= tail / 0.01;
            const double phase = 2 * std::numbers::pi * note.hertz * t;
            const double tone = std::sin(phase) + 0.25 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
            mix[first + i] += note.volume * envelope * tone;
        }
    }
    double peak = 0;
    for (double v : mix)
        peak = std::max(peak, std::abs(v));
    const double scale = peak > 0 ? 0.7 * 32767 / peak : 0;
    std::vector<std::int16_t> samples(mix.size());
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [scale](double v) { return std::int16_t(std::lround(v * scale)); });
    return samples;
}

QByteArray WavFile(const std::vector<std::int16_t> &samples, int rate)
{
    QByteArray bytes;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        bytes.append(char(v & 0xff));
        bytes.append(char(v >> 8));
    };
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    bytes.append("RIFF");
    u32(36 + dataBytes);
    bytes.append("WAVE");
    bytes.append("fmt ");
    u32(16);
    u16(1);                      // PCM
    u16(1);                      // mono
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 2);  // bytes per second
    u16(2);                      // bytes per sample frame
    u16(16);                     // bits per sample
    bytes.append("data");
    u32(dataBytes);
    for (std::int16_t s : samples)
        u16(std::uint16_t(s));
    return bytes;
}
