// The sound driver files: small stub images that carry the marks by which the platform's
// emulated drivers are found. Layout (image offsets; the image is a .COM program that starts
// at offset 0x100 of its segment):
//   0x000  a jump to the init entry       0x003  the 6-byte mark
//   0x009  a description
//   0x100  init entry (far return)       0x103  de-init entry (far return)
//   0x10A  "KERN" / "MIDI" resident tag  0x110  interrupt 0x66 handler (iret)
//   0x120  flag words of the digital driver
#include <cstring>
#include <string>

#include "tools/datagen/datagen.h"

namespace {

using datagen::Bytes;

constexpr size_t IMAGE_BYTES = 0x140;

Bytes stub_image(const char* mark, const char* tag, const char* description)
{
    Bytes image(IMAGE_BYTES, 0);
    image[0] = 0xE9;   // jmp near 0x100 (the init entry)
    image[1] = 0xFD;
    image[2] = 0x00;
    std::memcpy(image.data() + 3, mark, 6);
    std::string text = description;
    std::memcpy(image.data() + 9, text.data(), text.size() < 0xF0 ? text.size() : 0xF0);
    image[0x100] = 0xCB;   // retf
    image[0x101] = 0x90;
    image[0x102] = 0x90;
    image[0x103] = 0xCB;   // retf
    if (tag != nullptr) {
        std::memcpy(image.data() + 0x10A, tag, 4);
    }
    image[0x110] = 0xCF;   // iret
    return image;
}

Bytes data_image(const char* description, size_t bytes)
{
    Bytes image(bytes, 0);
    std::string text = description;
    std::memcpy(image.data(), text.data(), text.size() < bytes ? text.size() : bytes);
    for (size_t i = text.size(); i < bytes; ++i) {
        image[i] = static_cast<uint8_t>((i * 37 + 11) & 0xFF);
    }
    return image;
}

void write_sound_drivers(const std::string& dir)
{
    datagen::write_file(dir, "SOUNDRV.COM", stub_image("DIGPAK", "KERN", "QZ digital sound driver image\r\n$"));
    datagen::write_file(dir, "VECTOR.COM", stub_image("VECTOR", nullptr, "QZ vector service image\r\n$"));
    datagen::write_file(dir, "MIDPAK.COM", stub_image("MIDPAK", "MIDI", "QZ MIDI driver image\r\n$"));
    datagen::write_file(dir, "MIDPAK.ADV", data_image("QZ MIDI driver set-up data", 0x200));
    datagen::write_file(dir, "MIDPAK.AD", data_image("QZ MIDI instrument data", 0x400));
}

}   // namespace

DATAGEN_MODULE("sound_drivers", write_sound_drivers);
