/*
 * Converts each online record, field by field, into an offline record, keeping the table order and
 * leaving bylo false.
 */
#include "offline/online_copy.h"

#include <charconv>

namespace torvalink::offline {

std::vector<Trecord_offline> offlineCopy(std::span<const receiver::Trecord> online) {
    std::vector<Trecord_offline> copy;
    copy.reserve(online.size());
    for (const receiver::Trecord& r : online) {
        Trecord_offline o;
        o.serial = r.serial;
        o.lp = r.lp;
        o.maska = static_cast<std::int32_t>(r.maska);
        o.nazwa = r.nazwa;
        o.zabl = r.zabl;
        o.zdal = r.zdal;
        const auto [end, ec] =
            std::from_chars(r.licznik.data(), r.licznik.data() + r.licznik.size(), o.licznik);
        // The whole counter text must parse as a decimal number: "12a", "" and values beyond int32
        // all give 0.
        if (ec != std::errc{} || end != r.licznik.data() + r.licznik.size())
            o.licznik = 0;
        copy.push_back(std::move(o));
    }
    return copy;
}

} // namespace torvalink::offline
