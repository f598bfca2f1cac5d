#include "ui/settings_key.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace torvalink::ui {

std::unique_ptr<QSettings> openSettingsKey(const char* key) {
#ifdef Q_OS_WIN
    return std::make_unique<QSettings>(
        QStringLiteral("HKEY_CURRENT_USER\\") + QString::fromLatin1(key), QSettings::NativeFormat);
#else
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(folder);
    return std::make_unique<QSettings>(folder + QLatin1Char('/') + QString::fromLatin1(key) +
                                           QStringLiteral(".ini"),
                                       QSettings::IniFormat);
#endif
}

void writeBool(QSettings& settings, const QString& name, bool value) {
    settings.setValue(name, value ? 1 : 0);
}

bool readBool(QSettings& settings, const QString& name, bool fallback) {
    if (!settings.contains(name))
        return fallback;
    return settings.value(name).toInt() != 0;
}

} // namespace torvalink::ui
