#pragma once

// Start of the window benchmarks: the program's windows on the offscreen
// platform over a generated database, with message boxes refused loudly.

#include "app/program_start.h"
#include "app/program_windows.h"
#include "common/atomic_file.h"
#include "database/receiver_database.h"
#include "support/generated_database.h"
#include "ui/message_box.h"

#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace torvalink::bench {

// A box would wait for a person: here it is a fault of the benchmark.
class NoBoxes : public ui::DialogResponder {
public:
    bool answerBox(const ui::BoxRequest& request) override {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(request.text));
        std::abort();
    }
    QString answerFile(const ui::FileRequest&) override { return {}; }
};

// Creates the windows and loads a generated database saved in `folder`;
// false when it cannot be written or loaded. `adjust` may change the
// installation settings first (key material, say).
inline bool
createWindowsOnGeneratedDatabase(const QTemporaryDir& folder, const DatabaseShape& shape,
                                 const std::function<void(InstallationSettings&)>& adjust = {}) {
    app::AppContext context = app::loadAppContext(QApplication::applicationDirPath());
    context.installation = benchInstallationSettings();
    if (adjust)
        adjust(*context.installation);
    app::createWindows(std::move(context));
    ReceiverDatabase* db = app::windows().mainWindow->database();
    const std::filesystem::path file = folder.filePath(QStringLiteral("DBfile.xml")).toStdString();
    if (!writeFileAtomically(file, generatedDatabaseText(shape)) || !db->wczytaj_dane(file))
        return false;
    db->setDBfile(file);
    return true;
}

} // namespace torvalink::bench
