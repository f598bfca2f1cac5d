#pragma once

// Records of the receiver database: one per receiver element (`baza`) and one
// per transmitter entry of a receiver. All text is UTF-8.

#include <array>
#include <cstdint>
#include <string>

namespace torvalink {

struct Todbiornik {
    std::string numer;      // receiver number, without the state letter
    std::string opis;       // description
    bool jest = false;      // active (state letter "T")
    std::int32_t index = 0; // position in baza when loaded; nothing depends on it
    std::string zakodowany; // attribute `n` exactly as stored: the handle of the element
};

// A programmed transmitter under a receiver: the attributes as stored (plain
// decimal text) and the note, unscrambled.
struct TransmitterEntry {
    std::string kr;                // "1" first free position, "2" given position
    std::array<std::string, 8> cb; // cb1..cb8: entry selector indexes
    std::string nrp;               // position number
    std::string kb;                // "0" wireless, "-1" wired
    std::string data;              // date and time of programming, as written
    std::string serial;            // serial number, decimal
    std::string note;
};

} // namespace torvalink
