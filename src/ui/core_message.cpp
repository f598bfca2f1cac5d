#include "ui/core_message.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace torvalink::ui {

namespace {

struct Phrase {
    std::string_view english;
    const char* polish;
};

// Longer phrases are tried first, so "cannot read the whole file" wins over
// "cannot read". Keep the English exactly as the core writes it.
constexpr Phrase kPhrases[] = {
    // Files and folders.
    {"cannot open: it is a folder", "nie można otworzyć: to jest folder"},
    {"cannot open", "nie można otworzyć"},
    {"cannot read the whole file", "nie można odczytać całego pliku"},
    {"cannot read the element to change", "nie można odczytać elementu do zmiany"},
    {"cannot read", "nie można odczytać"},
    {"cannot create its folder", "nie można utworzyć jego folderu"},
    {"cannot create a temporary file in its folder",
     "nie można utworzyć pliku tymczasowego w jego folderze"},
    {"cannot write (is the disk full?)", "nie można zapisać (czy dysk nie jest pełny?)"},
    {"cannot replace the file", "nie można zastąpić pliku"},
    {"is not a regular file", "nie jest zwykłym plikiem"},
    {"is too large", "jest za duży"},
    {"changed by another program", "zmieniony przez inny program"},
    {"cannot find the program's folder", "nie można ustalić folderu programu"},
    {"cannot write", "nie można zapisać"},
    {"cannot flush to disk", "nie można zapisać na dysk"},
    {"cannot close", "nie można zamknąć"},
    {"cannot lock", "nie można zablokować"},
    {"cannot create the folder", "nie można utworzyć folderu"},
    {"cannot move the unreadable file aside", "nie można odsunąć nieczytelnego pliku"},
    {"not a regular file", "to nie jest zwykły plik"},
    {"no such file", "nie ma takiego pliku"},
    {"the file is too large (more than ", "plik jest za duży (ponad "},
    {"too large for a day of history", "za duży jak na jeden dzień historii"},
    {"the file is being changed by another program; try again later",
     "plik jest właśnie zmieniany przez inny program; spróbuj ponownie później"},
    {"system error ", "błąd systemu "},
    // Serial ports.
    {" bit/s is not supported on this system", " bit/s nie jest obsługiwane w tym systemie"},
    {"is not a serial device", "nie jest portem szeregowym"},
    {"is in use by another program", "jest używany przez inny program"},
    {"cannot be opened exclusively", "nie można otworzyć go na wyłączność"},
    {"cannot read the line settings", "nie można odczytać ustawień łącza"},
    {"cannot set the line settings", "nie można ustawić parametrów łącza"},
    {"another port is open in this program", "w programie jest już otwarty inny port"},
    {"cannot start the reader thread", "nie można uruchomić wątku odczytu"},
    // Offline files and history days.
    {"is not a whole number", "nie jest liczbą całkowitą"},
    {"is not an integer", "nie jest liczbą całkowitą"},
    {"attribute obiekt is missing", "brak atrybutu obiekt"},
    {"attribute ", "atrybut "},
    {"is not an eight-digit receiver number", "nie jest ośmiocyfrowym numerem obiektu"},
    // XML.
    {"not a well-formed XML document", "to nie jest poprawny dokument XML"},
    {"not a well-formed XML file", "to nie jest poprawny plik XML"},
    {"more than one root element or text outside the root",
     "więcej niż jeden element główny lub tekst poza elementem głównym"},
    {"its XML structure cannot be followed", "nie można odczytać jego struktury XML"},
    {"no root element", "brak elementu głównego"},
    {"the root element is <", "elementem głównym jest <"},
    {"the root element <installation> is missing", "brak elementu głównego <installation>"},
    {"the settings element <set> is missing", "brak elementu ustawień <set>"},
    {"the password entry <p> is empty or damaged", "wpis hasła <p> jest pusty lub uszkodzony"},
    {", line ", ", wiersz "},
    {" at byte ", " w bajcie "},
    {"at character ", "przy znaku "},
    // The XML parser's own descriptions.
    {"Error parsing document declaration/processing instruction",
     "błąd w deklaracji dokumentu lub instrukcji przetwarzania"},
    {"Error parsing comment", "błąd w komentarzu"},
    {"Error parsing CDATA section", "błąd w sekcji CDATA"},
    {"Error parsing document type declaration", "błąd w deklaracji typu dokumentu"},
    {"Error parsing start element tag", "błąd w znaczniku otwierającym"},
    {"Error parsing element attribute", "błąd w atrybucie elementu"},
    {"Error parsing end element tag", "błąd w znaczniku zamykającym"},
    {"Start-end tags mismatch", "znaczniki otwierający i zamykający nie pasują do siebie"},
    {"No document element found", "nie znaleziono elementu głównego"},
    {"Could not determine tag type", "nie można ustalić rodzaju znacznika"},
    // The receiver database.
    {"not a usable receiver database", "to nie jest użyteczna baza obiektów"},
    {"its values cannot be read (made by another installation, or damaged)",
     "nie można odczytać jej wartości (pochodzi z innej instalacji lub jest uszkodzona)"},
    {"cannot be read (made by another installation, or damaged)",
     "jest nieczytelny (pochodzi z innej instalacji lub jest uszkodzony)"},
    {"receiver #", "odbiornik nr "},
    {"no database file is chosen", "nie wybrano pliku bazy danych"},
    {"no database is loaded", "baza danych nie jest wczytana"},
    {"the receiver is not in the database (it may have been changed meanwhile)",
     "odbiornika nie ma w bazie (mogła zostać w międzyczasie zmieniona)"},
    {"there is no receiver with this number", "nie ma odbiornika o tym numerze"},
    {"a receiver with this number exists already", "odbiornik o tym numerze już istnieje"},
    {"a receiver number has exactly eight digits", "numer odbiornika ma dokładnie osiem cyfr"},
    {"the deleted receiver is back, with its transmitter history",
     "usunięty odbiornik wrócił razem z historią pilotów"},
    {"no transmitter with serial ", "brak pilota o numerze seryjnym "},
    {" under this receiver", " w tym odbiorniku"},
    {"the password cannot be empty", "hasło nie może być puste"},
    {"the password holds characters that cannot be stored",
     "hasło zawiera znaki, których nie można zapisać"},
    {"the new password cannot be empty", "nowe hasło nie może być puste"},
    {"the new passwords differ", "nowe hasła się różnią"},
    {"the old password is wrong", "stare hasło jest błędne"},
    {"nothing was changed", "nic nie zostało zmienione"},
    {"nothing was saved", "nic nie zostało zapisane"},
    {"nothing was imported", "nic nie zostało zaimportowane"},
    // Offline configuration files: values a receiver cannot hold.
    {" is not a whole number", " nie jest liczbą całkowitą"},
    {" is not within ", " nie mieści się w zakresie "},
    {" is too long for the receiver, characters at most: ",
     " jest za długi dla odbiornika, najwyżej znaków: "},
    {"too many transmitters for a receiver's table, at most: ",
     "za dużo pilotów dla tabeli odbiornika, najwyżej: "},
    {"a service code has one to eight digits, at most ",
     "kod serwisowy ma od jednej do ośmiu cyfr, najwyżej "},
    {"attribute obiekt is missing", "brak atrybutu obiekt"},
    {"attribute ", "atrybut "},
    // The system's reasons as the C library words them.
    {"Permission denied", "brak uprawnień"},
    {"No such file or directory", "nie ma takiego pliku ani folderu"},
    {"No space left on device", "brak miejsca na dysku"},
    {"Read-only file system", "system plików tylko do odczytu"},
    {"Is a directory", "to jest folder"},
    {"Not a directory", "to nie jest folder"},
    {"Too many levels of symbolic links", "zbyt wiele poziomów dowiązań symbolicznych"},
    {"Disk quota exceeded", "przekroczony przydział dysku"},
    {"Input/output error", "błąd wejścia/wyjścia"},
    {"Device or resource busy", "urządzenie lub zasób jest zajęty"},
    {"No such device or address", "nie ma takiego urządzenia ani adresu"},
    {"No such device", "nie ma takiego urządzenia"},
    {"Inappropriate ioctl for device", "niewłaściwa operacja dla tego urządzenia"},
    {"Resource temporarily unavailable", "zasób chwilowo niedostępny"},
    {"Operation not permitted", "operacja niedozwolona"},
};

const QList<std::pair<std::string_view, QString>>& phrasesLongestFirst() {
    static const QList<std::pair<std::string_view, QString>> list = [] {
        QList<std::pair<std::string_view, QString>> sorted;
        for (const Phrase& p : kPhrases)
            sorted.append({p.english, QString::fromUtf8(p.polish)});
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
            return a.first.size() > b.first.size();
        });
        return sorted;
    }();
    return list;
}

} // namespace

QString coreMessage(std::string_view message, bool english) {
    if (english)
        return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // One pass from the left: what was translated is never looked at again.
    QString out;
    std::size_t copiedUpTo = 0;
    std::size_t i = 0;
    while (i < message.size()) {
        const std::pair<std::string_view, QString>* hit = nullptr;
        for (const auto& phrase : phrasesLongestFirst()) {
            if (message.substr(i, phrase.first.size()) == phrase.first) {
                hit = &phrase;
                break;
            }
        }
        if (!hit) {
            ++i;
            continue;
        }
        const std::string_view before = message.substr(copiedUpTo, i - copiedUpTo);
        out += QString::fromUtf8(before.data(), static_cast<qsizetype>(before.size()));
        out += hit->second;
        i += hit->first.size();
        copiedUpTo = i;
    }
    const std::string_view rest = message.substr(copiedUpTo);
    out += QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
    return out;
}

} // namespace torvalink::ui
