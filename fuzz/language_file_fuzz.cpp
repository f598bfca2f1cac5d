// Feeds arbitrary bytes to the lng.xml reader in both languages.

#include "ui/language_file.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const char* language : {"pl", "en"}) {
        auto texts = torvalink::readLanguageTexts(bytes, language, "lng.xml");
        if (texts)
            for (const auto& [key, text] : *texts)
                if (!torvalink::isLanguageKey(key))
                    __builtin_trap();
    }
    return 0;
}
