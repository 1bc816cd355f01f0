// Our MOD renderer. Protracker-style timing (speed ticks per row, 125 BPM = 50 ticks a
// second), linear interpolation, and the effects our music uses: arpeggio (0), slides (1, 2),
// tone portamento (3, 5), vibrato (4, 6), sample offset (9), volume slide (A), position jump
// (B), set volume (C), pattern break (D), fine slides and note cut (E1, E2, EA, EB, EC) and
// set speed or tempo (F). The song loops at its end.
#include "platform/mod_kit.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

#include "platform/machine.h"

const uint16_t MOD_PERIOD_TABLE[MOD_PERIOD_COUNT] = {
    3424, 3232, 3048, 2880, 2712, 2560, 2416, 2280, 2152, 2032, 1920, 1812, 1712, 1616, 1524, 1440, 1356,
    1280, 1208, 1140, 1076, 1016, 960,  906,  856,  808,  762,  720,  678,  640,  604,  570,  538,  508,
    480,  453,  428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240,  226,  214,  202,  190,
    180,  170,  160,  151,  143,  135,  127,  120,  113,  107,  101,  95,   90,   85,   80,   75,   71,
    67,   63,   60,   56,   53,   50,   47,   45,   42,   40,   37,   35,   33,   31,   30,   28,
};

