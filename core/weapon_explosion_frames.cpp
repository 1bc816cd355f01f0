// EXPLOSION_FRAMES: twelve 34 × 29 sprites, bottom row first, colour 0 transparent. Frames 1-6
// are a fireball that swells and cools, drawn in the bright ramp 114-119 only; frames 7-12 are
// the scenery's smoke puffs. The pictures are computed once, the same on every run.
#include "core/weapon_explosion_frames.h"

#include <array>

#include "world/roofed_building.h"

namespace {

constexpr int FIREBALL_FRAMES = 6;

// A small integer hash for the ragged rim of the fireball.
constexpr uint32_t mix(uint32_t v)
{
    v ^= v >> 16;
    v *= 0x7FEB352Du;
    v ^= v >> 15;
    v *= 0x846CA68Bu;
    v ^= v >> 16;
    return v;
}

std::array<uint8_t, EXPLOSION_FRAME_COUNT * EXPLOSION_FRAME_BYTES> make_explosion_frames()
{
    std::array<uint8_t, EXPLOSION_FRAME_COUNT * EXPLOSION_FRAME_BYTES> frames{};
    // Radius of the ball (in 1/16 pixel) and how far it has cooled (0: white-hot core).
    constexpr int32_t RADIUS[FIREBALL_FRAMES] = {96, 136, 170, 196, 214, 226};
    constexpr int32_t COOLING[FIREBALL_FRAMES] = {0, 0, 1, 1, 2, 3};
    for (int f = 0; f < FIREBALL_FRAMES; ++f) {
        uint8_t* frame = frames.data() + f * EXPLOSION_FRAME_BYTES;
        for (int row = 0; row < EXPLOSION_FRAME_HEIGHT; ++row) {
            for (int col = 0; col < EXPLOSION_FRAME_WIDTH; ++col) {
                // Offsets from the sprite centre in 1/16 pixel.
                const int32_t dx = (2 * col - (EXPLOSION_FRAME_WIDTH - 1)) * 8;
                const int32_t dy = (2 * row - (EXPLOSION_FRAME_HEIGHT - 1)) * 8;
                const int32_t d2 = dx * dx + dy * dy;
                // Each 4 × 4 block of pixels pulls the rim in by up to a quarter.
                const uint32_t h = mix(static_cast<uint32_t>(f * 4096 + (row / 4) * 64 + col / 4));
                const int32_t r = RADIUS[f] - static_cast<int32_t>(h % (RADIUS[f] / 4 + 1));
                if (d2 >= r * r) {
                    continue;
                }
                // Heat band 0 (core) .. 5 (rim) from the distance to the centre.
                int32_t band = static_cast<int32_t>((static_cast<int64_t>(d2) * 36) / (static_cast<int64_t>(r) * r));
                band = band < 1 ? 0 : (band < 4 ? 1 : (band < 9 ? 2 : (band < 16 ? 3 : (band < 25 ? 4 : 5))));
                band += COOLING[f];
                if (band > 5) {
                    band = 5;
                }
                frame[row * EXPLOSION_FRAME_WIDTH + col] = static_cast<uint8_t>(119 - band);
            }
        }
    }
    for (int k = 0; k < SMOKE_PUFF_FRAME_COUNT; ++k) {
        const uint8_t* puff = smoke_puff_frame(k);
        for (int i = 0; i < EXPLOSION_FRAME_BYTES; ++i) {
            frames[(FIREBALL_FRAMES + k) * EXPLOSION_FRAME_BYTES + i] = puff[i];
        }
    }
    return frames;
}

}   // namespace

const uint8_t* explosion_frame(int32_t n)
{
    static const std::array<uint8_t, EXPLOSION_FRAME_COUNT* EXPLOSION_FRAME_BYTES> EXPLOSION_FRAMES =
        make_explosion_frames();
    if (n < 1) {
        n = 1;
    }
    if (n > EXPLOSION_FRAME_COUNT) {
        n = EXPLOSION_FRAME_COUNT;
    }
    return EXPLOSION_FRAMES.data() + (n - 1) * EXPLOSION_FRAME_BYTES;
}
