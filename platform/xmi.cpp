/*
 * Checks an XMI song's structure before it is used: an optional FORM XDIR with a nonzero sequence
 * count, then CAT XMID holding a FORM XMID whose subchunks are walked until EVNT, whose events are
 * then parsed. read_chunk keeps every chunk inside its parent. read_number and data_bytes advance
 * a position shared through the event walk and refuse to step past the chunk end. Only the first
 * FORM XMID and its first EVNT chunk decide the answer.
 */
#include "platform/xmi.h"

#include <cstring>

#include "platform/big_endian.h"
#include "platform/little_endian.h"

namespace {

struct Chunk {
    uint32_t start;   // first byte of the data
    uint32_t length;
    uint32_t next;   // first byte after the data and its pad byte
};

// Reads the chunk header at pos inside [pos, end); false when it does not fit.
bool read_chunk(const uint8_t* data, uint32_t pos, uint32_t end, const char* id, Chunk* chunk)
{
    // pos > end guards the unsigned subtraction; with pos 10 and end 16 only 6 bytes remain, too
    // few for the 8-byte header.
    if (pos > end || end - pos < 8 || std::memcmp(data + pos, id, 4) != 0) {
        return false;
    }
    uint32_t length = load_be_u32(data, pos + 4);
    // The length is compared with the room after the header instead of being added to pos, so a
    // huge length cannot wrap around.
    if (length > end - pos - 8) {
        return false;
    }
    chunk->start = pos + 8;
    chunk->length = length;
    chunk->next = chunk->start + length;
    // The pad byte is taken only when it lies inside the parent, so a last odd-length chunk
    // without its pad still ends exactly at end.
    if ((length & 1) != 0 && chunk->next < end) {
        ++chunk->next;
    }
    return true;
}

// A variable-length number of at most 4 bytes inside [pos, end).
bool read_number(const uint8_t* data, uint32_t& pos, uint32_t end, uint32_t* value)
{
    // Seven bits a byte, most significant first, a set top bit meaning another byte follows: 0x81
    // 0x00 gives 128. A number that would need a fifth byte is refused.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= end) {
            return false;
        }
        uint8_t b = data[pos++];
        v = (v << 7) | (b & 0x7F);
        if ((b & 0x80) == 0) {
            *value = v;
            return true;
        }
    }
    return false;
}

bool data_bytes(const uint8_t* data, uint32_t& pos, uint32_t end, int count)
{
    for (int i = 0; i < count; ++i) {
        // A byte of 0x80 or more where data is expected is a status byte, so the event is cut
        // short.
        if (pos >= end || data[pos] >= 0x80) {
            return false;
        }
        ++pos;
    }
    return true;
}

bool events_valid(const uint8_t* data, uint32_t pos, uint32_t end)
{
    bool any_event = false;
    while (pos < end) {
        // With no running status, every event must begin with its own status byte.
        uint8_t status = data[pos++];
        if (status < 0x80) {
            continue;   // delay
        }
        uint32_t length = 0;
        switch (status & 0xF0) {
        case 0x80:
        case 0xA0:
        case 0xB0:
        case 0xE0:
            if (!data_bytes(data, pos, end, 2)) {
                return false;
            }
            break;
        case 0x90:
            // A note-on is followed by its duration; the value is read only to step over it.
            if (!data_bytes(data, pos, end, 2) || !read_number(data, pos, end, &length)) {
                return false;
            }
            break;
        case 0xC0:
        case 0xD0:
            if (!data_bytes(data, pos, end, 1)) {
                return false;
            }
            break;
        default:
            if (status == 0xFF) {
                if (pos >= end) {
                    return false;
                }
                uint8_t type = data[pos++];
                if (!read_number(data, pos, end, &length) || length > end - pos) {
                    return false;
                }
                pos += length;
                // The end marker accepts the sequence even when more bytes follow it in the chunk.
                if (type == 0x2F) {
                    return true;
                }
            } else if (status == 0xF0 || status == 0xF7) {
                if (!read_number(data, pos, end, &length) || length > end - pos) {
                    return false;
                }
                pos += length;
            } else {
                // Any other 0xFn status is refused.
                return false;
            }
            break;
        }
        // Set only after a complete event, so a chunk holding nothing but delays is refused.
        any_event = true;
    }
    // A sequence without an end marker ends with its chunk.
    return any_event;
}

}   // namespace

bool xmi_is_valid(const uint8_t* data, uint32_t size)
{
    if (data == nullptr) {
        return false;
    }
    uint32_t pos = 0;
    Chunk chunk{};
    // Without the XDIR form the catalogue must begin at offset 0; with it, right after that form.
    if (read_chunk(data, 0, size, "FORM", &chunk)) {
        if (chunk.length < 4 || std::memcmp(data + chunk.start, "XDIR", 4) != 0) {
            return false;
        }
        uint32_t inner = chunk.start + 4;
        uint32_t inner_end = chunk.start + chunk.length;
        Chunk info{};
        if (!read_chunk(data, inner, inner_end, "INFO", &info) || info.length < 2) {
            return false;
        }
        // The sequence count is little-endian, unlike the chunk lengths.
        uint32_t count = load_le_u16(data, info.start);
        if (count == 0) {
            return false;
        }
        pos = chunk.next;
    }
    Chunk cat{};
    // The catalogue's four-byte type must be XMID, and its first chunk must be a FORM of the same
    // type.
    if (!read_chunk(data, pos, size, "CAT ", &cat) || cat.length < 4 || std::memcmp(data + cat.start, "XMID", 4) != 0) {
        return false;
    }
    uint32_t cat_end = cat.start + cat.length;
    Chunk form{};
    if (!read_chunk(data, cat.start + 4, cat_end, "FORM", &form) || form.length < 4 ||
        std::memcmp(data + form.start, "XMID", 4) != 0) {
        return false;
    }
    uint32_t form_end = form.start + form.length;
    uint32_t at = form.start + 4;
    // Subchunks such as TIMB and RBRN are skipped by their lengths until EVNT is found.
    while (at < form_end) {
        if (form_end - at < 8) {
            return false;
        }
        // The id is copied into a terminated string so read_chunk can match the chunk against
        // itself and strcmp can test it; any four bytes pass as an id.
        char id[5] = {};
        std::memcpy(id, data + at, 4);
        Chunk sub{};
        if (!read_chunk(data, at, form_end, id, &sub)) {
            return false;
        }
        if (std::strcmp(id, "EVNT") == 0) {
            return events_valid(data, sub.start, sub.start + sub.length);
        }
        at = sub.next;
    }
    // The form ended without an EVNT chunk.
    return false;
}
