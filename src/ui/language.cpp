#include "ui/language.h"

#include <QTranslator>
#include <memory>

namespace torvalink::ui {

namespace {

// The context every built-in text is filed under in the catalogues.
constexpr char kContext[] = "TorvaLink";

std::vector<LanguageEntry>& list() {
    static std::vector<LanguageEntry> entries = {
        {QStringLiteral("pl"), QStringLiteral("Polski"), QLocale(QLocale::Polish, QLocale::Poland)},
        // English is the language of the code: it needs no catalogue.
        {QStringLiteral("en"), QStringLiteral("English"),
         QLocale(QLocale::English, QLocale::UnitedKingdom)},
    };
    return entries;
}

// One translator per language, loaded at the first text asked for; null for
// a language without a catalogue.
const QTranslator* catalogue(Language language) {
    static std::vector<std::unique_ptr<QTranslator>> loaded;
    static std::vector<bool> tried;
    const auto index = static_cast<std::size_t>(language);
    if (index >= tried.size()) {
        tried.resize(list().size(), false);
        loaded.resize(list().size());
    }
    if (!tried[index]) {
        tried[index] = true;
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral(":/i18n/torvalink_") + list()[index].code))
            loaded[index] = std::move(translator);
    }
    return loaded[index].get();
}

} // namespace

const std::vector<LanguageEntry>& languages() {
    return list();
}

const LanguageEntry& languageEntry(Language language) {
    const auto index = static_cast<std::size_t>(language);
    return index < list().size() ? list()[index] : list()[0];
}

std::optional<Language> languageForCode(QStringView code) {
    for (std::size_t i = 0; i < list().size(); ++i) {
        if (list()[i].code == code)
            return static_cast<Language>(i);
    }
    return std::nullopt;
}

Language addLanguage(LanguageEntry entry) {
    if (const auto known = languageForCode(entry.code))
        return *known;
    list().push_back(std::move(entry));
    return static_cast<Language>(list().size() - 1);
}

QString say(Language language, const char* english, const char* disambiguation) {
    return translate(language, kContext, english, disambiguation);
}

QString translate(Language language, const char* context, const char* english,
                  const char* disambiguation) {
    if (language != Language::English && static_cast<std::size_t>(language) < list().size()) {
        if (const QTranslator* translator = catalogue(language)) {
            QString text = translator->translate(context, english, disambiguation);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString::fromUtf8(english);
}

} // namespace torvalink::ui
