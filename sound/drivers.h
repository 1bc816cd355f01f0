// Loading the outside sound drivers, conventional memory, the program heap, and the
// drivers' interrupt 0x66 functions.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- conventional memory ----------------------------------------------------------------------
constexpr int CONVENTIONAL_BLOCK_LIMIT = 256;

struct ConventionalBlockTable {
    uint32_t linear[CONVENTIONAL_BLOCK_LIMIT];
    uint16_t selector[CONVENTIONAL_BLOCK_LIMIT];
    int32_t count;
};
extern ConventionalBlockTable conventional_block_table;

uint32_t alloc_conventional_block(uint32_t bytes);
void free_conventional_block(uint32_t linear);
uint32_t load_file_to_dos_memory(const char* file_name, uint32_t* length);
uint32_t request_dos_memory(uint32_t bytes, uint16_t* selector);
void release_dos_memory(uint16_t selector);
uint32_t linear_to_real_far(uint32_t linear);

// ---- the program heap -------------------------------------------------------------------------
// A request of 0 bytes gives a valid (empty) block.
void* heap_alloc(size_t bytes);
void heap_free(void* block);
// Tests: a budget of heap bytes still available for requests (SIZE_MAX: none).
void set_heap_budget_for_tests(size_t bytes);

int is_windows_enhanced();

// ---- driver loading ---------------------------------------------------------------------------
struct DigitalDriverState {
    int32_t loaded;
    int32_t initialised;
    int32_t adopted;
    uint32_t image;
};
struct MidpakState {
    int32_t loaded;
    int32_t initialised;
    int32_t adopted;
    uint32_t com_image;
    uint32_t adv_image;
    uint32_t ad_image;
};
struct VectorServiceState {
    uint32_t image;
    uint16_t saved_segment;
    uint16_t saved_offset;
    int32_t vector_saved;   // the real-mode 0x66 vector was saved (it may have been 0000:0000)
};
extern DigitalDriverState digital_driver;
extern MidpakState midpak;
extern VectorServiceState vector_service;

int load_digital_driver(const char* file_name);
int init_digital_driver();
int deinit_digital_driver();
int unload_digital_driver();
int load_midpak(const char* com_name, const char* adv_name, const char* ad_name);
int init_midpak();
int deinit_midpak();
int unload_midpak();
int load_vector_service();
void unload_vector_service();

// ---- the drivers' functions (interrupt 0x66) --------------------------------------------------
void driver_play(uint32_t request);
int16_t driver_get_version();
uint16_t driver_get_capabilities();
void driver_stop();
void driver_post_block(uint32_t request);
int driver_set_stereo(int stereo);
uint32_t driver_pending_flag_address();
uint32_t driver_semaphore_address();
void driver_set_backfill(int on);
uint16_t driver_get_dma_count();
int driver_check_dma_buffer(uint32_t linear, uint32_t bytes);
void driver_set_flat_addressing(int on);
int is_sound_driver_resident();
int is_midpak_resident();

void midpak_play_sequence(int sequence);
int midpak_register_song(uint32_t linear, uint32_t length);
void midpak_stop();
int midpak_sequence_status();
void midpak_set_volume(int volume, int unused);

int init_driver_image(uint32_t image);
int deinit_driver_image(uint32_t image);
int init_midpak_image(uint32_t com_image, uint32_t adv_image, uint32_t ad_image);
int deinit_midpak_image(uint32_t com_image);
int install_vector_service(uint32_t image);
void restore_int66_vector();

// Resets the state above (tests).
void reset_sound_driver_state();
