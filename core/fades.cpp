#include "core/fades.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/config.h"
#include "core/fatal_error.h"
#include "core/file_faults.h"
#include "core/system.h"
#include "core/world_map.h"
#include "platform/dosfile.h"
#include "platform/kit.h"
#include "render/palette_effects.h"

uint8_t saved_dac_palette[768];
CombatMissionTitles combat_mission_titles;

void fade_in_palette(const uint8_t* palette768)
{
    set_retrace_wait(1);
    for (int level = 63; level >= 0; level -= 3) {
        std::memcpy(work_palette, palette768, PALETTE_BYTES);
        fade_palette_range(0, 255, 0, 0, 0, level);
        set_dac_range(0, 256, work_palette);
    }
    set_retrace_wait(wait_for_retrace);
}

void fade_out_screen()
{
    set_retrace_wait(1);
    get_dac_range(0, 256, saved_dac_palette);
    for (int level = 1; level <= 61; level += 3) {
        std::memcpy(work_palette, saved_dac_palette, PALETTE_BYTES);
        fade_palette_range(0, 255, 0, 0, 0, level);
        set_dac_range(0, 256, work_palette);
    }
    set_retrace_wait(wait_for_retrace);
}

void show_picture_with_fade(const char* pcx_file_name)
{
    merge_pcx_palette(pcx_file_name);
    set_dac_range(0, 256, black_palette);
    show_picture_file(pcx_file_name, 1);
    fade_in_palette(game_palette);
}

namespace {

constexpr int COMBAT_RECORD_BYTES = 45;   // 44 characters and a line feed
const char COMBAT_FILE_NAME[] = "combat.dat";

}   // namespace

void load_combat_mission_list()
{
    std::FILE* file = dos_open(COMBAT_FILE_NAME, DOS_READ);
    if (file == nullptr) {
        fatal_file_error(COMBAT_FILE_NAME, errno);
    }
    // Text mode: carriage returns are dropped and Ctrl-Z ends the file. Only the records
    // that the table can hold are kept.
    static char text[(COMBAT_TITLE_SLOTS + 1) * COMBAT_RECORD_BYTES];
    int length = 0;
    int c;
    errno = 0;
    while (length < static_cast<int>(sizeof text) && (c = std::fgetc(file)) != EOF && c != 0x1A) {
        if (c != '\r') {
            text[length++] = static_cast<char>(c);
        }
    }
    const int error = std::ferror(file) != 0 ? errno : 0;
    std::fclose(file);
    if (error != 0) {
        fatal_file_error(COMBAT_FILE_NAME, error);
    }

    std::memset(&combat_mission_titles, 0, sizeof combat_mission_titles);
    // Record 1: the count, read from the text before the first double-quote character.
    char scratch[COMBAT_RECORD_BYTES + 1];
    int first = length < COMBAT_RECORD_BYTES ? length : COMBAT_RECORD_BYTES;
    std::memcpy(scratch, text, static_cast<size_t>(first));
    scratch[first] = '\0';
    if (char* quote = std::strchr(scratch, '"')) {
        *quote = '\0';
    }
    // A list that is damaged (emptied, cut short, its count line not a number or beyond the
    // table) is refused by name: the pilots' scores are laid out by this count, and a wrong
    // one must never be taken for the game's own.
    char* end = scratch;
    long count = std::strtol(scratch, &end, 10);
    if (end == scratch) {
        fatal_file_fault(COMBAT_FILE_NAME, "not a combat mission list: its first line holds no mission count");
    }
    if (count > COMBAT_TITLE_SLOTS) {
        char fault[96];
        std::snprintf(fault, sizeof fault, "its mission count %ld is more than the %d the game holds", count,
                      COMBAT_TITLE_SLOTS);
        fatal_file_fault(COMBAT_FILE_NAME, fault);
    }
    // A title needs its record in the file.
    int records_present = length > COMBAT_RECORD_BYTES
                              ? (length - COMBAT_RECORD_BYTES + COMBAT_RECORD_BYTES - 1) / COMBAT_RECORD_BYTES
                              : 0;
    if (count > records_present) {
        const std::string fault =
            "it lists " + counted(count, "mission") + " but the titles of only " + std::to_string(records_present);
        fatal_file_fault(COMBAT_FILE_NAME, fault.c_str());
    }
    if (count < 0) {
        count = 0;
    }
    combat_mission_titles.count = static_cast<int32_t>(count);
    for (int k = 0; k < count; ++k) {
        int record_end = (k + 2) * COMBAT_RECORD_BYTES;
        int end = record_end < length ? record_end : length;
        int i = (k + 1) * COMBAT_RECORD_BYTES;
        // The first token delimited by double quotes: skip the quotes before it, then take
        // the text up to the next quote (or the end of the line), at most 43 characters.
        while (i < end && text[i] == '"') {
            ++i;
        }
        int n = 0;
        while (i < end && text[i] != '"' && text[i] != '\n' && n < COMBAT_TITLE_BYTES - 1) {
            combat_mission_titles.titles[k][n++] = text[i++];
        }
    }
}
