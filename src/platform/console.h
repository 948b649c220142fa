#pragma once
// The command line's console: whether a stream is one, Spanish text shown
// there intact, and the program's arguments as UTF-8 text.

#include <cstdio>
#include <string>
#include <vector>

namespace travesa::platform {

// Whether `stream` writes to a terminal (a Windows console) rather than to
// a file or a pipe.
bool IsConsole(std::FILE* stream);

// Makes the console show the program's UTF-8 output as it is (on Windows its
// output code page becomes UTF-8; elsewhere the terminal already is).
void UseUtf8Console();

// Makes standard output that reaches no console (a file, a pipe, the null
// device) written in blocks. The Windows C library takes any character
// device, the null device too, for a terminal: it writes there unbuffered,
// asking the system at each write whether it is a console. Call it before
// anything is written.
void BufferOutputWithoutConsole();

// The arguments as UTF-8, the program's name first. On Windows they are
// read from the wide command line, as argv holds them in the ANSI code page,
// which lacks most characters.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace travesa::platform
