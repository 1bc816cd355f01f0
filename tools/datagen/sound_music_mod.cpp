// The MOD modules: 4-channel "M.K." tracker modules of our own, with synthesized samples.
// KICKIN.MOD and COOL2.MOD have the exact sizes the game checks (85,508 and 133,778 bytes):
// the last sample, a long looping pad, takes up the bytes the rest leaves. SKYHIGH.MOD is one
// more module for the in-flight list.
//
// Channels: 0 kick and snare, 1 bass, 2 lead, 3 hi-hats or the pad. Each pattern holds four
// bars of sixteenth-note rows. Effects used: set speed (F), set volume (C), volume slide (A),
// arpeggio (0), portamento up (1), pattern break (D) and position jump (B, back to order 1 so
// the song loops past its intro).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mod_kit.h"
#include "tools/datagen/datagen.h"
#include "tools/datagen/sound_compose.h"
#include "tools/datagen/sound_synth.h"

namespace {

using datagen::Bytes;
using datagen::Random;
using namespace datagen::compose;
using namespace datagen::synth;

// Samples are made for playback at period 428, where one byte lasts 1/8,287 s and 32 bytes of
// cycle sound the note that a cell writes as MIDI 60.
constexpr double SAMPLE_RATE_AT_428 = 8287.0;
constexpr int CYCLE = 32;

struct Sample {
    std::string name;
    Bytes data;            // signed 8-bit
    int volume;            // 0..64
    uint32_t loop_start;   // bytes (even)
    uint32_t loop_length;
};

float sine(double phase) { return static_cast<float>(std::sin(2.0 * PI * phase)); }

Sample kick()
{
    int n = 3000;
    Wave w(n);
    double phase = 0.0;
    for (int i = 0; i < n; ++i) {
        double t = i / SAMPLE_RATE_AT_428;
        double f = 45.0 + 140.0 * std::exp(-t * 30.0);
        phase += f / SAMPLE_RATE_AT_428;
        w[i] = static_cast<float>(std::exp(-t * 9.0)) * sine(phase);
    }
    normalise(w, 0.98f);
    return {"kick", to_s8(w), 64, 0, 0};
}

Sample snare(Random& r)
{
    int n = 3600;
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        double t = i / SAMPLE_RATE_AT_428;
        w[i] = static_cast<float>(std::exp(-t * 14.0)) * (0.7f * noise(r) + 0.5f * sine(185.0 * t));
    }
    normalise(w, 0.95f);
    return {"snare", to_s8(w), 56, 0, 0};
}

Sample hat(Random& r)
{
    int n = 1200;
    Wave w(n);
    for (int i = 0; i < n; ++i) {
        double t = i / SAMPLE_RATE_AT_428;
        w[i] = static_cast<float>(std::exp(-t * 45.0)) * noise(r);
    }
    high_pass(w, 2500.0, SAMPLE_RATE_AT_428);
    normalise(w, 0.9f);
    return {"hihat", to_s8(w), 40, 0, 0};
}

// A tone sample: an attack part, then a loop of whole cycles. cycle: bytes per cycle.
Sample tone(const char* name, int length, int loop_length, int cycle, int volume, float (*wave)(double phase),
            double decay)
{
    Wave w(length);
    int loop_start = length - loop_length;
    for (int i = 0; i < length; ++i) {
        double phase = static_cast<double>(i) / cycle;
        double env = i < loop_start ? 0.6 + 0.4 * std::exp(-i * decay) : 0.6;
        double attack = std::fmin(1.0, i / 24.0);
        w[i] = static_cast<float>(env * attack) * wave(phase);
    }
    normalise(w, 0.9f);
    return {name, to_s8(w), volume, static_cast<uint32_t>(loop_start), static_cast<uint32_t>(loop_length)};
}

float saw_wave(double phase)
{
    float s = 0.0f;
    for (int k = 1; k <= 8; ++k) {
        s += sine(k * phase) / static_cast<float>(k);
    }
    return s;
}

