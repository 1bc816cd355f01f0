// Writes RGB pictures as PNG files (no compression library needed: the image data goes
// into stored deflate blocks).
#pragma once

#include <cstdint>

// rgb: width * height pixels of 3 bytes, top row first. False when the file cannot be
// written.
bool write_png_rgb(const char* path, const uint8_t* rgb, int width, int height);

// Checksums the format uses (exposed for the tests).
uint32_t png_crc32(const uint8_t* data, uint32_t length, uint32_t crc = 0);
uint32_t png_adler32(const uint8_t* data, uint32_t length, uint32_t adler = 1);
