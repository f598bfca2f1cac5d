#include "ui/save_file_name.h"

#include <QDir>
#include <QFileInfo>

namespace torvalink::ui {

QString chooseSaveFileWithSuffix(QWidget* parent, BoxFamily family,
                                 const SaveFileRequest& request) {
    QString file = chooseSaveFile(parent, request.caption, request.proposedPath, request.filter);
    if (file.isEmpty() || file.endsWith(request.suffix, Qt::CaseInsensitive))
        return file;
    file += request.suffix;
    if (QFileInfo::exists(file) &&
        !askDestructive(parent, family,
                        request.replaceQuestion.arg(QDir::toNativeSeparators(file))))
        return {};
    return file;
}

} // namespace torvalink::ui
