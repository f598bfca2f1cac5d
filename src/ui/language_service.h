#pragma once

// The interface language of the program: the texts of the language file in
// it, the Polish/English choice for texts the file lacks, and the English
// edition switch. The main window fills it; views and dialogs read their
// texts here and follow languageChanged.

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

    // Text in the interface language for messages the language file lacks.
    QString say(const QString& polish, const QString& english) const;
    // A message of the core (English) in the interface language.
    QString coreText(const std::string& message) const;

    // 0 Polish, 1 English, 2 the design texts (Polish; LNG neither 0 nor 1).
    quint8 jezyk() const { return m_jezyk; }
    void setJezyk(quint8 jezyk) { m_jezyk = jezyk; }
    bool english() const { return m_jezyk == 1; }

    // The English edition: English only, without a choice of language.
    bool anglik() const { return m_anglik; }
    void setAnglik(bool anglik);

    // Tells the views that the language was applied (languageChanged).
    void announce() { emit languageChanged(english()); }

signals:
    // Raised whenever the interface language is applied.
    void languageChanged(bool english);
    // Raised when the English-edition switch is known, so dialogs can adapt.
    void englishEditionChanged(bool anglik);

private:
    QHash<QString, QString> m_texts;
    quint8 m_jezyk = 0;
    bool m_anglik = false;
};

} // namespace torvalink::ui
