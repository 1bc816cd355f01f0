// The game state saved around a replay. A replay draws the recorded world through the game's
// own globals (aircraft, weapons, camera, palette, world map, settings) and puts its panel
// picture on video page 2, so everything is saved before it starts and put back when it ends:
// the flight or menu that was interrupted carries on as it was. The state is kept in memory:
// the fields of the game-state layout in their fixed order (87,064 bytes, little-endian, each
// field at its place whatever its alignment), video page 2 and the page on show, and beside
// them the radio queue and the instructor, which a replay plays with too.
#pragma once

#include <cstdint>

constexpr int32_t GAME_STATE_BYTES = 87064;
constexpr int GAME_STATE_FIELD_COUNT = 731;
constexpr int SAVED_PAGE_BYTES = 320 * 240;

// One field of the layout: `count` elements of `element_size` bytes (1, 2 or 4), `stride`
// bytes apart in memory; `bytes` is its room in the layout, any room after the elements
// being zeros. A field without an address is a word that nothing keeps: zeros in the layout,
// skipped when the state is put back.
struct GameStateField {
    const char* name;
    void* address;
    uint32_t element_size;
    uint32_t count;
    uint32_t stride;
    uint32_t bytes;
};
// The 731 fields in their order: the order is the contract between saving and restoring.
extern const GameStateField GAME_STATE_FIELDS[GAME_STATE_FIELD_COUNT];

// The last saved state, and the two pages: page 2 (the cockpit picture in flight, the menu
// picture in a menu) and the page that was on show, each as an image of the whole page.
extern uint8_t saved_game_state[GAME_STATE_BYTES];
extern uint8_t saved_page_2[SAVED_PAGE_BYTES];
extern uint8_t saved_shown_page[SAVED_PAGE_BYTES];

// Stops every looping sound slot, saves page 2 and the page on show (which stays the active
// page) and every field, and the state kept beside them.
void save_game_state();
// Puts every field and the state beside them back. The pages are shown again by the caller.
void restore_game_state();
// Draws a saved page over the active page.
void show_saved_page(const uint8_t* page);

// The fields as the layout's bytes, and back (what save_game_state and restore_game_state do
// with the globals).
void write_game_state_fields(uint8_t* bytes);
void read_game_state_fields(const uint8_t* bytes);
