#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace torvalink::ui {

QLocale interfaceLocale(Language language) {
    return languageEntry(language).locale;
}

bool useQtTranslations(Language language) {
    QLocale::setDefault(interfaceLocale(language));
    static QTranslator* installed = nullptr;
    static QString installedCode;
    const QString code = languageEntry(language).code;
    if (installed && (language == Language::English || installedCode != code)) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (language == Language::English)
        return true;
    if (!installed) {
        auto* translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral("qtbase_") + code,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete translator;
            return false;
        }
        installed = translator;
        installedCode = code;
    }
    QCoreApplication::removeTranslator(installed); // installed once, however often asked
    return QCoreApplication::installTranslator(installed);
}

} // namespace torvalink::ui
