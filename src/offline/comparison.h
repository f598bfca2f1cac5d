#pragma once

// What writing an offline configuration would change on a receiver: one
// summary entry per transmitter of the receiver, in the receiver's order,
// then one per offline transmitter at a position the receiver does not use.
// Transmitters are matched by position; the remote flag and the counter take
// no part in the comparison.

#include "offline/offline_file.h"
#include "receiver/settings_form.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torvalink::offline {

// The editors' settings form is the receiver's.
using receiver::compareSettings;
using receiver::fieldNumber;
using receiver::joinNumberFields;
using receiver::kBistable;
using receiver::kHoldToRun;
using receiver::kMonostable;
using receiver::NumberFields;
using receiver::SettingsDifferences;
using receiver::SettingsForm;

enum Category : std::uint8_t {
    kUnchanged = 0,
    kNew = 1,
    kReplaced = 2,
    kModified = 3,
    kDeleted = 4,
};

struct Trecord_zestawienie {
    std::int32_t serial = 0;       // to be in the receiver; for a deleted entry the one removed
    std::int32_t serial_stary = 0; // replaced entries: the receiver's serial
    std::int32_t lp = 0;
    std::int32_t licznik = 0; // new and replaced entries
    std::int32_t maska = 0;   // new, replaced and modified entries
    std::string nazwa;
    std::string nazwa_stara; // modified entries: the receiver's name
    bool zabl = false;
    bool zabl_stary = false;
    bool zdal = false;
    std::uint8_t tmp = kUnchanged;  // category
    std::uint8_t tmp2 = kUnchanged; // category kept while the user leaves the entry unchanged
};

struct Comparison {
    std::vector<Trecord_zestawienie> entries;
    int nowe = 0;
    int zastapione = 0;
    int zmodyfikowane = 0;
    int usuniete = 0;
};

// `offline` is the editor's table: its `bylo` marks are used while comparing
// and are all false again afterwards. `online` is the receiver's table as read.
Comparison compareWithReceiver(std::span<Trecord_offline> offline,
                               std::span<const Trecord_offline> online);

// Leaving an entry unchanged and taking it back ("Nie zmieniaj").
void leaveUnchanged(Trecord_zestawienie& entry, bool leave);
bool isLeftUnchanged(const Trecord_zestawienie& entry);

// Index of the first entry at the position (entries.size() when none). A
// write to a position carries that entry's values, and a "Nie zmieniaj" mark
// set on any row of the position belongs to it.
std::size_t firstAtPosition(std::span<const Trecord_zestawienie> entries, std::int32_t lp);

// A file's settings as the editor shows them after loading it.
SettingsForm settingsForm(const OfflineSettings& settings);
// What a save writes for the form: the number as its three fields hold it.
OfflineSettings fileSettings(const SettingsForm& form);

// One differing value of two files' settings, named as in the file.
struct SettingChange {
    std::string name;
    std::string before;
    std::string after;
};
std::vector<SettingChange> settingChanges(const OfflineSettings& before,
                                          const OfflineSettings& after);

} // namespace torvalink::offline
