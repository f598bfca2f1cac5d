// torvalink-cli keeloq: the bare cipher, for checking a key against a
// transmitter by hand. Key and block are big-endian hex numbers.

#include "cli.h"
#include "programmer/keeloq.h"
#include "programmer_cli_support.h"

#include <cstdio>
#include <ostream>

namespace torvalink::cli {

namespace {

int runKeeloq(const Args& args, Streams io);

} // namespace

extern const CommandGroup kKeeloqGroup;
const CommandGroup kKeeloqGroup{"keeloq",
                                "  keeloq encrypt KEY16HEX BLOCK8HEX\n"
                                "  keeloq decrypt KEY16HEX BLOCK8HEX\n",
                                &runKeeloq};

namespace {

int runKeeloq(const Args& args, Streams io) {
    if (args.size() != 3 || (args[0] != "encrypt" && args[0] != "decrypt"))
        return usageError(kKeeloqGroup, io,
                          args.empty() ? "keeloq: a command is needed"
                                       : "keeloq: expected encrypt or decrypt, a key and a block");
    const auto key = parseHexNumber(args[1], 16, "the key");
    const auto block = parseHexNumber(args[2], 8, "the block");
    for (const auto* value : {&key, &block})
        if (!*value)
            return usageError(kKeeloqGroup, io, "keeloq " + args[0] + ": " + value->error());
    const auto input = static_cast<std::uint32_t>(*block);
    const std::uint32_t result = args[0] == "encrypt" ? programmer::keeloqEncrypt(input, *key)
                                                      : programmer::keeloqDecrypt(input, *key);
    char text[9];
    std::snprintf(text, sizeof text, "%08X", result);
    io.out << text << '\n';
    return kExitOk;
}

} // namespace

} // namespace torvalink::cli
