// The data generator's little composer: chord progressions, bass lines, drum grooves and
// motif-based melodies on a grid of sixteenth notes, all from a fixed seed. The XMI songs and
// the MOD modules are written from these parts.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "tools/datagen/datagen.h"

namespace datagen::compose {

struct Note {
    int step;       // sixteenth from the start of the song
    int length;     // sixteenths
    int pitch;      // MIDI note number
    int velocity;   // 1..127
};

struct Plan {
    int root;   // MIDI note of the key's tonic (octave 4: 60..71)
    bool minor;
    std::vector<int> progression;   // scale degree (0..6) of each bar's chord
};

inline const int* scale_of(bool minor)
{
    static const int MAJOR[7] = {0, 2, 4, 5, 7, 9, 11};
    static const int MINOR[7] = {0, 2, 3, 5, 7, 8, 10};
    return minor ? MINOR : MAJOR;
}

// Pitch of scale step k (any integer, octaves wrap) above the root.
inline int scale_pitch(const Plan& plan, int k)
{
    int octave = k >= 0 ? k / 7 : -((-k + 6) / 7);
    int index = k - octave * 7;
    return plan.root + 12 * octave + scale_of(plan.minor)[index];
}

// The three scale steps of a bar's triad.
inline std::vector<int> chord_steps(const Plan& plan, int bar)
{
    int d = plan.progression[static_cast<size_t>(bar) % plan.progression.size()];
    return {d, d + 2, d + 4};
}

inline bool is_chord_step(const Plan& plan, int bar, int k)
{
    for (int c : chord_steps(plan, bar)) {
        if (((k - c) % 7 + 7) % 7 == 0) {
            return true;
        }
    }
    return false;
}

// A melody: a two-bar motif (rhythm and contour) that each pair of bars repeats, its notes
// pulled onto chord tones on the strong beats. Range in scale steps [low, high].
inline std::vector<Note> melody(const Plan& plan, Random& random, int bars, int low, int high, int velocity,
                                int first_bar = 0)
{
    static const int RHYTHMS[][8] = {
        {0, 4, 6, 8, 12, -1}, {0, 3, 6, 8, 10, 12, 14, -1}, {0, 2, 4, 8, 11, 14, -1},
        {0, 6, 8, 12, -1},    {2, 4, 6, 8, 12, 14, -1},     {0, 4, 8, 10, 12, -1},
    };
    constexpr int RHYTHM_COUNT = 6;
    std::vector<Note> out;
    int contour[2][8];
    int rhythm[2];
    for (int b = 0; b < 2; ++b) {
        rhythm[b] = random.range(0, RHYTHM_COUNT - 1);
        for (int& c : contour[b]) {
            c = random.range(-2, 2);
        }
    }
    int k = (low + high) / 2;
    for (int bar = 0; bar < bars; ++bar) {
        int half = bar % 2;
        // Every fourth bar pair varies the motif a little.
        if (bar % 4 == 2 && random.range(0, 2) == 0) {
            rhythm[half] = random.range(0, RHYTHM_COUNT - 1);
        }
        const int* r = RHYTHMS[rhythm[half]];
        int count = 0;
        while (count < 8 && r[count] >= 0) {
            ++count;
        }
        for (int i = 0; i < count; ++i) {
            int step = r[i];
            int next = i + 1 < count ? r[i + 1] : 16;
            k += contour[half][i];
            k = std::clamp(k, low, high);
            if (step % 4 == 0) {
                // Strong beat: the nearest chord tone.
                for (int d = 0; d < 4; ++d) {
                    if (is_chord_step(plan, first_bar + bar, k + d) && k + d <= high) {
                        k += d;
                        break;
                    }
                    if (is_chord_step(plan, first_bar + bar, k - d) && k - d >= low) {
                        k -= d;
                        break;
                    }
                }
            }
            int length = std::max(1, next - step - (next - step > 2 ? 1 : 0));
            out.push_back(
                {(first_bar + bar) * 16 + step, length, scale_pitch(plan, k), velocity - (step % 4 == 0 ? 0 : 12)});
        }
    }
    return out;
}

// A bass line: the chord root on the beats, the fifth or octave between. style 0: quarter
// notes; 1: eighths with octave jumps; 2: syncopated funk.
inline std::vector<Note> bass(const Plan& plan, int bars, int style, int velocity, int first_bar = 0)
{
    std::vector<Note> out;
    for (int bar = 0; bar < bars; ++bar) {
        int root = scale_pitch(plan, chord_steps(plan, first_bar + bar)[0]) - 24;
        int fifth = root + 7;
        int base = (first_bar + bar) * 16;
        if (style == 0) {
            for (int beat = 0; beat < 4; ++beat) {
                out.push_back({base + beat * 4, 3, beat == 2 ? fifth : root, velocity});
            }
        } else if (style == 1) {
            for (int e = 0; e < 8; ++e) {
                out.push_back({base + e * 2, 2, e % 2 == 1 ? root + 12 : root, velocity - (e % 2) * 10});
            }
        } else {
            const int steps[] = {0, 3, 6, 8, 10, 11, 14};
            const int pitches[] = {0, 12, 7, 0, 10, 12, 7};
            for (int i = 0; i < 7; ++i) {
                out.push_back({base + steps[i], 2, root + pitches[i], velocity - (i % 2) * 8});
            }
        }
    }
    return out;
}

// Chords: the triad of each bar, held (style 0) or struck on beats 1 and 3 (style 1) or in
// off-beat stabs (style 2).
inline std::vector<Note> chords(const Plan& plan, int bars, int style, int velocity, int first_bar = 0)
{
    std::vector<Note> out;
    for (int bar = 0; bar < bars; ++bar) {
        int base = (first_bar + bar) * 16;
        for (int s : chord_steps(plan, first_bar + bar)) {
            int pitch = scale_pitch(plan, s) - 12;
            if (style == 0) {
                out.push_back({base, 16, pitch, velocity});
            } else if (style == 1) {
                out.push_back({base, 7, pitch, velocity});
                out.push_back({base + 8, 7, pitch, velocity - 8});
            } else {
                for (int stab = 2; stab < 16; stab += 4) {
                    out.push_back({base + stab, 1, pitch, velocity});
                }
            }
        }
    }
    return out;
}

// Drum kit notes (General MIDI numbering).
constexpr int KICK = 36;
constexpr int SNARE = 38;
constexpr int CLOSED_HAT = 42;
constexpr int OPEN_HAT = 46;
constexpr int CRASH = 49;
constexpr int RIDE = 51;

// A groove: style 0 rock, 1 dance (four on the floor), 2 funk, 3 light (ride and rim).
inline std::vector<Note> drums(int bars, int style, int velocity, int first_bar = 0, bool crash_first = true)
{
    std::vector<Note> out;
    for (int bar = 0; bar < bars; ++bar) {
        int base = (first_bar + bar) * 16;
        bool fill = bar % 8 == 7;
        for (int s = 0; s < 16; ++s) {
            bool kick = false;
            bool snare = false;
            int hat = 0;
            switch (style) {
            case 0:
                kick = s == 0 || s == 8 || s == 10;
                snare = s == 4 || s == 12;
                hat = s % 2 == 0 ? CLOSED_HAT : 0;
                break;
            case 1:
                kick = s % 4 == 0;
                snare = s == 4 || s == 12;
                hat = s % 4 == 2 ? OPEN_HAT : (s % 2 == 1 ? CLOSED_HAT : 0);
                break;
            case 2:
                kick = s == 0 || s == 3 || s == 10;
                snare = s == 4 || s == 12 || s == 15;
                hat = CLOSED_HAT;
                break;
            default:
                kick = s == 0 || s == 10;
                snare = s == 12;
                hat = s % 4 == 0 ? RIDE : 0;
                break;
            }
            if (fill && s >= 12) {
                snare = true;
                hat = 0;
            }
            if (kick) {
                out.push_back({base + s, 1, KICK, velocity});
            }
            if (snare) {
                out.push_back({base + s, 1, SNARE, velocity - (fill && s > 12 ? 15 : 0)});
            }
            if (hat != 0) {
                out.push_back({base + s, 1, hat, velocity - 30 + (s % 4 == 0 ? 10 : 0)});
            }
        }
        if (crash_first && bar == 0) {
            out.push_back({base, 4, CRASH, velocity});
        }
    }
    return out;
}

}   // namespace datagen::compose
