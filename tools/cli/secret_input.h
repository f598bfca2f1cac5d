#pragma once

// Secrets (passwords, keys) never come on the command line, where `ps` and
// the shell's history show them: they are read from the terminal without
// echo, or line by line from standard input when it is not a terminal.

#include "cli.h"
#include "common/result.h"

#include <string>

namespace torvalink::cli {

// One line (without its line break). On a terminal `prompt` is shown on the
// error stream and the typed text is not echoed. Fails at the end of input.
Result<std::string> readSecretLine(Streams io, const std::string& prompt);

// Whether readSecretLine reads from a terminal (and may ask twice).
bool secretsComeFromTerminal(Streams io);

} // namespace torvalink::cli
