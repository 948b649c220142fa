#include <unistd.h>

#include "platform/console.h"

namespace travesa::platform {

bool IsConsole(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

void UseUtf8Console() {}

// The C library already buffers what goes to anything but a terminal.
void BufferOutputWithoutConsole() {}

std::vector<std::string> Utf8Arguments(int argc, char** argv) { return {argv, argv + argc}; }

}  // namespace travesa::platform
