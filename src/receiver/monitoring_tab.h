#pragma once

// The monitoring tab: one day of a receiver's entry history. Events observed
// while connected are written to today's file at once and shown; the date
// picker shows any day, also without a connection (the receiver number is
// then asked for). Either day can be exported as CSV, or a range of days.

#include "receiver/history_store.h"
#include "receiver/receiver_replies.h"
#include "ui/language.h"

#include <QDate>
#include <QWidget>
#include <cstdint>
#include <string>

class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

namespace torvalink::receiver {

class HistoryModel;
class ReceiverNumberPrompt;

class MonitoringTab : public QWidget {
    Q_OBJECT

public:
    explicit MonitoringTab(HistoryStore store, QWidget* parent = nullptr);

    // <application data>/Velmora/Torvalink_BT
    static std::filesystem::path defaultFolder();

    void setLanguage(ui::Language language);

    // The number of the connected receiver (the settings fields); empty when
    // disconnected.
    void setReceiverNumber(const QString& number);
    QString receiverNumber() const { return m_fieldsNumber; }

    // Shows the day of `numer_systemu`; a number that is not eight digits asks
    // for one instead (numberWanted).
    void load_history(const QString& numer_systemu, QDate Data);
    // The picker back on today, as every showing of the window starts.
    void resetDate();
    // Today of the connected receiver, unless the list shows it already.
    void showToday();

    QDate pickedDate() const;
    HistoryModel* model() const { return m_model; }
    HistoryStore& store() { return m_store; }

    // Replies and events of the connection.
    void showReceiverInfo(const ReceiverInfo& info);
    void recordDeactivation(const TransmitterDeactivated& reply);
    void recordAddition(std::int32_t position, std::int32_t serial);
    // A transmitter of the table opened an entry; the relay named by the
    // display decides which relay's gate number is recorded.
    void recordEntry(std::uint16_t position, const QString& name, const QString& relay,
                     const QString& gateOfRelay1, const QString& gateOfRelay2);

    QLabel* dateLabel;
    QDateEdit* datePicker;
    QTableView* historyList;
    QPushButton* exportDayButton;
    QPushButton* exportRangeButton;
    QLabel* historyStatusLabel;
    ReceiverNumberPrompt* numberPrompt; // asks for the number when none is known

signals:
    // A receiver number is needed to show the picked day (numberPrompt is shown).
    void numberWanted();

private:
    void onDatePicked();
    void onHistoryColumnClicked(int column);
    void record(HistoryEntry entry, bool switchToToday);
    void showStatus(const QString& text);
    // A save dialog for an export; ".csv" is added when the name lacks it.
    QString chooseCsvFile(const QString& proposed);
    void exportDay();
    void exportRange();
    QDate today() const;

    HistoryStore m_store;
    HistoryModel* m_model;
    QString m_fieldsNumber;
    std::string m_shownNumber; // empty while no day is shown
    QDate m_shownDay;
    QDate m_lastPicked;
    int SortedColumn = 0;
    bool Descending = false;
    bool m_sorted = false;
    ui::Language m_language = ui::Language::Polish;
};

} // namespace torvalink::receiver
