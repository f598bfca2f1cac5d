#pragma once

// The programming view of the main window: the form (kind, receiver, position,
// button layout and entry selectors), programming a transmitter placed in the
// programmer, reading its record back, and the hand-back from the programming
// log. The record itself and the read-back rules are decided in the core.

#include "programmer/programming_form.h"
#include "programmer/programming_panel.h"
#include "programmer/programming_record.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QTimer;

namespace torvalink {
struct Todbiornik;
}
namespace torvalink::app {
class MainWindow;
}

namespace torvalink::programmer {

class ProgrammingView : public QObject {
    Q_OBJECT

public:
    ProgrammingView(app::MainWindow& main, QWidget* parent);

    const ProgrammingPanel& panel() const { return m_panel; }
    QWidget* widget() const { return m_panel.panel4; }

    // The view was opened (btnProgramowanie): receivers refilled, none chosen.
    void btnProgramowanieClick();
    // The database was loaded again: receivers refilled, the chosen one kept.
    void receiversChanged();
    // Neither layout chosen; the main window's first showing then chooses one.
    void resetButtonLayout();
    void chooseButtonLayout(ButtonLayout layout);
    // Texts of the language just loaded.
    void applyLanguage();
    // Timer3: the buttons that need the programmer follow its presence.
    void followProgrammer(bool present);
    // The auto-increment box as stored in the settings.
    void setAutoIncrement(bool on);

    // The receiver list's jump: this view with the receiver chosen.
    void chooseReceiver(const QString& numer);
    // The programming log hands an entry back: this view shows the entry's
    // form, and the next programming keeps the transmitter's serial (identity).
    void programAgain(const ProgrammingForm& form, const Todczyt_odb& identity);
    // The log hands back only a transmitter's identity (its entry is no longer
    // in the database): the next programming keeps its serial, the form stays.
    void keepIdentity(const Todczyt_odb& identity);

    // The transmitter read back last (or handed back by the log), while valid.
    bool odczytano_pil() const { return m_odczytano_pil; }
    const Todczyt_odb& odczyt_odb() const { return m_odczyt_odb; }

    // The form as it stands, for the record builder.
    ProgrammingForm form() const;

    // Opens the programming log for the chosen receiver (set by the log window).
    std::function<void(const QString& numer)> openHistory;

    void btnProgramujClick();
    void btnOdczytajClick();

    // ComboBox_AutoWidth: the drop-down of a list as wide as its widest item,
    // at most half the screen.
    static void ComboBox_AutoWidth(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What ended an operation, shown in pnlKomunikat.
    struct Outcome {
        bool ok = false;
        QString message;
    };

    // The status read: the failure to report, if any (no answer, not ready).
    std::optional<Outcome> statusFailure();
    Outcome programTransmitter();
    Outcome readTransmitterBack();
    // Refusals that need no programmer: a kind or a receiver missing.
    QString formRefusal() const;
    // Whether the transmitter in the programmer is the one read back; fills in
    // its counter. Nullopt: the read request was not answered.
    std::optional<bool> checkSameTransmitter();
    // Empty when recorded; otherwise why not (the transmitter waits to be recorded).
    QString recordInDatabase(const ProgrammingForm& form, const ProgrammingRecord& record);
    void applyReadBack(const ProgrammingRecordBytes& echo, Outcome& outcome);

    void beginOperation(const char* textKey, bool wholeWindow);
    void endOperation(bool wholeWindow);
    void showOutcome(ui::TColorButton* button, const Outcome& outcome);
    std::vector<const Todbiornik*> presentReceivers() const;
    static void setNeutral(ui::TColorButton* button);

    void comRodzajPilotaChange();
    void comNrOdbiornikaCloseUp();
    void chbAutoIncClick();
    void Timer4Timer();
    void Timer5Timer();
    void Timer6Timer();
    void showReceiverItem(const QString& numer);
    // Every present receiver, sorted; none chosen.
    void fillReceiverList();
    QString chosenReceiverNumber() const;

    app::MainWindow& m_main;
    ProgrammingPanel m_panel;
    QTimer* Timer4 = nullptr; // 100 ms: the wait panel's marquee
    QTimer* Timer5 = nullptr; // 50 ms one-shot: description of the chosen receiver
    QTimer* Timer6 = nullptr; // 3500 ms one-shot: colours and message clear
    bool m_busy = false;
    QPointer<QWidget> m_focusBefore;
    bool m_odczytano_pil = false;
    Todczyt_odb m_odczyt_odb;
};

} // namespace torvalink::programmer
