#pragma once

// A save dialog whose file must carry one extension (an export the
// spreadsheet finds by its .csv): the extension is added when the typed name
// lacks it.

#include "ui/message_box.h"

#include <QString>

class QWidget;

namespace torvalink::ui {

struct SaveFileRequest {
    QString caption;
    QString proposedPath;
    QString filter;
    QString suffix;          // ".csv"
    QString replaceQuestion; // "%1" = the file; asked before replacing under the added name
};

// The chosen file, empty when cancelled. The dialog asked about replacing the
// name as typed only, so a file under the name with the added extension is
// replaced only when the user says Yes (No is the default).
QString chooseSaveFileWithSuffix(QWidget* parent, BoxFamily family, const SaveFileRequest& request);

} // namespace torvalink::ui
