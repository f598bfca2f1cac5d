#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace torvalink::ui {

QLocale interfaceLocale(bool english) {
    return english ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                   : QLocale(QLocale::Polish, QLocale::Poland);
}

bool useQtTranslations(bool english) {
    QLocale::setDefault(interfaceLocale(english));
    static QTranslator* polish = nullptr;
    if (english) {
        if (polish)
            QCoreApplication::removeTranslator(polish);
        return true;
    }
    if (!polish) {
        polish = new QTranslator(QCoreApplication::instance());
        if (!polish->load(QStringLiteral("qtbase_pl"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            delete polish;
            polish = nullptr;
            return false;
        }
    }
    QCoreApplication::removeTranslator(polish); // installed once, however often asked
    return QCoreApplication::installTranslator(polish);
}

} // namespace torvalink::ui
