// Loads arbitrary bytes as a receiver database. Nothing may crash; only what
// the XML parser accepts may load; a file that loads must load again from the
// text it would be saved as, with the same records and the same text; the
// element scans stay inside the input.

#include "database/document_layout.h"
#include "database/receiver_database.h"

#include <cstddef>
#include <cstdint>
#include <pugixml.hpp>
#include <string_view>

namespace {

using namespace torvalink;

const InstallationSettings& settings() {
    static const InstallationSettings s = [] {
        InstallationSettings v;
        v.scramblerKey = "QWERTYUIOPASDFGHJKLZXCVBNM";
        v.initialPassword = "start12";
        v.initialPin = "654321";
        return v;
    }();
    return s;
}

bool sameRecords(const ReceiverDatabase& a, const ReceiverDatabase& b) {
    if (a.haslo() != b.haslo() || a.pin_dom() != b.pin_dom() ||
        a.wymagaj_hasla() != b.wymagaj_hasla() || a.baza().size() != b.baza().size())
        return false;
    for (std::size_t i = 0; i < a.baza().size(); ++i) {
        const Todbiornik& x = a.baza()[i];
        const Todbiornik& y = b.baza()[i];
        if (x.numer != y.numer || x.opis != y.opis || x.jest != y.jest ||
            x.zakodowany != y.zakodowany)
            return false;
    }
    return true;
}

void checkLayout(std::string_view bytes, ScanMode mode) {
    const auto layout = scanDocumentLayout(bytes, mode);
    if (!layout)
        return;
    std::size_t previousEnd = layout->contentStart;
    for (const ElementSpan& e : layout->children) {
        if (e.offset < previousEnd || e.size < 2 || e.offset + e.size > layout->contentEnd ||
            bytes[e.offset] != '<' || bytes[e.offset + e.size - 1] != '>')
            __builtin_trap();
        previousEnd = e.offset + e.size;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkLayout(bytes, ScanMode::Quick);
    checkLayout(bytes, ScanMode::Careful);

    ReceiverDatabase db(settings());
    if (!db.loadFromBytes(bytes, "fuzz.xml"))
        return 0;
    pugi::xml_document whole;
    if (!whole.load_buffer(data, size, pugi::parse_default | pugi::parse_embed_pcdata))
        __builtin_trap(); // loaded what the XML parser calls broken
    ReceiverDatabase again(settings());
    if (!again.loadFromBytes(db.documentText(), "again.xml") || !sameRecords(db, again) ||
        again.documentText() != db.documentText())
        __builtin_trap();
    for (const Todbiornik& r : db.baza())
        (void)db.entries(r.zakodowany);
    return 0;
}
