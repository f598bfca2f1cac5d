#pragma once

// The languages of the program's interface. Every built-in text is written in
// English in the code and passed through say(); the other languages' wording
// lives in Qt Linguist catalogues (translations/torvalink_<code>.ts, compiled
// into the program). A language is one catalogue and one entry of the list in
// language.cpp; texts a catalogue lacks stay English.

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

namespace torvalink::ui {

// A position in languages(); Polish and English are the first two.
enum class Language : int { Polish = 0, English = 1 };

struct LanguageEntry {
    QString code;       // "pl": the element of lng.xml and the catalogue's suffix
    QString nativeName; // how the language names itself
    QLocale locale;     // dates, numbers and Qt's own texts
};

const std::vector<LanguageEntry>& languages();
const LanguageEntry& languageEntry(Language language);
std::optional<Language> languageForCode(QStringView code);

// Adds a language at run time (a catalogue shipped beside the program, or a
// test's); returns its value.
Language addLanguage(LanguageEntry entry);

// The language of windows that only know Polish and English: the English
// edition switch, or the language chosen in the settings.
inline Language polishOrEnglish(bool english) {
    return english ? Language::English : Language::Polish;
}

// The built-in text `english` in `language`. The same English may need two
// wordings in another language; `disambiguation` tells them apart.
QString say(Language language, const char* english, const char* disambiguation = nullptr);

// The same for texts filed under a context of their own (the core's phrases).
QString translate(Language language, const char* context, const char* english,
                  const char* disambiguation = nullptr);

} // namespace torvalink::ui
