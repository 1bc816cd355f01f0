// Damaged copies of a generated PCX picture, for the tests of what the game says about them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The picture with the second half of its pixel data gone but its header and palette whole:
// the data ends before the picture does.
inline std::vector<uint8_t> pcx_with_half_its_data(const std::vector<uint8_t>& pcx)
{
    constexpr size_t HEADER = 128, PALETTE = 769;
    const size_t data = pcx.size() - HEADER - PALETTE;
    std::vector<uint8_t> out(pcx.begin(), pcx.begin() + static_cast<long>(HEADER + data / 2));
    out.insert(out.end(), pcx.end() - static_cast<long>(PALETTE), pcx.end());
    return out;
}

// The picture with its first eight bytes changed: no longer a PCX picture.
inline std::vector<uint8_t> pcx_with_a_changed_head(std::vector<uint8_t> pcx)
{
    for (size_t i = 0; i < 8 && i < pcx.size(); ++i) {
        pcx[i] ^= 0x5A;
    }
    return pcx;
}
