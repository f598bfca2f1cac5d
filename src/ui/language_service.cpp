#include "ui/language_service.h"

#include "ui/core_message.h"

namespace torvalink::ui {

QString LanguageService::text(const char* key) const {
    return m_texts.value(QLatin1String(key));
}

QString LanguageService::coreText(const std::string& message) const {
    return coreMessage(message, m_language);
}

void LanguageService::setLanguage(Language language) {
    m_language = language;
    m_jezyk = language == Language::Polish ? 0 : 1;
}

void LanguageService::setJezyk(quint8 jezyk) {
    m_jezyk = jezyk;
    m_language = jezyk == 1 ? Language::English : Language::Polish;
}

void LanguageService::setAnglik(bool anglik) {
    m_anglik = anglik;
    emit englishEditionChanged(anglik);
}

} // namespace torvalink::ui
