#pragma once

// Saving and opening offline files the way both editor tabs do it: the last
// folder under TorvaLink_BT/last_path, the proposed name "number-description",
// the .tvl extension, and a question before an existing file is replaced.

#include "offline/offline_file.h"
#include "ui/language.h"

#include <QString>

class QWidget;

namespace torvalink::offline {

// The folder of the last save, with its trailing separator, or empty.
QString lastOfflineFolder();

// Asks for a file name and writes the configuration atomically; false when
// nothing was written (cancelled, refused, or the write failed and was shown).
bool saveConfigurationAs(QWidget* parent, ui::Language language, const OfflineConfiguration& config,
                         SaveKind kind);

} // namespace torvalink::offline
