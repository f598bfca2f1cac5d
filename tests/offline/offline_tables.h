#pragma once

// Offline tables for tests: one transmitter per position given, in that order,
// serial serialBase + position, named "pilot <position>".

#include "offline/offline_file.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace torvalink::offline::test {

inline std::vector<Trecord_offline> tableAt(std::initializer_list<std::int32_t> positions,
                                            std::int32_t serialBase = 1000) {
    std::vector<Trecord_offline> table;
    for (const std::int32_t lp : positions) {
        Trecord_offline r;
        r.lp = lp;
        r.serial = serialBase + lp;
        r.nazwa = "pilot " + std::to_string(lp);
        table.push_back(r);
    }
    return table;
}

} // namespace torvalink::offline::test
