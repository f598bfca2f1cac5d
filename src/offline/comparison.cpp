#include "offline/comparison.h"

#include "receiver/receiver_protocol.h"

#include <algorithm>
#include <utility>

namespace torvalink::offline {

namespace {

// Texts are compared and shown as the receiver stores them: a letter it
// cannot hold would otherwise differ after every transfer.
std::string storedName(const std::string& name) {
    return receiver::textAsSent(name, receiver::kNameLength);
}
std::string storedDescription(const std::string& description) {
    return receiver::textAsSent(description, receiver::kDescriptionLength);
}

// An entry that writes the offline record to its position.
Trecord_zestawienie fromOffline(const Trecord_offline& o, Category category) {
    Trecord_zestawienie e;
    e.serial = o.serial;
    e.lp = o.lp;
    e.licznik = o.licznik;
    e.maska = o.maska;
    e.nazwa = storedName(o.nazwa);
    e.zabl = o.zabl;
    e.zabl_stary = true;
    e.zdal = o.zdal;
    e.tmp = category;
    return e;
}

Trecord_zestawienie replaced(const Trecord_offline& o, const Trecord_offline& r) {
    Trecord_zestawienie e = fromOffline(o, kReplaced);
    e.serial_stary = r.serial;
    return e;
}

// Same transmitter: the counter stays as the receiver keeps it.
Trecord_zestawienie modified(const Trecord_offline& o, const Trecord_offline& r) {
    Trecord_zestawienie e = fromOffline(o, kModified);
    e.licznik = 0;
    e.nazwa_stara = r.nazwa;
    e.zabl_stary = r.zabl;
    return e;
}

Trecord_zestawienie deleted(const Trecord_offline& r) {
    Trecord_zestawienie e;
    e.serial = r.serial;
    e.lp = r.lp;
    e.nazwa = r.nazwa;
    e.zabl = r.zabl;
    e.zabl_stary = true;
    e.zdal = true;
    e.tmp = kDeleted;
    return e;
}

} // namespace

Comparison compareWithReceiver(std::span<Trecord_offline> offline,
                               std::span<const Trecord_offline> online) {
    // Offline records by position, each position's records in table order:
    // the same visits as walking the whole table for every receiver record.
    std::vector<std::pair<std::int32_t, std::size_t>> byPosition;
    byPosition.reserve(offline.size());
    for (std::size_t i = 0; i < offline.size(); ++i)
        byPosition.emplace_back(offline[i].lp, i);
    std::sort(byPosition.begin(), byPosition.end());

    Comparison result;
    result.entries.reserve(online.size() + offline.size());
    for (const Trecord_offline& r : online) {
        Trecord_zestawienie& e = result.entries.emplace_back();
        auto [first, last] =
            std::equal_range(byPosition.begin(), byPosition.end(), std::pair{r.lp, std::size_t{0}},
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        if (first == last) {
            e = deleted(r);
            ++result.usuniete;
            continue;
        }
        for (auto it = first; it != last; ++it) {
            Trecord_offline& o = offline[it->second];
            o.bylo = true;
            if (o.serial != r.serial) {
                e = replaced(o, r);
                ++result.zastapione;
            } else if (o.maska != r.maska || storedName(o.nazwa) != storedName(r.nazwa) ||
                       o.zabl != r.zabl) {
                e = modified(o, r);
                ++result.zmodyfikowane;
            }
        }
    }
    for (Trecord_offline& o : offline) {
        if (!o.bylo) {
            result.entries.push_back(fromOffline(o, kNew));
            ++result.nowe;
        }
        o.bylo = false;
    }
    return result;
}

void leaveUnchanged(Trecord_zestawienie& entry, bool leave) {
    if (leave) {
        if (entry.tmp == kUnchanged)
            return; // already left alone; keep the saved category
        entry.tmp2 = entry.tmp;
        entry.tmp = kUnchanged;
    } else {
        entry.tmp = entry.tmp2;
    }
}

bool isLeftUnchanged(const Trecord_zestawienie& entry) {
    return entry.tmp == kUnchanged && entry.tmp2 != kUnchanged;
}

std::size_t firstAtPosition(std::span<const Trecord_zestawienie> entries, std::int32_t lp) {
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [lp](const Trecord_zestawienie& e) { return e.lp == lp; });
    return static_cast<std::size_t>(it - entries.begin());
}

SettingsForm settingsForm(const OfflineSettings& settings) {
    SettingsForm form;
    form.opis = settings.opis;
    form.numer = receiver::splitReceiverNumber(settings.obiekt);
    const receiver::RelayChoice relays[2] = {receiver::relayChoice(settings.kanal1),
                                             receiver::relayChoice(settings.kanal2)};
    for (std::size_t i = 0; i < 2; ++i) {
        form.mode[i] = relays[i].modeIndex;
        form.time[i] = std::to_string(relays[i].seconds);
    }
    form.entry = {std::to_string(std::clamp(settings.kanal1to, 0, 99)),
                  std::to_string(std::clamp(settings.kanal2to, 0, 99))};
    form.serviceCode = settings.rodzina;
    return form;
}

OfflineSettings fileSettings(const SettingsForm& form) {
    OfflineSettings s;
    s.obiekt = joinNumberFields(form.numer);
    s.opis = form.opis;
    s.kanal1 =
        receiver::relayValue(form.mode[0], static_cast<std::int32_t>(fieldNumber(form.time[0])));
    s.kanal2 =
        receiver::relayValue(form.mode[1], static_cast<std::int32_t>(fieldNumber(form.time[1])));
    s.kanal1to = static_cast<std::int32_t>(fieldNumber(form.entry[0]));
    s.kanal2to = static_cast<std::int32_t>(fieldNumber(form.entry[1]));
    s.rodzina = form.serviceCode;
    return s;
}

std::vector<SettingChange> settingChanges(const OfflineSettings& before,
                                          const OfflineSettings& after) {
    std::vector<SettingChange> changes;
    const auto compare = [&](const char* name, std::string a, std::string b) {
        if (a != b)
            changes.push_back({name, std::move(a), std::move(b)});
    };
    compare("obiekt", before.obiekt, after.obiekt);
    compare("opis", storedDescription(before.opis), storedDescription(after.opis));
    compare("kanal1", std::to_string(before.kanal1), std::to_string(after.kanal1));
    compare("kanal2", std::to_string(before.kanal2), std::to_string(after.kanal2));
    compare("kanal1to", std::to_string(before.kanal1to), std::to_string(after.kanal1to));
    compare("kanal2to", std::to_string(before.kanal2to), std::to_string(after.kanal2to));
    compare("rodzina", before.rodzina, after.rodzina);
    return changes;
}

} // namespace torvalink::offline