float square_wave(double phase)
{
    float s = 0.0f;
    for (int k = 1; k <= 9; k += 2) {
        s += sine(k * phase) / static_cast<float>(k);
    }
    return s + 0.3f * sine(2 * phase);
}

// A plucked string (Karplus-Strong), no loop.
Sample pluck(Random& r, int length)
{
    std::vector<float> line(CYCLE);
    for (float& s : line) {
        s = noise(r);
    }
    Wave w(length);
    for (int i = 0; i < length; ++i) {
        int a = i % CYCLE;
        int b = (i + 1) % CYCLE;
        w[i] = line[a];
        line[a] = 0.996f * 0.5f * (line[a] + line[b]);
    }
    normalise(w, 0.9f);
    return {"pluck", to_s8(w), 48, 0, 0};
}

// A long pad: a just-intonation major (or minor) triad with an octave below and a slightly
// detuned root. Every partial holds a whole number of cycles in the 8,192-byte loop.
Sample pad(int length, bool minor)
{
    constexpr int LOOP = 8192;
    const int cycles_root = LOOP / CYCLE;         // 256
    const int cycles_third = minor ? 307 : 320;   // 6/5 (rounded) or 5/4
    const int cycles_fifth = 384;                 // 3/2
    Wave w(length);
    int loop_start = length - LOOP;
    for (int i = 0; i < length; ++i) {
        double x = static_cast<double>(i) / LOOP;
        double env = i < loop_start ? std::fmin(1.0, i / 6000.0) : 1.0;
        float s = 0.5f * sine(cycles_root * x) + 0.35f * sine((cycles_root + 1) * x) + 0.35f * sine(cycles_third * x) +
                  0.35f * sine(cycles_fifth * x) + 0.3f * sine(cycles_root / 2 * x) + 0.1f * sine(2 * cycles_fifth * x);
        w[i] = static_cast<float>(env) * s;
    }
    normalise(w, 0.85f);
    return {"pad", to_s8(w), 36, static_cast<uint32_t>(loop_start), static_cast<uint32_t>(LOOP)};
}

struct Cell {
    int note = 0;   // MIDI note, 0 none
    int sample = 0;
    int effect = 0;
    int parameter = 0;
};

uint16_t period_of(int midi)
{
    // MIDI 60 is period 428; keep notes in the classic three octaves (856 .. 113).
    while (midi < 48) {
        midi += 12;
    }
    while (midi > 83) {
        midi -= 12;
    }
    return MOD_PERIOD_TABLE[midi - 24];
}

struct ModuleDesign {
    const char* file;
    const char* title;
    uint32_t seed;
    Plan plan;
    int patterns;
    int speed;
    int drum_style;
    int bass_style;
    bool pluck_lead;
    long exact_size;   // 0: whatever the content gives
};

