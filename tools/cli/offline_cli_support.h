#pragma once

// Tab-separated lines of offline configurations and summaries, shared by the
// "tvl" commands and "receiver transfer".

#include "offline/comparison.h"
#include "tsv_field.h"

#include <iosfwd>

namespace torvalink::cli {

const char* categoryName(std::uint8_t category);

// CATEGORY<TAB>POSITION<TAB>SERIAL<TAB>NAME for every entry that changes something.
void printSummary(std::ostream& out, const offline::Comparison& comparison);

// setting<TAB>NAME<TAB>OLD<TAB>NEW for each differing value.
void printSettingChanges(std::ostream& out, const offline::OfflineSettings& before,
                         const offline::OfflineSettings& after);

} // namespace torvalink::cli
