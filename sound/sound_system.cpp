// Sound configuration (DRIVERS.CFG), start-up and shut-down, and the effect clips.
#include "sound/sound_system.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/fatal_error.h"
#include "platform/dosfile.h"
#include "platform/id_table.h"
#include "platform/little_endian.h"
#include "sound/drivers.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "sound/slots.h"
#include "sound/timer_hook.h"

namespace {

// The start-up name of every slot, by the slot's id. The two explosion and the two missile
// slots load their own copies of one clip, so that two can sound at once.
struct SlotFile {
    int id;
    const char* name;
};
// Pairs each slot id with its start-up name. slot_names_of copies the names by position and
// ignores the ids.
constexpr SlotFile SLOT_FILES[] = {
    {SFX_MOD_STREAM, "1024_bytes"},
    {SFX_VOICE_CLIP, "128000_bytes"},
    {SFX_RADIO_CLIP, "64000_bytes"},
    {SFX_EXPLOSION_1, "explode.raw"},
    {SFX_EXPLOSION_2, "explode.raw"},
    {SFX_MISSILE_1, "missle.raw"},
    {SFX_MISSILE_2, "missle.raw"},
    {SFX_AFTERBURNER, "aftrbrnr.raw"},
    {SFX_BOMB_RELEASE, "bombaway.raw"},
    {SFX_CRASH, "crash.raw"},
    {SFX_ENGINE, "eng.raw"},
    {SFX_ENEMY_LAUNCH, "enmylnch.raw"},
    {SFX_ENEMY_LOCK, "enmylock.raw"},
    {SFX_FLAPS, "flaps.raw"},
    {SFX_FLYBY, "flyby.raw"},
    {SFX_GEAR, "gear.raw"},
    {SFX_LOCK_TONE, "lock.raw"},
    {SFX_GUN, "m61a1.raw"},
    {SFX_HIT, "splat.raw"},
    {SFX_STALL, "stall.raw"},
    {SFX_TOUCHDOWN, "touchdwn.raw"},
    {SFX_TRACKING_TONE, "tracking.raw"},
    {SFX_WARNING, "warning.raw"},
    {SFX_SELECT, "select.raw"},
    {SFX_BRAKE, "brake.raw"},
};
// The build stops unless entries_in_id_order accepts the table for SOUND_SLOT_COUNT entries.
// Copying by position in slot_names_of relies on this.
static_assert(entries_in_id_order(SLOT_FILES, SOUND_SLOT_COUNT));

// The names alone, in slot order, as init_sound_system takes them.
struct SlotNames {
    const char* names[SOUND_SLOT_COUNT];
};
// Being constexpr, the name table is built at compile time from SLOT_FILES.
constexpr SlotNames slot_names_of(const SlotFile (&files)[SOUND_SLOT_COUNT])
{
    SlotNames table{};
    for (int slot = 0; slot < SOUND_SLOT_COUNT; ++slot) {
        table.names[slot] = files[slot].name;
    }
    return table;
}
constexpr SlotNames SLOT_NAMES = slot_names_of(SLOT_FILES);

}   // namespace

// A reference to the constexpr array, so no separate table exists at run time.
const char* const (&sound_slot_file_names)[SOUND_SLOT_COUNT] = SLOT_NAMES.names;

SoundSlot sound_slots[MAX_SOUND_SLOTS];
int32_t sound_slot_count;
const char* const* sound_slot_names;
int32_t sound_type;
int32_t sound_initialised;
int32_t digital_output_mode;
// The three volumes start at 255. The other globals start at zero, so sound_type is neither known
// type until init_sound_system runs.
uint16_t master_sfx_volume = 255;
uint16_t xmi_music_volume = 255;
uint8_t mod_music_volume = 255;

namespace {

const char OUT_OF_MEMORY_MESSAGE[] = "Sound FX - Insufficient Memory!\nUse the Boot Disk Utility; or \nAs a last "
                                     "resort, select \"NO SOUND CARD\" from SETUP";

struct EmptyBuffer {
    const char* name;
    uint32_t bytes;
};
// For these names load_sound_slots allocates a buffer of the given size instead of opening a file,
// and the slot's length and capacity are both set to that full size.
const EmptyBuffer EMPTY_BUFFERS[] = {{"128000_bytes", 128000}, {"1024_bytes", 1024}, {"64000_bytes", 64000}};

bool read_int32(std::FILE* file, int32_t* value)
{
    uint8_t b[4];
    // load_le_s32 gives the little-endian value whatever the host byte order.
    if (std::fread(b, 1, 4, file) != 4) {
        return false;
    }
    *value = load_le_s32(b, 0);
    return true;
}

// Seeks back to byte 0 after measuring, so reads that follow start at the beginning of the file.
// Returns -1 on any seek or tell failure.
long file_length(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0) {
        return -1;
    }
    long length = std::ftell(file);
    if (length < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        return -1;
    }
    return length;
}

// Falls back to EIO when errno was not set, so the fatal exit never receives 0.
int error_number() { return errno != 0 ? errno : EIO; }

