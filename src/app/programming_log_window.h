#pragma once

// The programming log ProgrammingLogWindow: the transmitters programmed for one receiver,
// the button assignment of the chosen one, its note, "programming again"
// through the programming view, and the shown list as CSV or on paper / PDF.
// Every decision is the core's (database/programming_log.h,
// programmer/log_hand_back.h); this window reads controls and shows results.

#include "database/programming_log.h"
#include "programmer/log_hand_back.h"
#include "programmer/programmer_services.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class QWidget;

namespace torvalink::app {

class StringGridModel;

class ProgrammingLogWindow : public QDialog {
    Q_OBJECT

public:
    ProgrammingLogWindow(const programmer::ProgrammerServices& services, QWidget* parent);

    // Loads the list of a receiver and makes it the window's receiver.
    void wczytaj(const QString& numer);

    // From the receiver list: shown beside the main window.
    void showFor(const QString& numer);
    // From the programming view: modal; nothing for an empty number.
    void execFor(const QString& numer);

    const QString& numer() const { return m_numer; }

    void JvStringGrid1SelectCell(int row);
    void JvStringGrid1CaptionClick(int column);
    void JvStringGrid1DblClick(int row);
    void btnZapiszUwagiClick();
    void onProgrammingClicked();
    void btnEksportCsvClick();
    void btnDrukujClick();

    void done(int result) override;

signals:
    // A chosen entry goes to the programming view ("programming again").
    void handedBack(const programmer::LogHandBack& chosen);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // The receiver's entries and their rows, read again only when the
    // database or the receiver changed (or `always`).
    void readEntries(bool always);
    void FormShow();
    void applyLanguage();
    void JvEdit_Szukaj2Change();
    void Timer_szukaj_unit9Timer();
    void showPreview(const LogPreview* preview);
    // A note typed and not saved, before another entry or closing: asks
    // whether to save it. False when the save was refused (the note's entry
    // comes back with the typed text).
    bool offerToSaveNote();
    bool noteSettled(); // no unsaved note, or it was settled as above
    // Shows a refusal itself.
    bool storeNote(const QString& serial, const QString& data, const QString& note);
    void setSelection(const QString& serial, const QString& data);
    void selectRow(int row);
    std::vector<std::string> headerTexts() const;
    QString proposedExportPath(const char* extension) const;

    programmer::ProgrammerServices m_services;
    StringGridModel* m_model = nullptr;
    QString m_numer;
    // The entry chosen last (serial, date); empty until a row is chosen.
    QString m_selectedSerial;
    QString m_selectedData;
    LogSort m_sort;
    std::vector<TransmitterEntry> m_entries;
    std::vector<GridRow> m_entryRows;
    std::uint64_t m_entriesRevision = 0;
    QString m_entriesNumer;
    QString m_exportFolder;

    QTableView* entriesTable = nullptr;
    QLineEdit* searchEdit = nullptr;
    QTimer* searchTimer = nullptr;
    QWidget* noteBox = nullptr;
    QLineEdit* noteEdit = nullptr;
    QPushButton* saveNoteButton = nullptr;
    QWidget* previewBox = nullptr;
    std::array<QLabel*, 8> m_pressLabels{};
    std::array<QLineEdit*, 12> m_fields{}; // e1..e12
    QPushButton* programmingButton = nullptr;
    QPushButton* closeButton = nullptr;
    QPushButton* exportCsvButton = nullptr;
    QPushButton* printButton = nullptr;
};

} // namespace torvalink::app
