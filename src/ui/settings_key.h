#pragma once

// The settings store: on Windows the registry keys HKEY_CURRENT_USER\TorvaLink_VELMORA
// and HKEY_CURRENT_USER\TorvaLink_BT, elsewhere an INI file of the same name in the
// user's configuration folder, with the same groups and values. Booleans are
// stored as integers 0 and 1; any non-zero value reads as true.

#include <QString>
#include <memory>

class QSettings;

namespace torvalink::ui {

inline constexpr auto kProgramKey = "TorvaLink_VELMORA";
inline constexpr auto kBtKey = "TorvaLink_BT";

std::unique_ptr<QSettings> openSettingsKey(const char* key);

void writeBool(QSettings& settings, const QString& name, bool value);
bool readBool(QSettings& settings, const QString& name, bool fallback);

} // namespace torvalink::ui
