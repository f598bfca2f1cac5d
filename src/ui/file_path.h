#pragma once

// A path the user chose, as the core's file functions take it.

#include <QFile>
#include <QString>
#include <filesystem>

namespace torvalink::ui {

inline std::filesystem::path toPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

} // namespace torvalink::ui
