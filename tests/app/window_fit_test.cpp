// Every window and dialog of the program on a laptop screen of 1366 x 768.
// CTest runs this twice, at QT_SCALE_FACTOR 1 and 1.5, on the offscreen
// platform configured with that one screen (laptop_screen.json); a frame that
// leaves the screen's free area fails.

#include "app/app_fixture.h"
#include "app/login_dialog.h"
#include "app/program_start.h"
#include "app/programming_log_window.h"
#include "offline/offline_editor_tab.h"
#include "offline/summary_dialog.h"
#include "offline/transfer_result_dialog.h"
#include "programmer/add_transmitter_dialog.h"
#include "programmer/receiver_config_dialog.h"
#include "receiver/download_progress.h"
#include "receiver/history_range_dialog.h"
#include "receiver/management_window.h"
#include "receiver/receiver_number_prompt.h"
#include "ui/window_fit.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <cstdio>
#include <cstdlib>

namespace torvalink::test {
namespace {

using app::windows;

// Fixture that starts the program through AppTest and checks that every shown top-level window
// lies within the primary screen's available geometry.
class WindowFitTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ui::keepWindowsOnScreen(); // as the program does at start
    }

    // Free area of the primary screen, without its panels, read anew on each call.
    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    // Every visible window lies on the free area; its size in device pixels is noted.
    void expectAllOnScreen(const QString& when) {
        // Pending show and layout events are handled first so the geometries read below are
        // current.
        QApplication::processEvents();
        // Frame sizes are in logical pixels; multiplied by the device pixel ratio they print in
        // device pixels, 1.5 times larger at scale 1.5.
        const double scale = QGuiApplication::primaryScreen()->devicePixelRatio();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // Hidden windows, popups and tooltips are passed over.
            if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip)
                continue;
            const QRect frame = w->frameGeometry();
            // The whole frame, title bar included, must lie within the free area; the message
            // names the window and its rectangle.
            EXPECT_TRUE(available().contains(frame))
                << when.toStdString() << ": " << w->objectName().toStdString() << " at "
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height()
                << " on " << available().width() << "x" << available().height();
            // One table row per window goes to standard output for reading the sizes; it does not
            // change the result.
            std::printf("%-24s %-22s %5.0f x %4.0f\n", qPrintable(when),
                        qPrintable(w->objectName()), frame.width() * scale, frame.height() * scale);
            // No picture squeezed: a view lower than its content scrolls.
            for (const QLabel* picture : w->findChildren<QLabel*>()) {
                // Only visible labels with a pixmap are checked: each must be at least as tall as
                // its minimum size hint.
                if (picture->isVisible() && !picture->pixmap().isNull()) {
                    EXPECT_GE(picture->height(), picture->minimumSizeHint().height())
                        << when.toStdString() << ": " << picture->objectName().toStdString()
                        << " cut";
                }
            }
        }
    }

    // Shows a window, checks it with the rest, hides it again.
    void expectFits(QWidget* window, const QString& when) {
        // Each window is checked together with whatever else is visible at the time, such as the
        // main window.
        window->show();
        expectAllOnScreen(when);
        window->hide();
    }

    // Both wczytaj_jezyk with the language code and setJezyk with 1 for English or 0 for Polish
    // are called.
    void useLanguage(bool english) {
        main()->wczytaj_jezyk(english ? QStringLiteral("en") : QStringLiteral("pl"));
        main()->language().setJezyk(english ? 1 : 0);
    }
};

