// Reads arbitrary bytes as installation.xml. Nothing may crash; settings
// that are accepted hold what the rest of the program relies on.

#include "common/installation_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto settings = torvalink::parseInstallationSettings(bytes, "installation.xml");
    if (!settings)
        return 0;
    std::string letters = settings->scramblerKey;
    std::sort(letters.begin(), letters.end());
    if (letters != "ABCDEFGHIJKLMNOPQRSTUVWXYZ" || settings->initialPin.size() != 6 ||
        settings->initialPassword.empty() || settings->ownFormatTagA == settings->ownFormatTagB ||
        settings->ownFormatTagA > 15 || settings->ownFormatTagB > 15)
        __builtin_trap();
    return 0;
}
