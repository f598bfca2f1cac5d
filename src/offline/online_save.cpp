#include "offline/online_save.h"

namespace torvalink::offline {

OfflineConfiguration onlineConfiguration(const std::vector<receiver::Trecord>& table,
                                         OfflineSettings settings) {
    OfflineConfiguration config;
    config.transmitters.reserve(table.size());
    for (const receiver::Trecord& r : table) {
        Trecord_offline t;
        t.serial = r.serial;
        t.lp = r.lp;
        t.licznik = 0;
        t.maska = static_cast<std::int32_t>(r.maska);
        t.nazwa = r.nazwa;
        t.zabl = r.zabl;
        t.zdal = r.zdal;
        config.transmitters.push_back(std::move(t));
    }
    settings.rodzina.clear();
    config.settings = std::move(settings);
    return config;
}

} // namespace torvalink::offline