// Frees the first count slots, capped at MAX_SOUND_SLOTS. Pointers are nulled and sizes zeroed,
// while base_volume is left unchanged.
void free_slot_buffers(int count)
{
    for (int slot = 0; slot < count && slot < MAX_SOUND_SLOTS; ++slot) {
        heap_free(sound_slots[slot].buffer);
        sound_slots[slot].buffer = nullptr;
        sound_slots[slot].length = 0;
        sound_slots[slot].capacity = 0;
    }
}

// Undoes the start-up (the music and clips are stopped first): the mixer and timer hook, the output mode,
// the MIDI driver, the BIOS timer, the digital driver and the vector service.
void undo_start_up()
{
    // The mixer and its timer are stopped first, before the drivers they rely on are unloaded. The
    // vector service is unloaded last, for either sound type.
    if (sound_type == SOUND_TYPE_DIGITAL) {
        stop_mixer_with_timer();
    }
    digital_output_mode = OUTPUT_OFF;
    if (midpak.loaded) {
        midpak_stop();
        unload_midpak();
        xmi_music.midpak_loaded = 0;
    }
    if (sound_type == SOUND_TYPE_TIMER_ONLY) {
        remove_timer_only_handler();
    }
    if (sound_type == SOUND_TYPE_DIGITAL) {
        unload_digital_driver();
    }
    unload_vector_service();
}

// A clip file error during the start-up: the start-up is undone before the fatal exit (the
// shut-down of the fatal exit does nothing yet).
[[noreturn]] void clip_file_error(int slots_loaded, std::FILE* file, const char* name, int error)
{
    // slots_loaded counts the buffers to free. The caller passes slot+1 once the failing slot's
    // own buffer exists.
    if (file != nullptr) {
        std::fclose(file);
    }
    free_slot_buffers(slots_loaded);
    undo_start_up();
    fatal_file_error(name, error);
}

}   // namespace

int init_sound_system(const char* const* slot_names, int slot_count)
{
    // For example, a count of 40 becomes 30 and -1 becomes 0.
    sound_slot_count = slot_count < 0 ? 0 : (slot_count > MAX_SOUND_SLOTS ? MAX_SOUND_SLOTS : slot_count);
    sound_slot_names = slot_names;
    sound_initialised = 0;

    std::FILE* file = dos_open("DRIVERS.CFG", DOS_READ);
    if (file == nullptr) {
        return 0;
    }
    int32_t type = 0;
    int32_t second = 0;
    // DRIVERS.CFG must be exactly 8 bytes: two little-endian int32 values, both non-zero. The
    // first is the sound type; the second is only checked for zero. On failure, sound_type is left
    // as it was and sound_initialised stays 0.
    bool ok =
        file_length(file) == 8 && read_int32(file, &type) && read_int32(file, &second) && type != 0 && second != 0;
    std::fclose(file);
    if (!ok) {
        return 0;
    }

    // Any type other than digital runs the game clock alone; one that is neither known type
    // is said, since the game is then silent.
    if (type != SOUND_TYPE_DIGITAL && type != SOUND_TYPE_TIMER_ONLY) {
        std::fprintf(stderr, "DRIVERS.CFG: sound type %ld is unknown; the game runs without sound\n",
                     static_cast<long>(type));
    }
    // For example, type 3 prints the message above and then runs as timer-only.
    sound_type = type == SOUND_TYPE_DIGITAL ? SOUND_TYPE_DIGITAL : SOUND_TYPE_TIMER_ONLY;
    xmi_music.midpak_loaded = 0;
    xmi_music.song_registered = 0;
    xmi_music.song_playing = 0;
    digital_output_mode = OUTPUT_OFF;

    if (sound_type == SOUND_TYPE_DIGITAL) {
        // A resident driver only needs flat addressing switched on. Otherwise SOUNDRV.COM is
        // loaded and initialised; if either step fails the system drops to timer-only, unloading
        // the driver first when only the initialisation failed.
        if (is_sound_driver_resident()) {
            driver_set_flat_addressing(1);
        } else if (!load_digital_driver("SOUNDRV.COM")) {
            sound_type = SOUND_TYPE_TIMER_ONLY;
        } else if (!init_digital_driver()) {
            unload_digital_driver();
            sound_type = SOUND_TYPE_TIMER_ONLY;
        }
    }
    // Only timer-only gets this handler. The digital path advances time through
    // start_mixer_with_timer.
    if (sound_type == SOUND_TYPE_TIMER_ONLY) {
        install_timer_only_handler();
    }
    if (sound_type == SOUND_TYPE_DIGITAL) {
        // Tries stereo and falls back to mono, as set_digital_output_mode does.
        if (driver_set_stereo(1)) {
            digital_output_mode = OUTPUT_STEREO;
            set_mixer_channels(2);
        } else {
            driver_set_stereo(0);
            digital_output_mode = OUTPUT_MONO;
            set_mixer_channels(1);
        }
        start_mixer_with_timer(1);
        // The return value is not checked. Clip failures end the program inside load_sound_slots
        // after undoing the start-up.
        load_sound_slots(slot_names);
        set_master_sfx_volume(255);
    }
    sound_initialised = 1;
    return 1;
}