TEST_F(WindowFitTest, EveryWindowFitsTheScreenInBothLanguages) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Geometry is in logical pixels; times the ratio it must come to 1366 x 768 at either scale,
    // within one pixel for rounding at 1.5.
    const QSize device = screen->geometry().size() * screen->devicePixelRatio();
    ASSERT_TRUE(std::abs(device.width() - 1366) <= 1 && std::abs(device.height() - 768) <= 1)
        << "run with the laptop screen configuration, not " << device.width() << "x"
        << device.height();
    // start() from AppTest must succeed before any window is reached.
    ASSERT_TRUE(start());
    // Polish first, then English, with the same sequence of windows in each pass.
    for (const bool english : {false, true}) {
        useLanguage(english);
        const QString language = english ? QStringLiteral("en ") : QStringLiteral("pl ");
        auto* main = this->main();
        main->show();
        expectAllOnScreen(language + QStringLiteral("main"));
        main->showProgrammingView();
        expectAllOnScreen(language + QStringLiteral("main programming"));
        // Clicking btnOdczyt switches the main window to the reading view, which is checked as
        // well.
        find<QPushButton>(main, "btnOdczyt")->click();
        expectAllOnScreen(language + QStringLiteral("main reading"));
        main->showMaximized();
        expectAllOnScreen(language + QStringLiteral("main maximised"));
        const QStatusBar* status = main->statusBar();
        // The status bar's bottom edge, mapped into the main window, must not pass the window's
        // height, so the maximised layout keeps it whole.
        EXPECT_LE(status->mapTo(main, QPoint(0, status->height())).y(), main->height())
            << "the status bar is whole";
        main->showNormal();
        find<QPushButton>(main, "btnodbiorniki")->click();

        // Every window from windows().all() except the main one is shown, checked with the rest
        // and hidden in turn.
        for (QWidget* dialog : windows().all())
            if (dialog != main)
                expectFits(dialog, language + dialog->objectName());
        // The log window is opened through showFor with an empty string, not through a plain show.
        windows().programmingLogWindow->showFor(QString());
        expectAllOnScreen(language + QStringLiteral("log"));
        windows().programmingLogWindow->hide();

        receiver::ManagementWindow* management = windows().managementWindow;
        management->show();
        expectAllOnScreen(language + QStringLiteral("management"));
        // Each tab of PageControl1 is made current in turn, so every tab's content is laid out and
        // checked.
        for (int tab = 0; tab < management->PageControl1->count(); ++tab) {
            management->PageControl1->setCurrentIndex(tab);
            expectAllOnScreen(language + QStringLiteral("management tab %1").arg(tab));
        }
        management->showMaximized();
        expectAllOnScreen(language + QStringLiteral("management maximised"));
        // Button1 and Button14 must lie wholly inside the maximised management window's rect.
        for (QPushButton* button : {management->Button1, management->Button14})
            EXPECT_TRUE(management->rect().contains(
                QRect(button->mapTo(management, QPoint()), button->size())))
                << button->objectName().toStdString() << " within the maximised window";
        management->showNormal();
        // These dialogs come from other windows' accessors and are checked while the management
        // window is shown in its normal state.
        expectFits(management->progressWindow(), language + QStringLiteral("download progress"));
        expectFits(windows().offlineEditor->summaryDialog(), language + QStringLiteral("summary"));
        expectFits(windows().offlineEditor->numberPrompt(),
                   language + QStringLiteral("number prompt"));
        // Built on the stack with management as parent, so each language pass creates and destroys
        // its own dialog.
        receiver::HistoryRangeDialog range(ui::polishOrEnglish(english), QStringLiteral("12345678"),
                                           QDate(2026, 12, 15), management);
        expectFits(&range, language + QStringLiteral("history range"));
        offline::TransferResultDialog result(QStringLiteral("Wynik"), {},
                                             ui::polishOrEnglish(english), management);
        expectFits(&result, language + QStringLiteral("transfer result"));
        management->hide();
    }
}

TEST_F(WindowFitTest, PlacementsStoredElsewhereComeBackOnTheScreen) {
    // One that fits the screen is kept as it was stored.
    ASSERT_TRUE(start());
    // Top 0 and height 300 fit the screen; the width 860 must come back unchanged after the close
    // and restart.
    main()->setGeometry(20, 0, 860, 300);
    main()->close();
    restart();
    EXPECT_EQ(main()->width(), 860) << "the height rises to the window's minimum";
    // Stored on a larger screen, or at another scale.
    app::destroyWindows();
    auto key = programKey();
    // A window at 1200,700 of 1400 x 1062 reaches far past the right and bottom of the 1366 x 738
    // free area.
    for (const char* group : {"frm_main", "frm_haslo"}) {
        key->beginGroup(QLatin1String(group));
        key->setValue(QStringLiteral("Left"), 1200);
        key->setValue(QStringLiteral("Top"), 700);
        key->setValue(QStringLiteral("Width"), 1400);
        key->setValue(QStringLiteral("Height"), 1062);
        key->endGroup();
    }
    // sync writes the values out so the next start reads them.
    key->sync();
    ASSERT_TRUE(start());
    main()->show();
    expectAllOnScreen(QStringLiteral("restored main"));
    QRect login;
    // The login dialog is modal; the callback records its frame and clicks Anuluj, so login()
    // returns.
    whenModalOpens([&](QWidget* dialog) {
        login = dialog->frameGeometry();
        dialog->findChild<QPushButton*>(QStringLiteral("Anuluj"))->click();
    });
    windows().loginDialog->login();
    EXPECT_TRUE(available().contains(login)) << "login at " << login.x() << "," << login.y() << " "
                                             << login.width() << "x" << login.height();
    // The 40-pixel Manhattan tolerance allows for frame rounding around the exact centre.
    EXPECT_LE((login.center() - available().center()).manhattanLength(), 40)
        << "a placement that does not fit this screen gives way to the centre";
}

} // namespace
} // namespace torvalink::test
