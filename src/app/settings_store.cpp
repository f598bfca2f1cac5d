#include "app/settings_store.h"

#include "ui/window_fit.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>

namespace torvalink::app {

namespace {

const QString kMainWindowGroup = QStringLiteral("frm_main");

} // namespace

StartupSettings readStartupSettings(QSettings& key, const QString& programFolder,
                                    const QString& defaultDbFile, bool autoIncDesignState) {
    StartupSettings s;
    s.backupFolder = key.value(QStringLiteral("backup"), programFolder).toString();
    key.setValue(QStringLiteral("backup"), s.backupFolder);

    s.lng = key.value(QStringLiteral("LNG"), 0).toInt();
    key.setValue(QStringLiteral("LNG"), s.lng);

    s.anglik = readBool(key, QStringLiteral("anglik"), false);
    writeBool(key, QStringLiteral("anglik"), s.anglik);

    s.hasAutoInc = key.contains(QStringLiteral("autoinc_1"));
    s.autoInc = readBool(key, QStringLiteral("autoinc_1"), autoIncDesignState);
    if (!s.hasAutoInc)
        writeBool(key, QStringLiteral("autoinc_1"), s.autoInc);

    s.firstRun = !key.childGroups().contains(kMainWindowGroup);
    const QString dbName =
        s.firstRun ? QStringLiteral("DB") : kMainWindowGroup + QStringLiteral("/DB");
    s.dbFile = key.value(dbName, defaultDbFile).toString();
    key.setValue(dbName, s.dbFile);
    key.sync();
    return s;
}

void storeWindowPlacement(QSettings& settings, const QString& group, const QWidget& window) {
    settings.beginGroup(group);
    const QRect normal =
        window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
    settings.setValue(QStringLiteral("Left"), normal.x());
    settings.setValue(QStringLiteral("Top"), normal.y());
    settings.setValue(QStringLiteral("Width"), normal.width());
    settings.setValue(QStringLiteral("Height"), normal.height());
    writeBool(settings, QStringLiteral("Maximized"), window.isMaximized());
    settings.endGroup();
    settings.sync();
}

bool restoreWindowPlacement(QSettings& settings, const QString& group, QWidget& window) {
    settings.beginGroup(group);
    const QRect stored(settings.value(QStringLiteral("Left")).toInt(),
                       settings.value(QStringLiteral("Top")).toInt(),
                       settings.value(QStringLiteral("Width")).toInt(),
                       settings.value(QStringLiteral("Height")).toInt());
    const QScreen* screen = QGuiApplication::screenAt(stored.center());
    const bool usable = settings.contains(QStringLiteral("Width")) &&
                        settings.contains(QStringLiteral("Height")) && screen &&
                        screen->availableGeometry().contains(stored);
    if (usable) {
        window.setGeometry(stored);
        ui::fitToScreen(window); // the frame around it too
        if (readBool(settings, QStringLiteral("Maximized"), false))
            window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    settings.endGroup();
    return usable;
}

QString defaultDatabaseFile() {
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::toNativeSeparators(appData + QStringLiteral("/Velmora/DBfile_Power_VELMORA.xml"));
}

} // namespace torvalink::app