int load_sound_slots(const char* const* slot_names)
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return 0;
    }
    for (int slot = 0; slot < sound_slot_count; ++slot) {
        // A null entry is treated as an empty name.
        const char* name = slot_names[slot] != nullptr ? slot_names[slot] : "";
        SoundSlot& s = sound_slots[slot];
        uint32_t empty_bytes = 0;
        // The loop does not break, so if a name were listed twice the last size would win.
        for (const EmptyBuffer& e : EMPTY_BUFFERS) {
            if (std::strcmp(name, e.name) == 0) {
                empty_bytes = e.bytes;
            }
        }
        if (empty_bytes != 0) {
            s.buffer = static_cast<uint8_t*>(heap_alloc(empty_bytes));
            if (s.buffer == nullptr) {
                // slot is the number of buffers already allocated (slots 0..slot-1), so the failed
                // allocation itself is not freed.
                abort_sound_out_of_memory(slot, OUT_OF_MEMORY_MESSAGE);
            }
            s.length = s.capacity = empty_bytes;
            continue;
        }
        // errno is cleared so that error_number reports this call's error, or EIO.
        errno = 0;
        std::FILE* file = dos_open(name, DOS_READ);
        if (file == nullptr) {
            clip_file_error(slot, nullptr, name, error_number());
        }
        long length = file_length(file);
        if (length < 0 || static_cast<unsigned long>(length) > UINT32_MAX) {
            clip_file_error(slot, file, name, error_number());
        }
        s.buffer = static_cast<uint8_t*>(heap_alloc(static_cast<size_t>(length)));
        if (s.buffer == nullptr) {
            std::fclose(file);
            abort_sound_out_of_memory(slot, OUT_OF_MEMORY_MESSAGE);
        }
        s.length = s.capacity = static_cast<uint32_t>(length);
        errno = 0;
        if (std::fread(s.buffer, 1, static_cast<size_t>(length), file) != static_cast<size_t>(length)) {
            // slot+1 because this slot's buffer is already allocated and must be freed too.
            clip_file_error(slot + 1, file, name, error_number());
        }
        std::fclose(file);
    }
    return 1;
}

void free_sound_slots()
{
    if (sound_type != SOUND_TYPE_DIGITAL) {
        return;
    }
    free_slot_buffers(sound_slot_count);
}

// Reads into the slot's existing buffer and never reallocates. A longer file is cut to capacity:
// with capacity 1024 and a 3000-byte file, 1024 bytes are read and length becomes 1024. An empty
// file gives length 0 with no read. Failures go straight to the fatal exit without undo_start_up.
void reload_sound_slot(const char* file_name, int slot)
{
    if (sound_type != SOUND_TYPE_DIGITAL || slot < 0 || slot >= MAX_SOUND_SLOTS) {
        return;
    }
    // The voice is stopped before its buffer is overwritten.
    stop_sound_slot(slot);
    SoundSlot& s = sound_slots[slot];
    errno = 0;
    std::FILE* file = dos_open(file_name, DOS_READ);
    if (file == nullptr) {
        fatal_file_error(file_name, error_number());
    }
    long length = file_length(file);
    if (length < 0) {
        int error = error_number();
        std::fclose(file);
        fatal_file_error(file_name, error);
    }
    uint32_t bytes = static_cast<unsigned long>(length) > s.capacity ? s.capacity : static_cast<uint32_t>(length);
    errno = 0;
    if (bytes > 0 && (s.buffer == nullptr || std::fread(s.buffer, 1, bytes, file) != bytes)) {
        int error = error_number();
        std::fclose(file);
        fatal_file_error(file_name, error);
    }
    std::fclose(file);
    s.length = bytes;
}

void shutdown_sound_system()
{
    if (!sound_initialised) {
        return;
    }
    // Music and voices are stopped before the buffers are freed and the drivers unloaded.
    stop_xmi_music();
    stop_mod_music();
    stop_all_slots();
    free_sound_slots();
    undo_start_up();
}

void abort_sound_out_of_memory(int slots_loaded, const char* message)
{
    // Frees the first slots_loaded buffers and undoes the start-up before the fatal exit.
    free_slot_buffers(slots_loaded);
    undo_start_up();
    fatal_error(message);
}

void reset_sound_system_state()
{
    // Every slot's buffer is freed and the slot reset with base_volume 255. The state in
    // sound/music.h is not touched here; reset_music_state covers it.
    for (SoundSlot& s : sound_slots) {
        heap_free(s.buffer);
        s = SoundSlot{nullptr, 0, 0, 255};
    }
    sound_slot_count = 0;
    sound_slot_names = nullptr;
    sound_type = 0;
    sound_initialised = 0;
    digital_output_mode = OUTPUT_OFF;
    master_sfx_volume = 255;
    xmi_music_volume = 255;
    mod_music_volume = 255;
    std::memset(slot_play_log, 0, sizeof slot_play_log);
}
