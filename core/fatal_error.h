// The program's one fatal exit.
#pragma once

// Fades the screen when the game's video mode is still set, restores the interrupt 0x1C
// vector, shuts the sound system down, removes the keyboard handler and the mouse, returns
// to text mode, prints "\nError:\n" and the message, and ends the program with status 1.
[[noreturn]] void fatal_error(const char* message);

// fatal_error with "%s: %s": the file name and the system's text for the error number.
[[noreturn]] void fatal_file_error(const char* file_name, int error);
// fatal_error with "%s: %s": the file name and what is wrong with the file's contents.
[[noreturn]] void fatal_file_fault(const char* file_name, const char* fault);
