/*
 * Opens a small non-modal window saying that the receiver management window is not ready yet. The
 * window is built on the first call as a child of the main window and found again by its object
 * name on later calls. Its title and texts are set on every call, so a language change made in the
 * meantime shows the next time it opens.
 */
#include "app/management_placeholder.h"

#include "app/main_window.h"
#include "ui/named_widget.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvalink::app {

void showManagementPlaceholder(Tfrm_main& main) {
    // This lookup and the two below match the names passed to ui::named at creation; if they
    // differ, a second window is built or findChild returns null.
    auto* window = main.findChild<QDialog*>(QStringLiteral("ManagementPlaceholder"));
    if (!window) {
        window = ui::named<QDialog>(&main, "ManagementPlaceholder");
        window->setWindowFlag(Qt::Window);
        auto* layout = new QVBoxLayout(window);
        auto* text = ui::named<QLabel>(window, "lblInfo");
        text->setWordWrap(true);
        layout->addWidget(text);
        auto* close = ui::named<QPushButton>(window, "btnZamknij");
        layout->addWidget(close, 0, Qt::AlignRight);
        QObject::connect(close, &QPushButton::clicked, window, &QDialog::close);
        window->resize(420, 150);
    }
    window->setWindowTitle(QStringLiteral("TorvaLink_BT"));
    window->findChild<QLabel*>(QStringLiteral("lblInfo"))
        ->setText(main.say(QStringLiteral("Okno zarządzania odbiornikiem TorvaLink_BT nie jest "
                                          "jeszcze gotowe w tej wersji programu."),
                           QStringLiteral("The TorvaLink_BT receiver management window is not "
                                          "built yet in this version of the program.")));
    window->findChild<QPushButton*>(QStringLiteral("btnZamknij"))
        ->setText(main.say(QStringLiteral("Zamknij"), QStringLiteral("Close")));
    window->show();
    window->raise();
}

} // namespace torvalink::app