namespace {

// Bounds on the module and its samples: at most this many channels are mixed, every period written
// to a channel's step is held between PERIOD_MIN and PERIOD_MAX, and trigger refuses a sample
// longer than MAX_SAMPLE_BYTES.
constexpr int MAX_CHANNELS = 8;
constexpr int32_t PERIOD_MIN = 28;
constexpr int32_t PERIOD_MAX = 3424;
constexpr uint32_t MAX_SAMPLE_BYTES = 1u << 20;
// Amiga PAL clock / 2: the sample rate of a note is this / period.
constexpr uint64_t PAULA_HALF_CLOCK = 3546895;

// Vibrato's magnitude over half a cycle; vibrato indexes it with position & 31 and takes bit 32 of
// the position as the sign, so one full cycle is 64 positions.
const uint8_t VIBRATO_SINE[32] = {0,   24,  49,  74,  97,  120, 141, 161, 180, 197, 212, 224, 235, 244, 250, 253,
                                  255, 253, 250, 244, 235, 224, 212, 197, 180, 161, 141, 120, 97,  74,  49,  24};

// One voice's playback state, rewritten by read_row on each row, by tick_effects on the other
// ticks and by channel_sample on each output sample.
struct Channel {
    const int8_t* data;
    uint32_t length;       // bytes played before looping or stopping
    uint32_t loop_start;   // = length when the sample does not loop
    // Byte index into data; fraction holds the part between bytes in its low 16 bits, so position
    // plus fraction / 65536 is the true play point.
    uint32_t position;
    uint32_t fraction;   // 16 bits
    // Source bytes advanced per output sample; for example at 22050 Hz and period 428 it is
    // 10541918 / 428 = 24630, about 0.376 bytes a sample.
    uint32_t step;       // 16.16
    bool active;
    int32_t period;          // the channel's period
    int32_t output_period;   // with arpeggio or vibrato applied
    int note;
    int sample;
    int volume;   // 0..64
    int effect;
    int parameter;
    // Zero means no target, and tone_portamento then does nothing.
    int32_t porta_target;
    int porta_speed;
    int vibrato_position;
    int vibrato_speed;
    int vibrato_depth;
    // Tick on which an EC effect silences the channel; -1 when no cut is pending.
    int cut_tick;
};

// The whole player, placed in the caller's work area by mod_player_set_work_area and zeroed by
// mod_player_start.
struct KitState {
    uint8_t ring[MOD_PLAYER_RING_BYTES];
    Channel channels[MAX_CHANNELS];
    const ModModule* module;
    int channel_count;
    int song_length;
    int order;
    int row;
    int tick;
    int speed;
    int bpm;
    uint32_t rate;
    uint64_t step_constant;   // 16.16 step = step_constant / period
    // Output samples still to render before process_tick runs; tick_remainder carries what the
    // division left over, so no fraction of a sample is lost.
    uint32_t tick_samples_left;
    uint32_t tick_remainder;
    // jump_row is -1 when no break is pending; the B effect depends on that value to tell whether
    // a D on the same row already chose a row.
    bool jump_pending;
    int jump_order;
    int jump_row;
    uint32_t write_position;
};
// Adding alignof leaves room for std::align to move the start to an aligned address and still fit
// the whole state.
static_assert(sizeof(KitState) + alignof(KitState) <= MOD_PLAYER_WORK_AREA_BYTES, "the kit's state fits its work area");

void* work_area = nullptr;
KitState* kit = nullptr;
// playing and master_volume are atomics, read by refill and render without taking the interrupt
// gate.
std::atomic<bool> playing{false};
std::atomic<uint8_t> master_volume{255};

int32_t clamp_period(int32_t period)
{
    return period < PERIOD_MIN ? PERIOD_MIN : (period > PERIOD_MAX ? PERIOD_MAX : period);
}

int clamp_volume(int volume) { return volume < 0 ? 0 : (volume > 64 ? 64 : volume); }

void set_step(Channel& ch, int32_t period)
{
    // Only output_period changes here; period stays as it was, so arpeggio and vibrato can be
    // undone later.
    ch.output_period = clamp_period(period);
    ch.step = static_cast<uint32_t>(kit->step_constant / static_cast<uint64_t>(ch.output_period));
}

// Starts the channel's sample from the byte offset; the sample's pointers are checked first.
void trigger(Channel& ch, uint32_t offset)
{
    // The channel stays silent unless every check below passes; a bad slot, a null or reversed
    // range, or an offset past the end leaves it inactive.
    ch.active = false;
    const ModModule* m = kit->module;
    int s = ch.sample;
    if (s <= 0 || s >= MOD_SAMPLE_SLOTS) {
        return;
    }
    auto start = reinterpret_cast<uintptr_t>(m->sample_start[s]);
    auto end = reinterpret_cast<uintptr_t>(m->sample_end[s]);
    auto loop = reinterpret_cast<uintptr_t>(m->sample_loop_start[s]);
    if (start == 0 || end <= start || end - start > MAX_SAMPLE_BYTES) {
        return;
    }
    ch.data = reinterpret_cast<const int8_t*>(m->sample_start[s]);
    ch.length = static_cast<uint32_t>(end - start);
    // A loop start outside the sample is treated as no loop (loop_start = length), so playback
    // stops at the end.
    ch.loop_start = (loop >= start && loop < end) ? static_cast<uint32_t>(loop - start) : ch.length;
    if (offset >= ch.length) {
        return;
    }
    ch.position = offset;
    ch.fraction = 0;
    ch.active = true;
}

void volume_slide(Channel& ch)
{
    int up = ch.parameter >> 4;
    int down = ch.parameter & 15;
    // The high nibble wins: 0x52 adds 5 to the volume and ignores the 2.
    ch.volume = clamp_volume(up != 0 ? ch.volume + up : ch.volume - down);
}

void tone_portamento(Channel& ch)
{
    if (ch.porta_target == 0) {
        return;
    }
    // Moves period toward the target by porta_speed each tick and stops on the target without
    // overshooting it.
    if (ch.period < ch.porta_target) {
        ch.period = ch.period + ch.porta_speed > ch.porta_target ? ch.porta_target : ch.period + ch.porta_speed;
    } else if (ch.period > ch.porta_target) {
        ch.period = ch.period - ch.porta_speed < ch.porta_target ? ch.porta_target : ch.period - ch.porta_speed;
    }
    set_step(ch, ch.period);
}

void vibrato(Channel& ch)
{
    // At depth 15 and the table's peak 255 the offset is 255 * 15 >> 7 = 29 period units.
    int delta = (VIBRATO_SINE[ch.vibrato_position & 31] * ch.vibrato_depth) >> 7;
    if ((ch.vibrato_position & 32) != 0) {
        delta = -delta;
    }
    set_step(ch, ch.period + delta);
    ch.vibrato_position = (ch.vibrato_position + ch.vibrato_speed) & 63;
}

const uint8_t* current_row()
{
    const ModModule* m = kit->module;
    if (kit->order < 0 || kit->order >= MOD_ORDER_COUNT || kit->row < 0 || kit->row >= MOD_ROWS_PER_PATTERN) {
        return nullptr;
    }
    // The pattern's bytes are rows of channel_count cells; row 10 of a 4-channel module starts 10
    // * 4 * MOD_CELL_BYTES bytes in.
    int pattern = m->orders[kit->order];
    if (pattern >= MOD_ORDER_COUNT || m->patterns[pattern] == nullptr) {
        return nullptr;
    }
    return m->patterns[pattern] + static_cast<size_t>(kit->row) * kit->channel_count * MOD_CELL_BYTES;
}

void read_row()
{
    const uint8_t* row = current_row();
    const ModModule* m = kit->module;
    for (int c = 0; c < kit->channel_count; ++c) {
        Channel& ch = kit->channels[c];
        uint8_t note = 0;
        uint8_t sample = 0;
        uint8_t parameter = 0;
        uint8_t effect = 0;
        if (row != nullptr) {
            const uint8_t* cell = row + c * MOD_CELL_BYTES;
            // Note 0 means no note, and a note number beyond the table is also read as none; a
            // sample number outside the slots is read as no sample.
            note = cell[0] <= MOD_PERIOD_COUNT ? cell[0] : 0;
            sample = cell[1] < MOD_SAMPLE_SLOTS ? cell[1] : 0;
            parameter = cell[2];
            effect = cell[3] & 0x0F;
        }
        // The previous row's arpeggio or vibrato leaves the channel at its own period.
        if ((ch.effect == 0 && ch.parameter != 0) || ch.effect == 4 || ch.effect == 6) {
            set_step(ch, ch.period);
        }
        ch.effect = effect;
        ch.parameter = parameter;
        ch.cut_tick = -1;
        if (sample != 0) {
            ch.sample = sample;
            ch.volume = clamp_volume(m->sample_volume[sample]);
        }
        if (note != 0) {
            int32_t period = MOD_PERIOD_TABLE[note - 1];
            // Tone portamento only sets the target; the playing sample goes on, and it slides
            // toward the note on later ticks.
            if (effect == 3 || effect == 5) {
                ch.porta_target = period;
            } else {
                ch.note = note;
                ch.period = period;
                ch.porta_target = 0;
                ch.vibrato_position = 0;
                set_step(ch, period);
                // With effect 9 the parameter counts 256-byte steps: 0x10 starts 4096 bytes into
                // the sample.
                trigger(ch, effect == 9 ? static_cast<uint32_t>(parameter) * 256 : 0);
            }
        }
        switch (effect) {
        case 0x3:
            if (parameter != 0) {
                ch.porta_speed = parameter;
            }
            break;
        case 0x4:
            if ((parameter >> 4) != 0) {
                ch.vibrato_speed = parameter >> 4;
            }
            if ((parameter & 15) != 0) {
                ch.vibrato_depth = parameter & 15;
            }
            break;
        case 0xB:
            kit->jump_pending = true;
            kit->jump_order = parameter;
            // If a D on an earlier channel of this row already chose a row, B keeps it; otherwise
            // the jump lands on row 0.
            if (kit->jump_row < 0) {
                kit->jump_row = 0;
            }
            break;
        case 0xC: ch.volume = clamp_volume(parameter); break;
        case 0xD: {
            // The parameter is read as two decimal digits: 0x32 gives row 32. A row past the
            // pattern's end gives row 0. A B on an earlier channel keeps its order.
            int target = (parameter >> 4) * 10 + (parameter & 15);
            if (!kit->jump_pending) {
                kit->jump_order = kit->order + 1;
            }
            kit->jump_pending = true;
            kit->jump_row = target < MOD_ROWS_PER_PATTERN ? target : 0;
            break;
        }
        case 0xE: {
            int x = parameter & 15;
            switch (parameter >> 4) {
            case 0x1:
                ch.period = clamp_period(ch.period - x);
                set_step(ch, ch.period);
                break;
            case 0x2:
                ch.period = clamp_period(ch.period + x);
                set_step(ch, ch.period);
                break;
            case 0xA: ch.volume = clamp_volume(ch.volume + x); break;
            case 0xB: ch.volume = clamp_volume(ch.volume - x); break;
            case 0xC:
                if (x == 0) {
                    ch.volume = 0;
                } else {
                    ch.cut_tick = x;
                }
                break;
            default: break;
            }
            break;
        }
        case 0xF:
            // A parameter of 1..31 sets ticks per row and 32 and above sets the tempo; 0 changes
            // nothing.
            if (parameter != 0 && parameter < 32) {
                kit->speed = parameter;
            } else if (parameter >= 32) {
                kit->bpm = parameter;
            }
            break;
        default: break;
        }
    }
}

void tick_effects()
{
    for (int c = 0; c < kit->channel_count; ++c) {
        Channel& ch = kit->channels[c];
        switch (ch.effect) {
        case 0x0:
            if (ch.parameter != 0 && ch.note > 0) {
                // The three phases add 0, the high nibble and the low nibble to the note's table
                // index. With parameter 0x37 and note 13, ticks use index 12, 15, 19 in turn,
                // capped at the table's last entry.
                int phase = kit->tick % 3;
                int add = phase == 0 ? 0 : (phase == 1 ? ch.parameter >> 4 : ch.parameter & 15);
                int index = ch.note - 1 + add;
                if (index >= MOD_PERIOD_COUNT) {
                    index = MOD_PERIOD_COUNT - 1;
                }
                set_step(ch, MOD_PERIOD_TABLE[index]);
            }
            break;
        case 0x1:
            ch.period = clamp_period(ch.period - ch.parameter);
            set_step(ch, ch.period);
            break;
        case 0x2:
            ch.period = clamp_period(ch.period + ch.parameter);
            set_step(ch, ch.period);
            break;
        case 0x3: tone_portamento(ch); break;
        case 0x4: vibrato(ch); break;
        case 0x5:
            tone_portamento(ch);
            volume_slide(ch);
            break;
        case 0x6:
            vibrato(ch);
            volume_slide(ch);
            break;
        case 0xA: volume_slide(ch); break;
        case 0xE:
            if (ch.cut_tick == kit->tick) {
                ch.volume = 0;
            }
            break;
        default: break;
        }
    }
}

void next_row()
{
    if (kit->jump_pending) {
        // Resetting jump_row to -1 marks the next row as having no break yet.
        kit->order = kit->jump_order;
        kit->row = kit->jump_row < 0 ? 0 : kit->jump_row;
        kit->jump_pending = false;
        kit->jump_row = -1;
    } else if (++kit->row >= MOD_ROWS_PER_PATTERN) {
        kit->row = 0;
        ++kit->order;
    }
    // An order past the song's end, such as a B pointing beyond it, wraps to order 0, so the song
    // loops.
    if (kit->order < 0 || kit->order >= kit->song_length) {
        kit->order = 0;
    }
}

void process_tick()
{
    if (kit->tick == 0) {
        read_row();
    } else {
        tick_effects();
    }
    if (++kit->tick >= kit->speed) {
        kit->tick = 0;
        next_row();
    }
    // Ticks last rate * 5 / (2 * bpm) samples. At 22050 Hz and 125 BPM that is 110250 / 250 = 441,
    // 50 ticks a second. At 11025 Hz the remainder makes ticks of 220 and 221 samples alternate.
    uint32_t numerator = kit->rate * 5 + kit->tick_remainder;
    uint32_t denominator = 2u * static_cast<uint32_t>(kit->bpm);
    kit->tick_samples_left = numerator / denominator;
    kit->tick_remainder = numerator % denominator;
    if (kit->tick_samples_left == 0) {
        kit->tick_samples_left = 1;
    }
}

int32_t channel_sample(Channel& ch)
{
    int32_t a = ch.data[ch.position];
    int32_t b;
    // The neighbour used for interpolation is the next byte, the loop start at the sample's end,
    // or silence when the sample does not loop.
    if (ch.position + 1 < ch.length) {
        b = ch.data[ch.position + 1];
    } else if (ch.loop_start < ch.length) {
        b = ch.data[ch.loop_start];
    } else {
        b = 0;
    }
    int32_t value = a + (((b - a) * static_cast<int32_t>(ch.fraction)) >> 16);
    uint32_t fraction = ch.fraction + (ch.step & 0xFFFF);
    ch.position += (ch.step >> 16) + (fraction >> 16);
    ch.fraction = fraction & 0xFFFF;
    if (ch.position >= ch.length) {
        if (ch.loop_start < ch.length) {
            // The modulo keeps a step larger than the loop inside it; past the end of a sample
            // with no loop the channel goes silent.
            ch.position = ch.loop_start + (ch.position - ch.length) % (ch.length - ch.loop_start);
        } else {
            ch.active = false;
        }
    }
    return value * ch.volume;
}

// Sums the channels and scales the sum so that every channel at its loudest together reaches
// full scale at music volume 255: the ring never clips, whatever the module plays.
void render(uint8_t* out, uint32_t count)
{
    // A channel's sample times its volume is at most 128 * 64 in size. With 4 channels at volume
    // 255 the sum maps to 128 ± 127, so the value stays within 1..254.
    int32_t divisor = 256 * 64 * kit->channel_count;
    int32_t volume = master_volume.load(std::memory_order_relaxed);
    for (uint32_t i = 0; i < count; ++i) {
        if (kit->tick_samples_left == 0) {
            process_tick();
        }
        --kit->tick_samples_left;
        int32_t sum = 0;
        for (int c = 0; c < kit->channel_count; ++c) {
            Channel& ch = kit->channels[c];
            if (ch.active) {
                sum += channel_sample(ch);
            }
        }
        int32_t value = 128 + sum * volume / divisor;
        out[i] = static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    }
}

// Fills the ring from the write position up to (not including) the reader's offset.
void fill_ring_to(uint32_t play_offset)
{
    // The ring size is a power of two, so the mask wraps the distance. With the writer at 100 and
    // the reader at 40 in a ring of N bytes, N - 60 bytes are written: first up to the end, then
    // 40 from offset 0.
    uint32_t writable = (play_offset - kit->write_position) & (MOD_PLAYER_RING_BYTES - 1);
    while (writable > 0) {
        uint32_t run = MOD_PLAYER_RING_BYTES - kit->write_position;
        if (run > writable) {
            run = writable;
        }
        render(kit->ring + kit->write_position, run);
        kit->write_position = (kit->write_position + run) & (MOD_PLAYER_RING_BYTES - 1);
        writable -= run;
    }
}

bool module_usable(const ModModule* m)
{
    return m != nullptr && (m->channel_count == 4 || m->channel_count == 6 || m->channel_count == 8) &&
           m->song_length >= 1 && m->song_length <= MOD_ORDER_COUNT;
}

}   // namespace

