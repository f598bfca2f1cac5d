#pragma once

// The interface language of the program: the texts of the language file in
// it, the language of the built-in texts the file lacks, and the English
// edition switch. The main window fills it; views and dialogs read their
// texts here and follow languageChanged.

#include "ui/language.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <string>

namespace torvalink::ui {

class LanguageService : public QObject {
    Q_OBJECT

public:
    explicit LanguageService(QObject* parent = nullptr) : QObject(parent) {}

    // A text of the language file by key; empty when no table is loaded.
    QString text(const char* key) const;
    // Every text of the loaded language table.
    const QHash<QString, QString>& texts() const { return m_texts; }
    void setTexts(QHash<QString, QString> texts) { m_texts = std::move(texts); }

    // A built-in text (see ui::say) in the interface language.
    QString say(const char* english, const char* disambiguation = nullptr) const {
        return ui::say(m_language, english, disambiguation);
    }
    // A message of the core (English) in the interface language.
    QString coreText(const std::string& message) const;

    Language language() const { return m_language; }
    // Any language of the list; one other than Polish counts as jezyk 1
    // wherever the program only tells Polish from the rest.
    void setLanguage(Language language);

    // 0 Polish, 1 English, 2 the design texts (Polish; LNG neither 0 nor 1).
    quint8 jezyk() const { return m_jezyk; }
    void setJezyk(quint8 jezyk);
    bool english() const { return m_jezyk == 1; }

    // The English edition: English only, without a choice of language.
    bool anglik() const { return m_anglik; }
    void setAnglik(bool anglik);

    // Tells the views that the language was applied (languageChanged).
    void announce() { emit languageChanged(m_language); }

signals:
    // Raised whenever the interface language is applied.
    void languageChanged(ui::Language language);
    // Raised when the English-edition switch is known, so dialogs can adapt.
    void englishEditionChanged(bool anglik);

private:
    QHash<QString, QString> m_texts;
    quint8 m_jezyk = 0;
    Language m_language = Language::Polish;
    bool m_anglik = false;
};

} // namespace torvalink::ui
