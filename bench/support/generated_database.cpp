#include "support/generated_database.h"

#include "database/codepage.h"
#include "database/receiver_database.h"
#include "database/scrambler.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_set>

namespace torvalink::bench {

namespace {

// A small fixed generator, so every run produces the same file.
class Sequence {
public:
    std::uint32_t next(std::uint32_t below) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(m_state >> 33) % below;
    }

private:
    std::uint64_t m_state = 0x5EED;
};

constexpr std::array<const char*, 8> kStreets = {"Polna",    "Leśna",  "Słoneczna", "Krótka",
                                                 "Ogrodowa", "Lipowa", "Łąkowa",    "Źródlana"};
constexpr std::array<const char*, 8> kSurnames = {"Nowak",     "Kowalski", "Wiśniewska",
                                                  "Wójcik",    "Kamińska", "Lewandowski",
                                                  "Zieliński", "Szymańska"};

std::string digits(std::uint32_t value, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*u", width, value);
    return buffer;
}

std::string scrambled(const std::string& utf8, const std::string& key) {
    return koduj(utf8ToWindows1250(utf8), key);
}

} // namespace

InstallationSettings benchInstallationSettings() {
    InstallationSettings s;
    s.scramblerKey = "MNBVCXZLKJHGFDSAPOIUYTREWQ";
    s.initialPassword = "bench01";
    s.initialPin = "246810";
    s.initialAskPassword = true;
    return s;
}

std::string generatedDatabaseText(const DatabaseShape& shape) {
    const InstallationSettings settings = benchInstallationSettings();
    const std::string& key = settings.initialPassword;
    std::string text = ReceiverDatabase(settings).templateText();
    text.resize(text.size() - std::string_view("</ad>").size());
    text.reserve(shape.receivers * 120 + shape.entries * 240);

    Sequence random;
    const std::size_t receivers = shape.receivers ? shape.receivers : 1;
    // The database refuses two receivers that are the same element: numbers are drawn until unused.
    std::unordered_set<std::uint32_t> used;
    for (std::size_t i = 0; i < shape.receivers; ++i) {
        std::uint32_t drawn = 0;
        do
            drawn = 10000000 + random.next(90000000);
        while (!used.insert(drawn).second);
        const std::string number = digits(drawn, 8);
        const char state = i % 10 == 9 ? 'N' : 'T';
        const std::string description = std::string("ul. ") + kStreets[random.next(8)] + " " +
                                        std::to_string(1 + random.next(150)) + ", brama i furtka";
        text += "<odb n=\"" + koduj(state + number, key) + "\"><o>" + scrambled(description, key) +
                "</o>";
        const std::size_t first = i * shape.entries / receivers;
        const std::size_t last = (i + 1) * shape.entries / receivers;
        for (std::size_t e = first; e < last; ++e) {
            const std::string date =
                digits(1 + random.next(28), 2) + "." + digits(1 + random.next(12), 2) + "." +
                std::to_string(2010 + random.next(15)) + " " + digits(random.next(24), 2) + ":" +
                digits(random.next(60), 2) + ":" + digits(random.next(60), 2);
            text += "<p kr=\"2\" cb1=\"4\" cb2=\"3\" cb3=\"2\" cb4=\"1\" cb5=\"2\" cb6=\"4\" "
                    "cb7=\"6\" cb8=\"8\" nrp=\"" +
                    std::to_string(1 + e - first) + "\" kb=\"0\" data=\"" + date + "\" serial=\"" +
                    std::to_string(random.next(1u << 20)) + "\"";
            if (shape.notes) {
                const std::string note = std::string(kSurnames[random.next(8)]) + ", lok. " +
                                         std::to_string(1 + random.next(200));
                text += ">" + scrambled(note, key) + "</p>";
            } else {
                text += "/>";
            }
        }
        text += "</odb>";
    }
    text += "</ad>";
    return text;
}

} // namespace torvalink::bench