uint32_t mod_player_set_work_area(void* area)
{
    // The gate keeps a refill from rendering while the state is being moved; playing is cleared,
    // so a new mod_player_start is needed afterwards.
    disable_interrupts();
    playing.store(false);
    kit = nullptr;
    work_area = area;
    if (area != nullptr) {
        void* p = area;
        size_t space = MOD_PLAYER_WORK_AREA_BYTES;
        // kit stays null when the state cannot be aligned in the area, and then start fails; the
        // size is returned either way.
        if (std::align(alignof(KitState), sizeof(KitState), p, space) != nullptr) {
            kit = new (p) KitState{};
        }
    }
    enable_interrupts();
    return MOD_PLAYER_WORK_AREA_BYTES;
}

uint32_t mod_player_ring_size() { return MOD_PLAYER_RING_BYTES; }

int mod_player_start(const ModModule* module, int bits, uint32_t rate, uint8_t** ring_address)
{
    disable_interrupts();
    playing.store(false);
    int result = -1;
    // Only 8-bit output between 1000 and 100000 Hz and a module that passes module_usable start;
    // otherwise -1 is returned and the player stays stopped.
    if (kit != nullptr && bits == 8 && rate >= 1000 && rate <= 100000 && module_usable(module)) {
        std::memset(static_cast<void*>(kit), 0, sizeof(KitState));
        kit->module = module;
        kit->channel_count = module->channel_count;
        kit->song_length = module->song_length;
        kit->speed = 6;
        kit->bpm = 125;
        kit->rate = rate;
        kit->step_constant = (PAULA_HALF_CLOCK << 16) / rate;
        kit->jump_row = -1;
        for (Channel& ch : kit->channels) {
            ch.period = 428;
            ch.output_period = 428;
            ch.cut_tick = -1;
        }
        // The reader starts at offset 0: the whole ring is music before it plays.
        render(kit->ring, MOD_PLAYER_RING_BYTES);
        // With the writer back at 0 and the reader at 0, fill_ring_to sees no room, so nothing is
        // rendered until the reader moves.
        kit->write_position = 0;
        if (ring_address != nullptr) {
            *ring_address = kit->ring;
        }
        playing.store(true);
        result = 0;
    }
    enable_interrupts();
    return result;
}

void mod_player_refill(uint32_t play_offset)
{
    if (!playing.load() || kit == nullptr) {
        return;
    }
    // The offset is masked into the ring, so a caller's running count of bytes played works as
    // well as an offset within it.
    fill_ring_to(play_offset & (MOD_PLAYER_RING_BYTES - 1));
}

void mod_player_stop()
{
    disable_interrupts();
    playing.store(false);
    enable_interrupts();
}

void mod_player_set_volume(uint8_t volume) { master_volume.store(volume); }

bool mod_player_is_playing() { return playing.load(); }

// Both values are 0 while no work area is set.
void mod_player_position(int* order, int* row)
{
    *order = kit != nullptr ? kit->order : 0;
    *row = kit != nullptr ? kit->row : 0;
}
