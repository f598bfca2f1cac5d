#include "ui/language_service.h"

#include "ui/core_message.h"

namespace torvalink::ui {

QString LanguageService::text(const char* key) const {
    return m_texts.value(QLatin1String(key));
}

QString LanguageService::say(const QString& polish, const QString& english) const {
    return m_jezyk == 1 ? english : polish;
}

QString LanguageService::coreText(const std::string& message) const {
    return coreMessage(message, m_jezyk == 1);
}

void LanguageService::setAnglik(bool anglik) {
    m_anglik = anglik;
    emit englishEditionChanged(anglik);
}

} // namespace torvalink::ui
