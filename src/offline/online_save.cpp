/*
 * Builds what a save of the receiver's state writes. onlineConfiguration copies the table into
 * offline records with every counter set to 0 and attaches the settings it is given.
 * offlineSettingsOf derives such settings from what the receiver sent, after settingsWithinRange.
 */
#include "offline/online_save.h"

#include "receiver/settings_form.h"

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
    // Cleared so a file saved from the receiver carries no service code, whatever the passed
    // settings held.
    settings.rodzina.clear();
    config.settings = std::move(settings);
    return config;
}

OfflineSettings offlineSettingsOf(const receiver::ReceiverSettings& received) {
    // Values are brought within range before they are copied, so the file holds what the online
    // tab shows; rodzina stays empty.
    const receiver::ReceiverSettings s = receiver::settingsWithinRange(received);
    OfflineSettings out;
    out.obiekt = receiver::joinNumberFields(receiver::numberFields(s.number));
    out.opis = s.description;
    out.kanal1 = s.relay1;
    out.kanal2 = s.relay2;
    out.kanal1to = s.entry1;
    out.kanal2to = s.entry2;
    return out;
}

} // namespace torvalink::offline
