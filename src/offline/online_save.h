#pragma once

// The receiver's configuration as last read, in the offline file format:
// what "Zapisz na dysk" of the online tab and `torvalink-cli receiver
// download PORT FILE` write. Counters are not carried (they read as 0) and
// there is no service code.

#include "offline/offline_file.h"
#include "receiver/online_table.h"

#include <vector>

namespace torvalink::offline {

// obiekt is the padded eight-digit number, the relays already encoded.
OfflineConfiguration onlineConfiguration(const std::vector<receiver::Trecord>& table,
                                         OfflineSettings settings);

// The settings a receiver sent, as a file keeps them (the values the online
// tab shows: see receiver::settingsWithinRange); no service code.
OfflineSettings offlineSettingsOf(const receiver::ReceiverSettings& received);

} // namespace torvalink::offline