Bytes build_module(const ModuleDesign& design)
{
    Random r(design.seed);
    // Samples 1..: kick, snare, hat, bass, lead (or pluck), pad (last: it fills the size).
    std::vector<Sample> samples;
    samples.push_back(kick());
    samples.push_back(snare(r));
    samples.push_back(hat(r));
    samples.push_back(tone("bass", 2048, 256, 2 * CYCLE, 60, saw_wave, 0.002));
    samples.push_back(design.pluck_lead ? pluck(r, 4096) : tone("lead", 2048, 512, CYCLE, 46, square_wave, 0.003));
    const int KICK_S = 1, SNARE_S = 2, HAT_S = 3, BASS_S = 4, LEAD_S = 5, PAD_S = 6;

    long header_and_patterns = 1084L + 1024L * design.patterns;
    long used = 0;
    for (const Sample& s : samples) {
        used += static_cast<long>(s.data.size());
    }
    long pad_bytes = design.exact_size > 0 ? design.exact_size - header_and_patterns - used : 30000;
    if (pad_bytes < 8192 + 2 || pad_bytes > 131070 || pad_bytes % 2 != 0) {
        std::fprintf(stderr, "datagen: %s cannot reach its size\n", design.file);
        std::exit(1);
    }
    samples.push_back(pad(static_cast<int>(pad_bytes), design.plan.minor));

    // The parts over all bars.
    const int bars = design.patterns * 4;
    const int intro_patterns = 2;
    std::vector<Note> drum = drums(bars, design.drum_style, 100, 0, false);
    std::vector<Note> bass_line = bass(design.plan, bars, design.bass_style, 100);
    std::vector<std::vector<Cell>> rows(static_cast<size_t>(bars) * 16, std::vector<Cell>(4));
    auto at = [&](int step) -> std::vector<Cell>& { return rows[static_cast<size_t>(step)]; };

    int section_length = (design.patterns - intro_patterns - 2) / 3;   // patterns per A, B, A'
    int a_start = intro_patterns;
    int b_start = a_start + section_length;
    int a2_start = b_start + section_length;
    int break_pattern = a2_start + section_length;
    int last_pattern = design.patterns - 1;
    std::vector<Note> tune_a = melody(design.plan, r, section_length * 4, 4, 11, 110, 0);
    std::vector<Note> tune_b = melody(design.plan, r, section_length * 4, 5, 12, 110, 0);
    auto pattern_of = [](int step) { return step / 64; };

    for (const Note& n : drum) {
        Cell& c0 = at(n.step)[0];
        Cell& c3 = at(n.step)[3];
        int p = pattern_of(n.step);
        if (p == break_pattern) {
            continue;
        }
        if (n.pitch == KICK) {
            c0 = {60, KICK_S, 0, 0};
        } else if (n.pitch == SNARE && c0.note == 0) {
            c0 = {60, SNARE_S, 0, 0};
        } else if ((n.pitch == CLOSED_HAT || n.pitch == OPEN_HAT || n.pitch == RIDE) &&
                   (p < b_start || p >= a2_start)) {
            c3 = {n.pitch == OPEN_HAT ? 62 : 60, HAT_S, 0xC, n.pitch == OPEN_HAT ? 0x28 : 0x1C};
        }
    }
    for (const Note& n : bass_line) {
        if (pattern_of(n.step) >= 1 && pattern_of(n.step) != last_pattern) {
            at(n.step)[1] = {n.pitch + 12, BASS_S, 0, 0};
        }
    }
    auto place_tune = [&](const std::vector<Note>& tune, int first_pattern, bool arpeggio) {
        for (const Note& n : tune) {
            int step = first_pattern * 64 + n.step;
            if (pattern_of(step) >= first_pattern + section_length) {
                continue;
            }
            Cell c{n.pitch, LEAD_S, 0, 0};
            if (arpeggio && n.length >= 3) {
                c.effect = 0x0;
                c.parameter = design.plan.minor ? 0x37 : 0x47;
            }
            at(step)[2] = c;
        }
    };
    place_tune(tune_a, a_start, false);
    place_tune(tune_b, b_start, true);
    place_tune(tune_a, a2_start, false);
    // The pad: a chord each bar of the B section and the break, faded in by a volume slide.
    for (int bar = b_start * 4; bar < (break_pattern + 1) * 4 && bar < bars; ++bar) {
        if (pattern_of(bar * 16) >= a2_start && pattern_of(bar * 16) < break_pattern) {
            continue;
        }
        int root = scale_pitch(design.plan, chord_steps(design.plan, bar)[0]) - 12;
        at(bar * 16)[3] = {root, PAD_S, 0xC, 0x10};
        for (int s = 1; s < 6; ++s) {
            at(bar * 16 + s)[3] = {0, 0, 0xA, 0x30};
        }
    }
    // Speed at the start; a rising slide into the B section; the break pattern ends early and
    // the last pattern jumps back to order 1.
    at(0)[0].effect = 0xF;
    at(0)[0].parameter = design.speed;
    if (b_start * 64 - 2 >= 0) {
        at(b_start * 64 - 2)[2] = {design.plan.root, LEAD_S, 0x1, 0x04};
    }
    at(break_pattern * 64 + 48)[0].effect = 0xD;
    at(break_pattern * 64 + 48)[0].parameter = 0x00;
    at(last_pattern * 64 + 63)[1].effect = 0xB;
    at(last_pattern * 64 + 63)[1].parameter = 0x01;

    Bytes out;
    std::string title = design.title;
    title.resize(20, '\0');
    out.insert(out.end(), title.begin(), title.end());
    for (int i = 0; i < 31; ++i) {
        std::string name = i < static_cast<int>(samples.size()) ? samples[static_cast<size_t>(i)].name : "";
        name.resize(22, '\0');
        out.insert(out.end(), name.begin(), name.end());
        if (i < static_cast<int>(samples.size())) {
            const Sample& s = samples[static_cast<size_t>(i)];
            datagen::put_be16(out, static_cast<uint32_t>(s.data.size() / 2));
            datagen::put_u8(out, 0);
            datagen::put_u8(out, static_cast<uint32_t>(s.volume));
            datagen::put_be16(out, s.loop_start / 2);
            datagen::put_be16(out, s.loop_length > 2 ? s.loop_length / 2 : 1);
        } else {
            datagen::put_be16(out, 0);
            datagen::put_u8(out, 0);
            datagen::put_u8(out, 0);
            datagen::put_be16(out, 0);
            datagen::put_be16(out, 1);
        }
    }
    datagen::put_u8(out, static_cast<uint32_t>(design.patterns));   // song length: every pattern once
    datagen::put_u8(out, 127);
    for (int i = 0; i < 128; ++i) {
        datagen::put_u8(out, static_cast<uint32_t>(i < design.patterns ? i : 0));
    }
    const char mark[] = "M.K.";
    out.insert(out.end(), mark, mark + 4);
    for (const std::vector<Cell>& row : rows) {
        for (const Cell& c : row) {
            uint16_t period = c.note != 0 ? period_of(c.note) : 0;
            datagen::put_u8(out, static_cast<uint32_t>((c.sample & 0xF0) | (period >> 8)));
            datagen::put_u8(out, period & 0xFF);
            datagen::put_u8(out, static_cast<uint32_t>(((c.sample & 0x0F) << 4) | (c.effect & 0x0F)));
            datagen::put_u8(out, static_cast<uint32_t>(c.parameter));
        }
    }
    for (const Sample& s : samples) {
        out.insert(out.end(), s.data.begin(), s.data.end());
    }
    if (design.exact_size > 0 && static_cast<long>(out.size()) != design.exact_size) {
        std::fprintf(stderr, "datagen: %s is %zu bytes, not %ld\n", design.file, out.size(), design.exact_size);
        std::exit(1);
    }
    return out;
}

void write_mod_modules(const std::string& dir)
{
    const ModuleDesign modules[] = {
        {"KICKIN.MOD",
         "Kickin' Afterburners",
         0x4B1Cu,
         {60, false, {0, 4, 5, 3, 0, 4, 3, 4}},
         16,
         6,
         0,
         1,
         false,
         85508},
        {"COOL2.MOD", "Cool Two", 0xC002u, {62, true, {0, 5, 6, 4}}, 24, 7, 2, 2, true, 133778},
        {"SKYHIGH.MOD", "Sky High", 0x5C1Eu, {65, false, {0, 3, 1, 4}}, 8, 5, 1, 0, false, 0},
    };
    for (const ModuleDesign& m : modules) {
        datagen::write_file(dir, m.file, build_module(m));
    }
}

}   // namespace

DATAGEN_MODULE("sound_mod_modules", write_mod_modules);
