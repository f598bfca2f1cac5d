#pragma once

// A simulated receiver's table and settings taken from an offline
// configuration file (*.tvl).

#include "common/result.h"
#include "offline/offline_file.h"
#include "simulated_receiver.h"

#include <filesystem>

namespace torvalink::receiver::sim {

Result<ReceiverState> receiverFromOffline(const offline::OfflineConfiguration& config);
Result<ReceiverState> loadReceiverFile(const std::filesystem::path& path);

} // namespace torvalink::receiver::sim
