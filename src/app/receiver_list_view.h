#pragma once

// Behaviour of the receiver list view: the grid over the active receivers
// (searched and sorted by the core's SortAndFilterStringGrid), the edit panel,
// deleting, adding through AddReceiverDialog and the jump to the programming view.

#include "app/main_window_panels.h"
#include "database/receiver_records.h"

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace torvalink {
struct EditResult;
}

namespace torvalink::app {

class StringGridModel;
class MainWindow;

class ReceiverListView : public QObject {
    Q_OBJECT

public:
    ReceiverListView(MainWindow& main, const ReceiverListPanel& panel, StringGridModel& model);

    // Rebuilds the grid from baza with the search text and sort state; the
    // chosen receiver stays chosen (by its number), an edited description stays.
    void wczytaj_tabelke();
    // The database was loaded again after another program saved it; `before`
    // are the receivers held until then. A description being edited stays,
    // unless the other program changed that receiver too and the user takes
    // its text.
    void databaseReloaded(const std::vector<Todbiornik>& before);
    // Makes a row current (0 = first receiver row) and runs the selection handler.
    void selectRow(int row);

    // Adds or revives a receiver for AddReceiverDialog; on success the grid is rebuilt
    // and its last row chosen. Shows the refusal or failure itself; true when added.
    bool addFromDialog(QWidget* dialog, const QString& numer, const QString& opis);

    // Set by the windows that open from here once they exist.
    std::function<void(const QString& numer)> openHistory; // programming log
    std::function<void()> openConfiguration;               // receiver configuration

    void grdOdbiornikiSelectCell(int row);
    void grdOdbiornikiCaptionClick(int column);
    void grdOdbiornikiDblClick(int row);
    void grdOdbiornikiDelete();
    void btnZapiszUwagiClick();
    void btnDodajOdbiornikClick();
    void btnHistoria2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void JvEdit_SzukajChange();
    void Timer_Sort_unit2Timer();
    bool showFailure(QWidget* parent, const EditResult& result);
    void showSortIndicator();
    void fitRunningNumbers();
    // Asked when another receiver is chosen while the description is edited.
    void offerToSaveDescription(const QString& numer, const QString& opis);
    void saveDescription(const QString& numer, const QString& opis);
    void chooseInProgrammingView(const QString& numer);

    MainWindow& m_main;
    ReceiverListPanel m_panel;
    StringGridModel& m_model;
};

} // namespace torvalink::app
