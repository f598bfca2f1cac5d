#include "ui/core_message.h"

#include <QList>
#include <algorithm>
#include <utility>

namespace torvalink::ui {

namespace {

// Longer phrases are tried first, so "cannot read the whole file" wins over
// "cannot read". Keep the English exactly as the core writes it; the wording
// in other languages is in the catalogues, under CoreMessage.
constexpr const char* kPhrases[] = {
    // Files and folders.
    "cannot open: it is a folder",
    "cannot open",
    "cannot read the whole file",
    "cannot read the element to change",
    "cannot read",
    "cannot create its folder",
    "cannot create a temporary file in its folder",
    "cannot write (is the disk full?)",
    "cannot replace the file",
    "is not a regular file",
    "is too large",
    "changed by another program",
    "cannot find the program's folder",
    "cannot write",
    "cannot flush to disk",
    "cannot close",
    "cannot lock",
    "cannot create the folder",
    "cannot move the unreadable file aside",
    "not a regular file",
    "no such file",
    "the file is too large (more than ",
    "too large for a day of history",
    "the file is being changed by another program; try again later",
    "system error ",
    // Serial ports.
    " bit/s is not supported on this system",
    "is not a serial device",
    "is in use by another program",
    "cannot be opened exclusively",
    "cannot read the line settings",
    "cannot set the line settings",
    "another port is open in this program",
    "cannot start the reader thread",
    // Offline files and history days.
    "is not a whole number",
    "is not an integer",
    "attribute obiekt is missing",
    "attribute ",
    "is not an eight-digit receiver number",
    // XML.
    "not a well-formed XML document",
    "not a well-formed XML file",
    "more than one root element or text outside the root",
    "its XML structure cannot be followed",
    "no root element",
    "the root element is <",
    "the root element <installation> is missing",
    "the settings element <set> is missing",
    "the password entry <p> is empty or damaged",
    ", line ",
    " at byte ",
    "at character ",
    // The XML parser's own descriptions.
    "Error parsing document declaration/processing instruction",
    "Error parsing comment",
    "Error parsing CDATA section",
    "Error parsing document type declaration",
    "Error parsing start element tag",
    "Error parsing element attribute",
    "Error parsing end element tag",
    "Start-end tags mismatch",
    "No document element found",
    "Could not determine tag type",
    // The receiver database.
    "not a usable receiver database",
    "its values cannot be read (made by another installation, or damaged)",
    "cannot be read (made by another installation, or damaged)",
    "receiver #",
    "no database file is chosen",
    "no database is loaded",
    "the receiver is not in the database (it may have been changed meanwhile)",
    "there is no receiver with this number",
    "a receiver with this number exists already",
    "a receiver number has exactly eight digits",
    "the deleted receiver is back, with its transmitter history",
    "no transmitter with serial ",
    " under this receiver",
    "the password cannot be empty",
    "the password holds characters that cannot be stored",
    "the new password cannot be empty",
    "the new passwords differ",
    "the old password is wrong",
    "nothing was changed",
    "nothing was saved",
    "nothing was imported",
    // Offline configuration files: values a receiver cannot hold.
    " is not a whole number",
    " is not within ",
    " is too long for the receiver, characters at most: ",
    "too many transmitters for a receiver's table, at most: ",
    "a service code has one to eight digits, at most ",
    "attribute obiekt is missing",
    "attribute ",
    // The system's reasons as the C library words them.
    "Permission denied",
    "No such file or directory",
    "No space left on device",
    "Read-only file system",
    "Is a directory",
    "Not a directory",
    "Too many levels of symbolic links",
    "Disk quota exceeded",
    "Input/output error",
    "Device or resource busy",
    "No such device or address",
    "No such device",
    "Inappropriate ioctl for device",
    "Resource temporarily unavailable",
    "Operation not permitted",
};

// The phrases the language's catalogue words differently, longest first.
QList<std::pair<std::string_view, QString>> phrasesLongestFirst(Language language) {
    QList<std::pair<std::string_view, QString>> sorted;
    for (const char* phrase : kPhrases) {
        QString text = translate(language, "CoreMessage", phrase);
        if (text != QLatin1String(phrase))
            sorted.append({phrase, std::move(text)});
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return sorted;
}

} // namespace

QString coreMessage(std::string_view message, Language language) {
    const auto phrases = phrasesLongestFirst(language);
    if (phrases.isEmpty())
        return QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size()));
    // One pass from the left: what was translated is never looked at again.
    QString out;
    std::size_t copiedUpTo = 0;
    std::size_t i = 0;
    while (i < message.size()) {
        const std::pair<std::string_view, QString>* hit = nullptr;
        for (const auto& phrase : phrases) {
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
