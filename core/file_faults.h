// The one answer to a damaged, protected or missing file: an error that names the file and
// what is wrong with it, or, where the game can go on without losing anything, the file kept
// aside whole and one line on the error output that says where it went.
#pragma once

#include <cstddef>
#include <cstdint>

// Shows a PCX picture on the active page (show_pcx_file with the flags); a picture that cannot
// be opened, is not a picture or whose data ends early stops the game, naming the file and
// its fault.
void show_picture_file(const char* name, int flags);
// The picture's palette as 6-bit values (read_pcx_palette); stops the game in the same way.
void read_picture_palette(const char* name, uint8_t* palette768);
// Reads a file that holds exactly `size` bytes into the buffer. A file of another size stops
// the game with "<name>: not a <what> of <size> bytes"; one that cannot be opened or read with
// the system's text for the error.
void read_file_of_size(const char* name, uint8_t* buffer, size_t size, const char* what);
// Moves a damaged file out of the way, whole and under a name of its own (dos_keep_aside),
// and prints "<shown name>: <fault>; kept aside as <new name>" on the error output. When the
// file cannot be moved the game stops with the fault and the reason.
void keep_damaged_file_aside(const char* name, const char* shown_name, const char* fault);
