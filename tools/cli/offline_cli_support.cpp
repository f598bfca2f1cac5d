#include "offline_cli_support.h"

#include <ostream>

namespace torvalink::cli {

const char* categoryName(std::uint8_t category) {
    switch (category) {
    case offline::kNew:
        return "new";
    case offline::kReplaced:
        return "replaced";
    case offline::kModified:
        return "modified";
    case offline::kDeleted:
        return "deleted";
    default:
        return "unchanged";
    }
}

void printSummary(std::ostream& out, const offline::Comparison& comparison) {
    for (const offline::Trecord_zestawienie& e : comparison.entries) {
        if (e.tmp == offline::kUnchanged)
            continue;
        out << categoryName(e.tmp) << '\t' << e.lp << '\t' << e.serial << '\t' << tsvField(e.nazwa)
            << '\n';
    }
}

void printSettingChanges(std::ostream& out, const offline::OfflineSettings& before,
                         const offline::OfflineSettings& after) {
    for (const offline::SettingChange& c : offline::settingChanges(before, after))
        out << "setting\t" << c.name << '\t' << tsvField(c.before) << '\t' << tsvField(c.after)
            << '\n';
}

} // namespace torvalink::cli
