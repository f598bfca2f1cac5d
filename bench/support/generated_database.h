#pragma once

// A receiver database of any size for benchmarks: realistic numbers,
// descriptions, dates, serials and notes, the same bytes on every run.

#include "common/installation_settings.h"

#include <cstddef>
#include <string>

namespace torvalink::bench {

struct DatabaseShape {
    std::size_t receivers = 10000;
    std::size_t entries = 100000; // spread evenly over the receivers
    bool notes = true;            // every entry carries a note
};

// Settings of the generated files (values of the benchmarks' own).
InstallationSettings benchInstallationSettings();

// The file text; every tenth receiver is deleted.
std::string generatedDatabaseText(const DatabaseShape& shape = {});

} // namespace torvalink::bench
