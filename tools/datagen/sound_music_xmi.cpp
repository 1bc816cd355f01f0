// The eight XMI songs: our own compositions in the extended-MIDI container (one sequence,
// 120 ticks a second, note-ons with durations). Each song is an intro, an A section, a B
// section, the A section again and a turnaround that leads back to the start, so that the
// title and menu songs loop well.
#include <algorithm>
#include <string>
#include <vector>

#include "tools/datagen/datagen.h"
#include "tools/datagen/sound_compose.h"

namespace {

using datagen::Bytes;
using datagen::Random;
using namespace datagen::compose;

// The volume and pan values become controllers 7 and 10 on the part's channel at tick 0.
struct Part {
    int channel;
    int program;
    int volume;
    int pan;
    std::vector<Note> notes;
};

struct Event {
    uint32_t tick;
    // The order values are 0 for a program change, 1 for controllers and 2 for notes. This keeps
    // set-up events ahead of notes that fall on the same tick.
    int order;   // set-up events first at the same tick
    Bytes bytes;
};

// The value is written as a MIDI variable-length number: 7-bit groups, most significant first,
// with 0x80 set on all but the last. For example, 300 is written as 0x82 0x2C.
void put_number(Bytes& out, uint32_t v)
{
    uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v != 0 && n < 5);
    for (int i = n - 1; i >= 0; --i) {
        out.push_back(static_cast<uint8_t>(groups[i] | (i > 0 ? 0x80 : 0)));
    }
}

// A delay as bytes below 0x80 that add up to it; never ending in 0x7F.
void put_delay(Bytes& out, uint32_t delay)
{
    // 300 is written as 0x7F 0x7F 0x2E. A remainder of exactly 0x7F, as in 127 or 254, ends with
    // 0x7E 0x01 instead. A delay of zero writes nothing.
    while (delay > 0) {
        if (delay >= 0x7F && delay != 0x7F) {
            out.push_back(0x7F);
            delay -= 0x7F;
        } else if (delay == 0x7F) {
            out.push_back(0x7E);
            out.push_back(0x01);
            delay = 0;
        } else {
            out.push_back(static_cast<uint8_t>(delay));
            delay = 0;
        }
    }
}

void put_chunk(Bytes& out, const char* id, const Bytes& data)
{
    out.insert(out.end(), id, id + 4);
    // The length is big-endian and excludes the pad byte.
    datagen::put_be32(out, static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) {
        out.push_back(0);
    }
}

Bytes encode_xmi(const std::vector<Part>& parts, int ticks_per_step, int total_steps)
{
    std::vector<Event> events;
    for (const Part& p : parts) {
        uint8_t ch = static_cast<uint8_t>(p.channel);
        // Channel 9 is the General MIDI percussion channel, so it gets no program change.
        if (p.channel != 9) {
            events.push_back({0, 0, {static_cast<uint8_t>(0xC0 | ch), static_cast<uint8_t>(p.program)}});
        }
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 7, static_cast<uint8_t>(p.volume)}});
        events.push_back({0, 1, {static_cast<uint8_t>(0xB0 | ch), 10, static_cast<uint8_t>(p.pan)}});
        for (const Note& n : p.notes) {
            if (n.step >= total_steps) {
                continue;
            }
            Bytes b = {static_cast<uint8_t>(0x90 | ch), static_cast<uint8_t>(std::clamp(n.pitch, 0, 127)),
                       static_cast<uint8_t>(std::clamp(n.velocity, 1, 127))};
            // Notes that start past the end are dropped, and lengths are cut at the last step.
            int length = std::min(n.length, total_steps - n.step);
            // The duration is two ticks short of the full length, with a minimum of 1. For
            // example, 2 steps at 14 ticks a step gives 26.
            put_number(b, static_cast<uint32_t>(std::max(1, length * ticks_per_step - 2)));
            events.push_back({static_cast<uint32_t>(n.step * ticks_per_step), 2, b});
        }
    }
    // The stable sort keeps the insertion order of events that share both tick and order.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    Bytes evnt;
    uint32_t now = 0;
    for (const Event& e : events) {
        put_delay(evnt, e.tick - now);
        now = e.tick;
        evnt.insert(evnt.end(), e.bytes.begin(), e.bytes.end());
    }
    // The song lasts to the end of its last bar.
    put_delay(evnt, static_cast<uint32_t>(total_steps * ticks_per_step) - now);
    // The end marker is three bytes long, so an even body plus this one byte comes out even.
    if (evnt.size() % 2 == 0) {
        evnt.push_back(0x00);   // keeps the chunk even once the end marker is added
    }
    evnt.push_back(0xFF);
    evnt.push_back(0x2F);
    evnt.push_back(0x00);

    Bytes timb;
    std::vector<int> programs;
    for (const Part& p : parts) {
        // Each non-percussion program is listed once, in order of first use, with bank 0.
        if (p.channel != 9 && std::find(programs.begin(), programs.end(), p.program) == programs.end()) {
            programs.push_back(p.program);
        }
    }
    datagen::put_le16(timb, static_cast<uint32_t>(programs.size()));
    for (int program : programs) {
        timb.push_back(static_cast<uint8_t>(program));
        timb.push_back(0);   // bank
    }

    // The nesting is FORM XDIR, holding INFO with a sequence count of 1, followed by CAT XMID,
    // which wraps FORM XMID holding TIMB and EVNT.
    Bytes form_xmid = {'X', 'M', 'I', 'D'};
    put_chunk(form_xmid, "TIMB", timb);
    put_chunk(form_xmid, "EVNT", evnt);
    Bytes cat = {'X', 'M', 'I', 'D'};
    put_chunk(cat, "FORM", form_xmid);

    Bytes info;
    datagen::put_le16(info, 1);
    Bytes xdir = {'X', 'D', 'I', 'R'};
    put_chunk(xdir, "INFO", info);

    Bytes file;
    put_chunk(file, "FORM", xdir);
    put_chunk(file, "CAT ", cat);
    return file;
}

