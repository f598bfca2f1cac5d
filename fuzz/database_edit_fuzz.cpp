// Builds a receiver database from the input, with odd but possible XML
// (comments, sections, instructions, references, stray text) around and
// inside its values, and runs the writers on it: change the password, add a
// receiver. A file that loads must keep every value through each writer: the
// next load reads back exactly what was there, under the new password.

#include "database/codepage.h"
#include "database/receiver_database.h"
#include "database/scrambler.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using namespace torvalink;
namespace fs = std::filesystem;

constexpr const char* kScramblerKey = "QWERTYUIOPASDFGHJKLZXCVBNM";

const InstallationSettings& settings() {
    static const InstallationSettings s = [] {
        InstallationSettings v;
        v.scramblerKey = kScramblerKey;
        v.initialPassword = "start12";
        v.initialPin = "654321";
        return v;
    }();
    return s;
}

// Writers save to a file: one per process, in memory where the system has it.
const fs::path& databaseFile() {
    static const fs::path file = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
        const fs::path folder = base / ("torvalink-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(folder, ec);
        return folder / "db.xml";
    }();
    return file;
}

std::string noise(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0:
        return " \n\t";
    case 1:
        return "<!-- c -->";
    case 2:
        return "<?pi x?>";
    case 3:
        return "<![CDATA[" + in.ConsumeRandomLengthString(8) + "]]>";
    case 4:
        return "<x a=\"1\"/>";
    case 5:
        return "&#65;";
    case 6:
        return in.ConsumeRandomLengthString(12);
    default:
        return "";
    }
}

// A scrambled value, sometimes with something inside it.
std::string value(FuzzedDataProvider& in, const std::string& hex) {
    if (hex.empty() || !in.ConsumeBool())
        return hex;
    const std::size_t cut = in.ConsumeIntegralInRange<std::size_t>(0, hex.size());
    return hex.substr(0, cut) + noise(in) + hex.substr(cut);
}

std::string digits(FuzzedDataProvider& in, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + in.ConsumeIntegralInRange(0, 9));
    return text;
}

std::string buildDatabase(FuzzedDataProvider& in) {
    std::string key = in.ConsumeRandomLengthString(10);
    if (key.empty())
        key = "k";
    std::string text =
        R"(<?xml version="1.0" encoding="UTF-8" ?>)" + noise(in) + "<ad>" + noise(in);
    text += "<set><p>" + value(in, koduj((in.ConsumeBool() ? "T" : "N") + key, kScramblerKey)) +
            "</p><k>" + value(in, koduj(digits(in, 6), key)) + "</k></set>";
    const int receivers = in.ConsumeIntegralInRange(0, 5);
    for (int r = 0; r < receivers; ++r) {
        text += noise(in) + "<odb n=\"" +
                koduj((in.ConsumeBool() ? "T" : "N") + digits(in, 8), key) + "\">" + noise(in);
        text += "<o>" + value(in, koduj(in.ConsumeRandomLengthString(16), key)) + "</o>";
        const int entries = in.ConsumeIntegralInRange(0, 3);
        for (int e = 0; e < entries; ++e)
            text += "<p serial=\"" + digits(in, 3) + "\" data=\"d\">" +
                    value(in, koduj(in.ConsumeRandomLengthString(12), key)) + "</p>" + noise(in);
        text += "</odb>";
    }
    return text + "</ad>" + noise(in);
}

// Every value a user can see, as the API gives it.
std::vector<std::string> values(const ReceiverDatabase& db) {
    std::vector<std::string> all{db.pin_dom(), db.wymagaj_hasla() ? "T" : "N"};
    for (const Todbiornik& r : db.baza()) {
        all.push_back(r.numer + (r.jest ? "T" : "N") + "|" + r.opis);
        for (const TransmitterEntry& e : db.entries(r.zakodowany))
            all.push_back(e.serial + "|" + e.data + "|" + e.note);
    }
    return all;
}

ReceiverDatabase loadAgain() {
    ReceiverDatabase again(settings());
    if (!again.wczytaj_dane(databaseFile()))
        __builtin_trap(); // a writer left a file that does not load
    return again;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string text = buildDatabase(in);
    std::string newPassword = in.ConsumeRandomLengthString(10);
    const std::string newNumber = "9" + digits(in, 7);

    ReceiverDatabase db(settings());
    if (!db.loadFromBytes(text, "fuzz.xml"))
        return 0;
    std::error_code ec;
    fs::remove(databaseFile(), ec);
    db.setDBfile(databaseFile());
    std::vector<std::string> expected = values(db);

    newPassword = windows1250ToUtf8(utf8ToWindows1250(newPassword));
    if (db.changePassword(newPassword)) {
        ReceiverDatabase again = loadAgain();
        if (again.haslo() != newPassword || values(again) != expected)
            __builtin_trap(); // a value was lost or changed by the password change
        db = std::move(again);
        db.setDBfile(databaseFile());
    } else if (values(db) != expected) {
        __builtin_trap(); // a refused change altered the database in memory
    }

    bool taken = false;
    for (const Todbiornik& r : db.baza())
        taken = taken || r.numer == newNumber;
    if (!taken && db.dodaj_wpis(newNumber, "nowy")) {
        expected.push_back(newNumber + "T|nowy");
        if (values(loadAgain()) != expected)
            __builtin_trap(); // adding a receiver lost or changed another value
    }
    return 0;
}
