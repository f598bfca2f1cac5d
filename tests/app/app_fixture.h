#pragma once

// Window tests that run the program's start-up and then drive its windows.

#include "app/main_window.h"
#include "app/program_start.h"
#include "app/program_windows.h"
#include "app/settings_store.h"
#include "app/string_grid_model.h"
#include "database/receiver_database.h"
#include "support/gui_fixture.h"
#include "ui/wait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>

namespace torvalink::test {

class AppTest : public GuiTest {
protected:
    void TearDown() override {
        app::destroyWindows();
        GuiTest::TearDown();
    }

    bool start() {
        return app::startProgram(app::loadAppContext(programFolder(), dataFileEnvironment()));
    }
    void restart() {
        app::destroyWindows();
        ASSERT_TRUE(start());
    }

    // Answers the login window, from inside its event loop, with these
    // passwords in turn; the last one is kept in the window.
    static void answerLogin(QStringList passwords, bool cancelAtEnd = false) {
        whenModalOpens([passwords, cancelAtEnd](QWidget* login) {
            for (const QString& password : passwords) {
                login->findChild<QLineEdit*>(QStringLiteral("edit1"))->setText(password);
                login->findChild<QPushButton*>(QStringLiteral("Zatwierdz"))->click();
            }
            if (cancelAtEnd && login->isVisible())
                login->findChild<QPushButton*>(QStringLiteral("Anuluj"))->click();
        });
    }

    app::MainWindow* main() { return app::windows().mainWindow; }
    ReceiverDatabase& db() { return *main()->database(); }
    QTableView* grid() { return find<QTableView>(main(), "grdOdbiorniki"); }
    const std::vector<app::StringGridModel::Row>& rows() {
        return static_cast<app::StringGridModel*>(grid()->model())->rows();
    }
    std::vector<std::string> shownColumn(std::size_t column) {
        std::vector<std::string> values;
        for (const auto& row : rows())
            values.push_back(row[column]);
        return values;
    }
    std::unique_ptr<QSettings> programKey() { return app::openSettingsKey(app::kProgramKey); }

    // Adds receivers straight to the database and shows them.
    void addReceivers(const std::vector<std::pair<std::string, std::string>>& list) {
        for (const auto& [numer, opis] : list)
            ASSERT_TRUE(db().dodaj_wpis(numer, opis));
        main()->wczytaj_tabelke();
    }
};

} // namespace torvalink::test
