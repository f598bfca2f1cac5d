#pragma once

// The receiver's table as offline records: what "Kopiuj z Online" copies, a
// save of the receiver's configuration writes, and a comparison compares.

#include "offline/offline_file.h"
#include "receiver/online_table.h"

#include <span>
#include <vector>

namespace torvalink::offline {

// Counters given as text become numbers (0 when the text is not one).
std::vector<Trecord_offline> offlineCopy(std::span<const receiver::Trecord> online);

} // namespace torvalink::offline
