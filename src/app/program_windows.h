#pragma once

// Every window of the program is created once at start, in a fixed order, and
// reached through the one reference kept here until the program ends.

#include "app/main_window.h"

#include <QList>
#include <memory>

class QWidget;

namespace torvalink::programmer {
class AddTransmitterDialog;
class ReceiverConfigDialog;
} // namespace torvalink::programmer
namespace torvalink::receiver {
class ManagementWindow;
}
namespace torvalink::offline {
class OfflineEditorTab;
}

namespace torvalink::app {

class PolishAboutDialog;
class EnglishAboutDialog;
class AddReceiverDialog;
class DatabaseLocationDialog;
class LoginDialog;
class ProgrammingLogWindow;
class SettingsDialog;

struct Windows {
    MainWindow* mainWindow = nullptr;
    DatabaseLocationDialog* databaseLocationDialog = nullptr;
    LoginDialog* loginDialog = nullptr;
    SettingsDialog* settingsDialog = nullptr;
    PolishAboutDialog* polishAboutDialog = nullptr;
    AddReceiverDialog* addReceiverDialog = nullptr;
    ProgrammingLogWindow* programmingLogWindow = nullptr;
    EnglishAboutDialog* englishAboutDialog = nullptr;
    programmer::ReceiverConfigDialog* receiverConfigDialog = nullptr;
    programmer::AddTransmitterDialog* addTransmitterDialog =
        nullptr; // opened by the offline editor with its table
    receiver::ManagementWindow* managementWindow =
        nullptr;                                        // receiver management, a window of its own
    offline::OfflineEditorTab* offlineEditor = nullptr; // the management window's offline tab

    // In creation order; the language file is applied to these.
    QList<QWidget*> all() const;
};

// The program's windows; valid between createWindows and destroyWindows.
Windows& windows();
void createWindows(AppContext context);
void destroyWindows();

} // namespace torvalink::app
