/*
 * Runs the save-as flow that the editors share. It proposes a name from the configuration's
 * settings, puts it in the folder of the last save and asks for the final path. It adds .tvl when
 * no extension was typed, stores the folder, then writes the file and reports the result. Each
 * path that returns false either shows its own message or shows nothing, as on cancel.
 */
#include "offline/offline_file_dialogs.h"

#include "ui/core_message.h"
#include "ui/file_path.h"
#include "ui/language.h"
#include "ui/message_box.h"
#include "ui/settings_key.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace torvalink::offline {

namespace {
// Holds the folder of the last save. lastOfflineFolder reads it, and each accepted path overwrites
// it.
const QString kLastPath = QStringLiteral("last_path");
} // namespace

QString lastOfflineFolder() {
    return ui::openSettingsKey(ui::kBtKey)->value(kLastPath).toString();
}

bool saveConfigurationAs(QWidget* parent, ui::Language language, const OfflineConfiguration& config,
                         SaveKind kind) {
    // With no settings, the number and description are both empty, so the proposed name is "-"
    // alone.
    const OfflineSettings settings = config.settings.value_or(OfflineSettings{});
    const QString name = QString::fromStdString(proposedFileName(settings.obiekt, settings.opis));
    const QString folder = lastOfflineFolder();
    QString file = ui::chooseSaveFile(parent, ui::say(language, "Save"),
                                      folder.isEmpty() ? name : QDir(folder).filePath(name),
                                      QStringLiteral("torvalink (*.tvl)"));
    if (file.isEmpty())
        return false;
    // Only a name with no suffix gets .tvl, so "gate.xml" is kept as typed.
    if (QFileInfo(file).suffix().isEmpty()) {
        // The dialog asked about the name as typed, not about the one with the extension.
        file += QStringLiteral(".tvl");
        if (QFileInfo::exists(file) &&
            !ui::askDestructive(parent, ui::BoxFamily::Bt,
                                ui::say(language, "%1 already exists. Replace it?")
                                    .arg(QDir::toNativeSeparators(file))))
            return false;
    }
    // The folder is stored before the write, so it is remembered even when the save then fails.
    ui::openSettingsKey(ui::kBtKey)
        ->setValue(kLastPath,
                   QDir::toNativeSeparators(QFileInfo(file).absolutePath() + QLatin1Char('/')));
    const Status saved = saveOfflineFile(ui::toPath(file), config, kind);
    if (!saved) {
        ui::showError(parent, ui::BoxFamily::Bt, ui::coreMessage(saved.error(), language));
        return false;
    }
    ui::showInformation(parent, ui::BoxFamily::Bt,
                        ui::say(language, "Saved:\n%1").arg(QDir::toNativeSeparators(file)));
    return true;
}

} // namespace torvalink::offline
