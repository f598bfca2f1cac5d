#pragma once

// The reading view of the main window: every code the programmer hears is
// identified (maker key, the maker's own format, then the key of every
// receiver in the list) and described in one of four result panels.

#include "programmer/reading_panel.h"
#include "programmer/received_code.h"

#include <QObject>

class QGroupBox;

namespace torvalink::app {
class Tfrm_main;
}

namespace torvalink::programmer {

class ReadingView : public QObject {
    Q_OBJECT

public:
    ReadingView(app::Tfrm_main& main, QWidget* parent);

    const ReadingPanel& panel() const { return m_panel; }
    QWidget* widget() const { return m_panel.Panel8; }

    // The view was opened (btnOdczyt): listening mode, panels emptied, the
    // next code is identified whatever came before.
    void btnOdczytClick();
    // A received code from the programmer.
    void ReceiveUsb(const ReceivedCodeBytes& code);

private:
    void clearPanels();

    app::Tfrm_main& m_main;
    ReadingPanel m_panel;
    ReceivedCodeBytes m_previous{};
};

} // namespace torvalink::programmer
