#pragma once

#include "cli.h"

namespace torvalink::cli {

// receiver transfer PORT FILE.tvl [--skip-settings] [--yes]: downloads the
// receiver's table, prints what the file would change, asks (unless --yes),
// writes the changes and prints each command's result. 0 only when every
// command was confirmed.
int transferToReceiver(const Args& args, Streams io);

} // namespace torvalink::cli
