// Reads arbitrary bytes as an offline configuration file. Nothing may crash;
// what is read must be written and read again to the same text.

#include "offline/offline_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace torvalink::offline;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto config = parseOfflineFile(bytes, "fuzz.tvl");
    if (!config)
        return 0;
    for (const SaveKind kind : {SaveKind::Offline, SaveKind::Online}) {
        const std::string text = offlineFileText(*config, kind);
        const auto again = parseOfflineFile(text, "again.tvl");
        if (!again || offlineFileText(*again, kind) != text)
            __builtin_trap();
    }
    return 0;
}
