#include "programmer/reading_view.h"

#include "app/main_window.h"
#include "programmer/programmer_link.h"
#include "ui/modify_control.h"

#include <QGroupBox>
#include <QLabel>

namespace torvalink::programmer {

ReadingView::ReadingView(app::Tfrm_main& main, QWidget* parent)
    : QObject(parent), m_main(main), m_panel(buildReadingPanel(parent)) {
    setObjectName(QStringLiteral("ReadingView"));
}

void ReadingView::clearPanels() {
    for (QGroupBox* box : {m_panel.PilotLokalnyPanel, m_panel.PilotZarzadzajacyPanel,
                           m_panel.PilotAutomatycznyPanel, m_panel.PilotVelmoraPanel}) {
        ui::ModifyControl(box, false);
        for (QLabel* value : box->findChildren<QLabel*>())
            if (value->objectName().endsWith(QLatin1String("Wartosc")))
                value->clear();
    }
}

void ReadingView::btnOdczytClick() {
    m_previous = {};
    m_main.link()->WyslijTrybProgramatora(kModeListening);
    clearPanels();
    for (QGroupBox* box : {m_panel.PilotLokalnyPanel, m_panel.PilotZarzadzajacyPanel,
                           m_panel.PilotAutomatycznyPanel})
        box->show();
    // The maker's own format is offered in the Polish interface only.
    m_panel.PilotVelmoraPanel->setVisible(m_main.jezyk == 0 && !m_main.anglik);
}

void ReadingView::ReceiveUsb(const ReceivedCodeBytes& code) { m_previous = code; }

} // namespace torvalink::programmer
