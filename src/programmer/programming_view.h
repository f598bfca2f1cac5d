#pragma once

// The programming view of the main window: the form (kind, receiver, position,
// button layout and entry selectors), programming a transmitter placed in the
// programmer, reading its record back, and the hand-back from the programming
// log. The record itself and the read-back rules are decided in the core.

#include "programmer/programming_form.h"
#include "programmer/programming_operation.h"
#include "programmer/programming_panel.h"
#include "programmer/programming_record.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QComboBox;
class QTimer;

namespace torvalink {
class ReceiverDatabase;
struct Todbiornik;
} // namespace torvalink

namespace torvalink::ui {
class LanguageService;
}

namespace torvalink::programmer {

// What the programming view takes from the program around it.
struct ProgrammingViewServices {
    // Null without installation settings.
    const ReceiverDatabase* database = nullptr;
    // The programmer link, keys, serials, date and database recording.
    ProgrammingOperation::Services operation;
    // The interface language and its texts.
    const ui::LanguageService* language = nullptr;
};

class ProgrammingView : public QObject {
    Q_OBJECT

public:
    ProgrammingView(ProgrammingViewServices services, QWidget* parent);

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
    bool odczytano_pil() const { return m_operation->identityKnown(); }
    const Todczyt_odb& odczyt_odb() const { return m_operation->identity(); }

    // The form as it stands, for the record builder.
    ProgrammingForm form() const;

    // Opens the programming log for the chosen receiver (set by the log window).
    std::function<void(const QString& numer)> openHistory;

    void btnProgramujClick();
    void btnOdczytajClick();

    // ComboBox_AutoWidth: the drop-down of a list as wide as its widest item,
    // at most half the screen.
    static void ComboBox_AutoWidth(QComboBox* combo);

signals:
    // The view wants to be shown (the receiver list's jump, the log's hand-back).
    void showRequested();
    // An operation with the programmer began or ended: the other views wait.
    void operationRunning(bool running);
    // The auto-increment box was set; the program keeps it in its settings.
    void autoIncrementChanged(bool on);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What ended an operation, shown in pnlKomunikat.
    struct Outcome {
        bool ok = false;
        QString message;
    };

    // Refusals that need no programmer: a kind or a receiver missing.
    QString formRefusal() const;
    // The texts of how an operation ended.
    Outcome programOutcome(const ProgramResult& result) const;
    Outcome readOutcome(const ReadResult& result) const;
    // Why a programmed transmitter was not recorded (it waits to be recorded).
    QString notRecordedText(const ProgramResult& result) const;
    // The form as a record read back fills it.
    void applyReadBack(const ReadBackFill& fill);
    void stepPosition(const ProgrammingForm& written);

    QString text(const char* key) const;
    QString say(const QString& polish, const QString& english) const;
    QString coreText(const std::string& message) const;
    const QHash<QString, QString>& texts() const;
    bool polish() const;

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

    ProgrammingViewServices m_services;
    ProgrammingPanel m_panel;
    ProgrammingOperation* m_operation = nullptr;
    QTimer* Timer4 = nullptr; // 100 ms: the wait panel's marquee
    QTimer* Timer5 = nullptr; // 50 ms one-shot: description of the chosen receiver
    QTimer* Timer6 = nullptr; // 3500 ms one-shot: colours and message clear
    bool m_busy = false;
    QPointer<QWidget> m_focusBefore;
    // The receivers a record being read back is tried against.
    std::vector<const Todbiornik*> m_readReceivers;
};

} // namespace torvalink::programmer