struct SongStyle {
    const char* name;
    uint32_t seed;
    int root;
    bool minor;
    std::vector<int> progression;
    int ticks_per_step;   // 120 ticks a second
    int lead_program;
    int chord_program;
    int bass_program;
    int counter_program;   // -1: none
    int chord_style;
    int bass_style;
    int drum_style;
};

Bytes compose_song(const SongStyle& s)
{
    Random random(s.seed);
    Plan plan{s.root, s.minor, s.progression};
    constexpr int INTRO = 4;
    constexpr int SECTION = 8;
    constexpr int ENDING = 4;
    // 4 + 3 * 8 + 4 makes 32 bars, or 512 sixteenth steps.
    const int bars = INTRO + 3 * SECTION + ENDING;

    Part lead{0, s.lead_program, 110, 64, {}};
    Part chord{1, s.chord_program, 80, 40, {}};
    Part bass_part{2, s.bass_program, 105, 64, {}};
    // A program of -1 is mapped to 0, but such a counter part is never added to parts.
    Part counter{3, s.counter_program < 0 ? 0 : s.counter_program, 80, 88, {}};
    Part drum{9, 0, 100, 64, {}};

    auto append = [](std::vector<Note>& to, const std::vector<Note>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };

    // Harmony, bass and drums all the way through; the drums rest for the first intro bar.
    append(chord.notes, chords(plan, bars, s.chord_style, 80));
    append(bass_part.notes, bass(plan, bars - 1, s.bass_style, 100));
    // The final bar gets its own one-bar bass line in style 0 at velocity 90.
    append(bass_part.notes, bass(plan, 1, 0, 90, bars - 1));
    append(drum.notes, drums(bars - 1, s.drum_style, 105, 1));

    // A: the main tune; B: a second tune a little higher and the counter line; A again.
    std::vector<Note> a = melody(plan, random, SECTION, 4, 12, 112, INTRO);
    append(lead.notes, a);
    append(lead.notes, melody(plan, random, SECTION, 6, 14, 108, INTRO + SECTION));
    for (Note n : a) {
        // 2 * SECTION * 16 is 256 steps, which moves the copy past A and B to the start of bar 20.
        n.step += 2 * SECTION * 16;
        append(lead.notes, {n});
    }
    if (s.counter_program >= 0) {
        append(counter.notes, melody(plan, random, SECTION, -2, 5, 90, INTRO + SECTION));
    }

    std::vector<Part> parts = {lead, chord, bass_part, drum};
    if (s.counter_program >= 0) {
        parts.push_back(counter);
    }
    // At 14 ticks a step, 512 steps make 7168 ticks, about 59.7 s at 120 ticks a second.
    return encode_xmi(parts, s.ticks_per_step, bars * 16);
}

void write_xmi_songs(const std::string& dir)
{
    // The fields are name, seed, root, minor, progression, ticks per step, then the lead, chord,
    // bass and counter programs, then the chord, bass and drum styles.
    const SongStyle songs[] = {
        {"STARMAN.XMI", 0x51A1u, 62, false, {0, 4, 5, 3}, 14, 80, 88, 38, 73, 0, 1, 1},
        {"AFTRBRNR.XMI", 0xAF7Bu, 64, true, {0, 5, 2, 6}, 11, 30, 29, 34, -1, 1, 1, 0},
        {"PUMP-UP.XMI", 0x9039u, 69, true, {0, 5, 3, 4}, 14, 84, 80, 38, 80, 2, 1, 1},
        {"RIRAVIVA.XMI", 0x8171u, 60, false, {0, 3, 4, 0, 5, 3, 4, 4}, 15, 61, 48, 33, 56, 0, 0, 0},
        {"CONTRAIL.XMI", 0xC017u, 65, false, {0, 5, 1, 4}, 18, 4, 94, 33, 73, 0, 0, 3},
        {"FUNKYAIR.XMI", 0xF00Du, 67, true, {0, 3, 0, 4}, 16, 7, 16, 36, -1, 2, 2, 2},
        {"SAILING.XMI", 0x5A11u, 69, false, {0, 3, 0, 4, 5, 3, 4, 4}, 20, 73, 24, 32, 40, 1, 0, 3},
        {"ENFORCER.XMI", 0xE4F0u, 62, true, {0, 6, 5, 4}, 15, 61, 48, 38, 57, 0, 0, 0},
    };
    for (const SongStyle& s : songs) {
        // Each song has its own seed, so a song's notes do not depend on the other entries in the
        // table.
        datagen::write_file(dir, s.name, compose_song(s));
    }
}

}   // namespace

DATAGEN_MODULE("sound_xmi_songs", write_xmi_songs);
