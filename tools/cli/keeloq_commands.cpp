// torvalink-cli keeloq: the bare cipher, for checking a key against a
// transmitter by hand. Key and block are big-endian hex numbers; the key
// given as "-" is read from standard input, out of sight of `ps`.

#include "cli.h"
#include "programmer/keeloq.h"
#include "programmer_cli_support.h"
#include "secret_input.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace torvalink::cli {

namespace {

// Declared ahead so kKeeloqGroup can hold its address.
int runKeeloq(const Args& args, Streams io);

} // namespace

extern const CommandGroup kKeeloqGroup;
// extern gives the const group external linkage so other files can name it.
const CommandGroup kKeeloqGroup{"keeloq",
                                "  keeloq encrypt KEY16HEX BLOCK8HEX\n"
                                "  keeloq decrypt KEY16HEX BLOCK8HEX\n"
                                "     (KEY16HEX \"-\": the key is read from standard input)\n"
                                "    KEY and BLOCK are numbers, most significant digit first;\n"
                                "    installation.xml and received codes list byte 0 first:\n"
                                "    write their bytes in reverse order\n",
                                &runKeeloq};

namespace {

// Needs exactly the command and two values. A key of "-" is replaced by a line read through
// readSecretLine before either value is parsed.
int runKeeloq(const Args& args, Streams io) {
    if (args.size() != 3 || (args[0] != "encrypt" && args[0] != "decrypt"))
        return usageError(kKeeloqGroup, io,
                          args.empty() ? "keeloq: a command is needed"
                                       : "keeloq: expected encrypt or decrypt, a key and a block");
    std::string keyText = args[1];
    if (keyText == "-") {
        auto typed = readSecretLine(io, "Key (16 hexadecimal digits): ");
        if (!typed) {
            io.err << "torvalink-cli: keeloq " << args[0] << ": " << typed.error() << '\n';
            return kExitFailure;
        }
        keyText = std::move(*typed);
    }
    const auto key = parseHexNumber(keyText, 16, "the key");
    const auto block = parseHexNumber(args[2], 8, "the block");
    // Both values are parsed first, and the key's error is reported before the block's.
    for (const auto* value : {&key, &block})
        if (!*value)
            return usageError(kKeeloqGroup, io, "keeloq " + args[0] + ": " + value->error());
    // The cipher works on a 32-bit block, which eight hex digits fill.
    const auto input = static_cast<std::uint32_t>(*block);
    const std::uint32_t result = args[0] == "encrypt" ? programmer::keeloqEncrypt(input, *key)
                                                      : programmer::keeloqDecrypt(input, *key);
    char text[9];
    // The result prints as eight upper-case hex digits, zero-padded, most significant first like
    // the input. The buffer holds those eight digits and the terminator.
    std::snprintf(text, sizeof text, "%08X", result);
    io.out << text << '\n';
    return kExitOk;
}

} // namespace

} // namespace torvalink::cli
