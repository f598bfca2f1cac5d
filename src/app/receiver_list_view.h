#pragma once

// Behaviour of the receiver list view: the grid over the active receivers
// (searched and sorted by the core's SortAndFilterStringGrid), the edit panel,
// deleting, adding through AddReceiverDialog and the jump to the programming view.

#include "app/main_window_panels.h"
#include "database/receiver_records.h"
#include "programmer/programmer_services.h"
#include "ui/language.h"

#include <QObject>
#include <QString>
#include <vector>

namespace torvalink {
struct EditResult;
}
namespace torvalink::ui {
class LanguageService;
}

namespace torvalink::app {

class StringGridModel;

class ReceiverListView : public QObject {
    Q_OBJECT

public:
    ReceiverListView(const programmer::ProgrammerServices& services, const ReceiverListPanel& panel,
                     StringGridModel& model, QObject* parent);

    // Rebuilds the grid from baza with the search text and sort state; the
    // chosen receiver stays chosen (by its number), an edited description stays.
    void wczytaj_tabelke();
    // The database was loaded again after another program saved it; `before`
    // are the receivers held until then. A description being edited stays,
    // unless the other program changed that receiver too and the user takes
    // its text.
    void databaseReloaded(const std::vector<Todbiornik>& before);
    // The sort of the next rebuild: column 1 the number (as when the view is
    // opened), 2 the description.
    void sortBy(int column, bool ascending = true);
    // Makes a row current (0 = first receiver row) and runs the selection handler.
    void selectRow(int row);

    // Adds or revives a receiver for AddReceiverDialog; on success the grid is rebuilt
    // and its last row chosen. Shows the refusal or failure itself; true when added.
    bool addFromDialog(QWidget* dialog, const QString& numer, const QString& opis);

    void grdOdbiornikiSelectCell(int row);
    void grdOdbiornikiCaptionClick(int column);
    void grdOdbiornikiDblClick(int row);
    void grdOdbiornikiDelete();
    void btnZapiszUwagiClick();
    void btnDodajOdbiornikClick();
    void btnHistoria2Click();

signals:
    void historyRequested(const QString& numer); // the programming log of a receiver
    void configurationRequested();               // receiver configuration
    void addReceiverRequested();
    // A double click: the programming view with this receiver chosen.
    void receiverChosenForProgramming(const QString& numer);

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
    // The window the list is shown in: the parent of its messages.
    QWidget* window() const;

    ReceiverDatabase* m_db;
    const ui::LanguageService& m_language;
    int m_sortColumn = 1; // the number
    bool m_sortAscending = true;
    ReceiverListPanel m_panel;
    StringGridModel& m_model;
};

} // namespace torvalink::app
