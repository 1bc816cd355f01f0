// The one answer to a damaged, protected or missing file: an error that names the file and
// what is wrong with it, or, where the game can go on without losing anything, the file kept
// aside whole and one line on the error output that says where it went.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A count and its unit as a fault's text gives them, the unit singular for one: "1 byte",
// "879 bytes", "1 combat mission".
std::string counted(long long count, const char* unit);

// Shows a PCX picture on the active page (show_pcx_file with the flags); a picture that cannot
// be opened, is not a picture or whose data ends early stops the game, naming the file and
// its fault.
void show_picture_file(const char* name, int flags);
// The same for a menu drawn over a flight, which goes on without its picture: a picture that
// cannot be shown is named with its fault in one line on the error output; false then.
bool show_menu_picture_file(const char* name, int flags);
// The picture's palette as 6-bit values (read_pcx_palette); stops the game in the same way.
void read_picture_palette(const char* name, uint8_t* palette768);
// Reads the first `size` bytes of a file into the buffer; bytes past them are not read. A
// shorter file stops the game with "<name>: not a <what> of <size> bytes"; one that cannot be
// opened or read with the system's text for the error.
void read_file_of_size(const char* name, uint8_t* buffer, size_t size, const char* what);
// The whole of a file of at least `size` bytes (refused as above when shorter), one larger
// than `limit` bytes refused as too large.
std::vector<uint8_t> read_whole_file_of_size(const char* name, size_t size, size_t limit, const char* what);
// Keeps a copy of a file aside, whole and under a name of its own (dos_keep_aside), before the
// caller writes the file anew, and prints "<name>: <fault><rewrite>; kept aside as <new name>"
// on the error output (names as they are on disk; `rewrite` says how the new file differs, as
// ", rewritten for 10"). true when kept. A file whose replacement the save would refuse
// (dos_replace_refusal: the file or the directory refuses it), or of which no copy can be kept,
// is held as it is instead, with no copy kept: nothing is saved over it for the rest of the run
// (save_player_file writes nothing), one line says so now ("<name>: <fault>; it cannot be
// replaced (<reason>), so it is held: nothing is saved over it<lost_when_held>", or "kept
// aside" for "replaced"; `lost_when_held` says what else holding the file costs) and the exit
// names it among the files not saved. false then.
bool keep_file_aside(const char* name, const char* fault, const char* rewrite = "", const char* lost_when_held = "");
// For a whole file that the game reads and saves again later: when a save would refuse to
// replace it (dos_replace_refusal: the file or the directory refuses it), one line on the error
// output says so at once, "<name>: it cannot be replaced (<reason>), so nothing will be saved
// over it" (the reason as keep_file_aside gives it); true then. The file is not held: a save
// still tries, and the exit names it when it fails.
bool tell_if_no_save_can_replace(const char* name);
// Saves a file that the player's data lives in (dos_replace_file) and notes the outcome
// (note_save_result); a file held by keep_file_aside is left as it is. A save made while
// another copy of the game runs in the game directory (another_copy_runs_here, asked as the
// save begins) says so once it is in place (tell_of_a_save_beside_another_copy). 0 when saved,
// otherwise the errno value of the failure.
int save_player_file(const char* name, const uint8_t* bytes, size_t size);
// Whether another running copy of the game marks the game directory as this one does, asked
// anew now (dos_game_directory_marked_by_another); every save of a file of the game directory
// asks before it writes, so that whichever copy saves last knows it.
bool another_copy_runs_here();
// The line for a file saved while another copy runs: "<name>: saved while another copy of the
// game is running here; whichever copy saves it last replaces what the other saved".
void tell_of_a_save_beside_another_copy(const char* name);

// Says in one line on the error output that a save failed and what that means: "<file>:
// <cause>; <consequence>", or, when it was the directory that refused, "<directory>: <cause>;
// <consequence> as <file>" (the file's name as it is on disk).
void report_failed_save(const char* name, int error, bool directory_refused, const char* consequence);

// The outcome of saving a file that the player's data lives in (dos_replace_file's answer and
// whether the directory refused). A file that could not be saved is remembered, with its real
// cause, until a later save of it succeeds; the game goes on with what it holds in memory.
void note_save_result(const char* name, int error, bool directory_refused);
// At exit: one line on the error output for each cause that kept files from being saved,
// naming the directory when it refused ("<directory>: <cause>; not saved: config.dat,
// scores.dat") and the file otherwise ("<file>: <cause>; not saved").
void report_unsaved_files();
// Forgets every unsaved and every held file (tests).
void reset_unsaved_files();
