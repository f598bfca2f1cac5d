#pragma once

// Grabs a widget into a PNG file and says so on the console.

#include <QString>
#include <QWidget>
#include <cstdio>

inline bool savePng(QWidget* widget, const QString& path) {
    const bool ok = widget->grab().save(path);
    std::fprintf(ok ? stdout : stderr, "%s %s\n", ok ? "wrote" : "cannot write", qPrintable(path));
    return ok;
}
