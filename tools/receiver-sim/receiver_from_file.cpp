#include "receiver_from_file.h"

#include "common/atomic_file.h"

#include <charconv>

namespace torvalink::receiver::sim {

Result<ReceiverState> receiverFromOffline(const offline::OfflineConfiguration& config) {
    ReceiverState state;
    for (const offline::Trecord_offline& t : config.transmitters) {
        if (t.lp < 0 || t.lp > 0xFFFF)
            return makeError("position " + std::to_string(t.lp) + " does not fit the receiver");
        const auto position = static_cast<std::uint16_t>(t.lp);
        state.table[position] = WriteTransmitter{position,
                                                 static_cast<std::uint32_t>(t.serial) & kSerialMask,
                                                 t.zabl,
                                                 t.zdal,
                                                 static_cast<std::uint16_t>(t.licznik),
                                                 static_cast<std::uint32_t>(t.maska),
                                                 t.nazwa};
    }
    if (config.settings) {
        const offline::OfflineSettings& s = *config.settings;
        std::uint32_t number = 0;
        const auto [end, ec] =
            std::from_chars(s.obiekt.data(), s.obiekt.data() + s.obiekt.size(), number);
        if (!s.obiekt.empty() && (ec != std::errc{} || end != s.obiekt.data() + s.obiekt.size()))
            return makeError("receiver number '" + s.obiekt + "' is not a number");
        state.settings.number = number;
        state.settings.description = s.opis;
        state.settings.relay1 = static_cast<std::uint16_t>(s.kanal1);
        state.settings.relay2 = static_cast<std::uint16_t>(s.kanal2);
        state.settings.entry1 = static_cast<std::uint8_t>(s.kanal1to);
        state.settings.entry2 = static_cast<std::uint8_t>(s.kanal2to);
        std::from_chars(s.rodzina.data(), s.rodzina.data() + s.rodzina.size(), state.serviceCode);
    }
    return state;
}

Result<ReceiverState> loadReceiverFile(const std::filesystem::path& path) {
    auto config = offline::loadOfflineFile(path);
    if (!config)
        return makeError(config.error());
    auto state = receiverFromOffline(*config);
    if (!state)
        return makeError(displayPath(path) + ": " + state.error());
    return state;
}

} // namespace torvalink::receiver::sim
