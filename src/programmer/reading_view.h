#pragma once

// The reading view of the main window: every code the programmer hears is
// identified (maker key, the maker's own format, then the key of every
// receiver in the list) and described in one of four result panels.

#include "programmer/programmer_services.h"
#include "programmer/reading_panel.h"
#include "programmer/received_code.h"
#include "programmer/transmitter_identification.h"

#include <QObject>
#include <QString>
#include <initializer_list>
#include <vector>

class QGroupBox;
class QLabel;

namespace torvalink::programmer {

class ReadingView : public QObject {
    Q_OBJECT

public:
    ReadingView(const ProgrammerServices& services, QWidget* parent);

    const ReadingPanel& panel() const { return m_panel; }
    QWidget* widget() const { return m_panel.view; }

    // The view was opened (btnOdczyt): listening mode, panels emptied, the
    // next code is identified whatever came before.
    void btnOdczytClick();
    // A received code from the programmer.
    void ReceiveUsb(const ReceivedCodeBytes& code);

    // The first present receiver whose number reads as the same integer:
    // its number text and description.
    bool RadioliniaJuzJest(const QString& Numer, QString& N_R, QString& O_R) const;

private:
    struct Value {
        const char* label;
        QString text;
    };

    void clearPanels();
    QLabel* label(QGroupBox* box, const char* name) const;
    void showPanel(QGroupBox* box, std::initializer_list<Value> values);
    void showMakerKey(const MakerKeyTransmitter& t);
    void showRemote(const TransmitterIdentification& found, const DatabaseCandidates& candidates);

    ProgrammerServices m_services;
    ReadingPanel m_panel;
    ReceivedCodeBytes m_previous{};
};

} // namespace torvalink::programmer
