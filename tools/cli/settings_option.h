#pragma once

// The installation settings a command works with: the file named by
// --settings, else the first installation.xml the program finds (beside it,
// then in the user's and the system's configuration folders).

#include "common/installation_settings.h"
#include "common/result.h"

#include <filesystem>
#include <optional>

namespace torvalink::cli {

Result<InstallationSettings> loadSettingsFor(const std::optional<std::filesystem::path>& option);

} // namespace torvalink::cli
