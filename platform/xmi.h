// The extended-MIDI (XMI) song container the MIDI driver accepts:
//
//   ["FORM" len "XDIR" { "INFO" len=2 sequence-count(LE16) }]
//   "CAT " len "XMID"
//     "FORM" len "XMID" { "TIMB" len ... } { "RBRN" len ... } "EVNT" len events
//
// Chunk lengths are big-endian 32-bit and exclude the 8-byte header; an odd length is
// followed by one pad byte. Events: bytes below 0x80 are delays (summed, 120 per second);
// a note-on (0x9n note velocity) is followed by its duration as a variable-length number
// (no note-off events); 0x8n, 0xAn, 0xBn, 0xEn carry two data bytes, 0xCn and 0xDn one;
// 0xF0/0xF7 a variable length and data; 0xFF a type, a variable length and data, and
// 0xFF 0x2F ends the sequence. There is no running status.
#pragma once

#include <cstdint>

// True when the song holds at least one sequence and every length in it stays inside the
// given size and the first sequence's events parse to their end.
bool xmi_is_valid(const uint8_t* data, uint32_t size);
