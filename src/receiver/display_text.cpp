#include "receiver/display_text.h"

#include "receiver/text_utf8.h"

#include <array>

namespace torvalink::receiver {

namespace {

struct Message {
    std::uint8_t code;
    std::string_view polish;
    std::string_view english;
};

// The receiver's menu and prompts. The texts are the receiver's own wording,
// typos included, so that the screen matches what the installer sees on it.
constexpr std::array<Message, 46> kMessages{{
    {0x20, "6.Kasuj pilota:", "6.Delete a transmitter:"},
    {0x21, "Skasowano pilota na pozycji nr ", "Transmitter deleted in location number "},
    {0x22, "4.Dodaj pilota lokalnego kanal 1:", "4.Add a local transmitter relay 1:"},
    {0x23, "Nacisnij pilota lub podaj numer pozycji i nacisnij pilota",
     "Press the transmitter or press A to enter the location number or press B for Menu"},
    {0x24, "Nacisnij pilota lub wyjdz B", "Press the transmitter or press B for Menu"},
    {0x25, "Podaj nr pozycji pilota A lub wyjdz B",
     "Press A to enter location number or press B for Menu"},
    {0x26, "Pilot spoza systemu", "Transmitter not recognised"},
    {0x27, "Pilot istnieje na pozycji ", "Pilot istnieje na pozycji "},
    {0x28, "Pilot jest juz uzywany ", "Transmitter already in use "},
    {0x29, "Pilot nieaktywny", "Transmitter inactive"},
    {0x2A, "Pilot zdalny", "Transmitter programmed remotely"},
    {0x30, "7.Blokuj pilota:", "7.Block a transmitter:"},
    {0x31, "Zablokowano pilota na pozycji nr ", "Transmitter blocked in location nnumber "},
    {0x40, "8.Odblokuj pilota:", "8.Unblock a transmitter:"},
    {0x41, "Odblokowano pilota na pozycji nr ", "\"Transmitter unblocked in location number "},
    {0x50, "9.Tryb kanalu nr1:", "9.Relay 1 operation mode:"},
    {0x51, "000 bistabilny, 999 TDJN, np:005=5s Podaj wartosc A lub wyjdz B",
     "000=bistable, 999=ALAYH, 001-998=monostable, ie 005=5 seconds, press A to enter value "
     "or press B for Menu"},
    {0x52, "Wybrano tryb bistabilny", "Bistable operation mode selected"},
    {0x53, "Wybrano tryb TDJN", "As long as you hold operation mode selected"},
    {0x54, "Wybrano tryb monostabilny ", "Monostable operation mode selected "},
    {0x55, "1.Kanal 1 to wjazd nr:", "1.First relay is gate No.:"},
    {0x58, "5.Dodaj pilota lokalnego kanal 2:", "5.Add a local transmitter relay 2:"},
    {0x60, "10.Tryb kanalu nr2:", "10.Relay 2 operation mode"},
    {0x65, "2.Kanal 2 to wjazd nr:", "2.Second relay is gate No.:"},
    {0x70, "11.Zmien PIN:", "11.Change PIN:"},
    {0x71, "Podaj nowy PIN lub wyjdz B", "Press A to enter new PIN or press B for Menu"},
    {0x72, "Nowy PIN to ", "New PIN is "},
    {0x73, "Podaj nowy PIN", "Enter new PIN"},
    {0x80, "12.Zmien pilota MANAGERa:", "12.Change master transmitter:"},
    {0x90, "14.Przywroc ustawienia fabryczne:", "14.Restore factory settings:"},
    {0x91, "UWAGA! Wszystkie piloty zostana skasowane! Potwierdz A lub wyjdz B",
     "WARNING-All transmitters will be deleted! Press A to confirm or press B for Menu"},
    {0x92, "Prosze czekac...", "Please wait..."},
    {0xA0, "13.Zmien numer sterownika: ", "13.Change receiver number: "},
    {0xA1, "Podaj nowy numer sterownika A lub wyjdz B",
     "Press A to enter new receiver number or press B for Menu"},
    {0xB0, "Koniec konfigurowania pilotem MANAGERem", "End of master transmitter configuration"},
    {0xC0, "3.Pozycje zarejestrowanych pilotow: ", "3.Location of registered transmitters: "},
    {0xC1, "A pozycja poprzednia, B pozycja kolejna", "Press A for previous or press B for next"},
    {0xD0, "Wcisnij oba przyciski Pilota MANAGERa", "Press both buttons on the master transmitter"},
    {0xF0, "Podaj numer sterownika A", "Order the receiver number, press button A"},
    {0xF1, "Numer sterownika to ", "Receiver number is "},
    {0xF2, "Gotowe", "Ready"},
    {0xF3, "Podaj PIN", "Enter PIN"},
    {0xF4, "PIN nieprawidlowy!", "PIN incorrect!"},
    {0xFA, "Skopiowac pamiec wew. na zew.? Pomin A lub potwierdz B",
     "Copy internal memory to external? Press A to ignore or press B to confirm"},
    {0xFB, "Skopiowac pamiec zew. na wew.? Pomin A lub potwierdz B",
     "Copy external memory to internal? Press A to ignore or press B to confirm"},
    {0xFD, "Przywroc ustawienia fabryczne lub Wyslij Konfiguracje z PC Potwierdz A lub B Anuluj",
     "Restore factory settings or Configure By PC? Press A to confirm or press B to discard"},
}};

struct RelaySign {
    char32_t sign;
    std::string_view relay;
};

constexpr std::array<RelaySign, 9> kRelaySigns{{
    {U'|', "1+2"},
    {U'{', "1"},
    {U'}', "2"},
    {char32_t{0x7F}, "1+2"},
    {char32_t{0x80}, "1"},
    {char32_t{0x81}, "2"},
    {char32_t{0x82}, "1+2"},
    {char32_t{0x83}, "1"},
    {char32_t{0x84}, "2"},
}};

constexpr std::uint8_t kMessageMark = 0x05;

} // namespace

std::string_view display_message(std::uint8_t code, bool english) {
    for (const Message& m : kMessages) {
        if (m.code == code)
            return english ? m.english : m.polish;
    }
    return {};
}

std::string decode_display(std::span<const std::uint8_t> bytes, bool english) {
    std::string text;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const std::uint8_t previous = bytes[i - 1];
        if (previous == 0x00)
            continue;
        if (bytes[i] == kMessageMark)
            text += display_message(previous, english);
        else if (previous != kMessageMark)
            appendUtf8(text, previous);
    }
    if (!bytes.empty() && bytes.back() != kMessageMark && bytes.back() != 0x00)
        appendUtf8(text, bytes.back());
    return text;
}

std::string relay_of_display(std::string_view text) {
    const std::u32string characters = utf8ToCodePoints(text);
    std::string_view relay = "brak";
    for (const RelaySign& entry : kRelaySigns) {
        if (characters.find(entry.sign, 2) != std::u32string::npos)
            relay = entry.relay;
    }
    return std::string(relay);
}

} // namespace torvalink::receiver
