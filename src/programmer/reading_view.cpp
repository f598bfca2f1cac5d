#include "programmer/reading_view.h"

#include "app/main_window.h"
#include "database/receiver_database.h"
#include "programmer/programmer_link.h"
#include "programmer/transmitter_identification.h"
#include "ui/beep.h"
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

std::vector<std::int32_t> ReadingView::receiverNumbers() const {
    std::vector<std::int32_t> numbers;
    if (const ReceiverDatabase* db = m_main.database()) {
        numbers.reserve(db->baza().size());
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                numbers.push_back(receiverNumberValue(r.numer));
    }
    return numbers;
}

bool ReadingView::RadioliniaJuzJest(const QString& Numer, QString& N_R, QString& O_R) const {
    const std::int32_t wanted = receiverNumberValue(Numer.toStdString());
    if (const ReceiverDatabase* db = m_main.database())
        for (const Todbiornik& r : db->baza())
            if (r.jest && receiverNumberValue(r.numer) == wanted) {
                N_R = QString::fromStdString(r.numer);
                O_R = QString::fromStdString(r.opis);
                return true;
            }
    return false;
}

void ReadingView::ReceiveUsb(const ReceivedCodeBytes& code) {
    // Repeats of one transmission differ from each other in at most one byte.
    int differing = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        differing += code[i] != m_previous[i];
    m_previous = code;
    if (differing < 2)
        return;
    CipherBuffers* buffers = m_main.cipher();
    if (!buffers)
        return;
    clearPanels();
    const std::vector<std::int32_t> numbers = receiverNumbers();
    const TransmitterIdentification found = identifyTransmitter(*buffers, code, numbers);
    if (found.makerKey)
        showMakerKey(*found.makerKey);
    else if (found.ownFormat)
        showPanel(m_panel.PilotVelmoraPanel,
                  {{"Label1PilotVelmoraWartosc", QString::number(found.ownFormat->serialNumber)},
                   {"Label3PilotVelmoraWartosc", QString::fromStdString(found.ownFormat->buttons)},
                   {"Label4PilotVelmoraWartosc", QString::number(found.ownFormat->counter)}});
    if (found.remote)
        showRemote(*found.remote);
    if (!found.recognised()) {
        ui::beep(ui::Beep::Error);
        label(m_panel.PilotVelmoraPanel, "Label1PilotVelmoraWartosc")->setText(m_main.text("Munknown"));
    }
}

QLabel* ReadingView::label(QGroupBox* box, const char* name) const {
    return box->findChild<QLabel*>(QLatin1String(name));
}

void ReadingView::showPanel(QGroupBox* box, std::initializer_list<Value> values) {
    ui::ModifyControl(box, true);
    for (const Value& v : values)
        label(box, v.label)->setText(v.text);
}

void ReadingView::showMakerKey(const MakerKeyTransmitter& t) {
    const QString serial = QString::number(t.serialNumber);
    const QString buttons = QString::fromStdString(t.buttons);
    const QString counter = QString::number(t.counter);
    if (t.kind == TransmitterKind::Manager)
        showPanel(m_panel.PilotZarzadzajacyPanel, {{"Label1PilotZarzadzajacyWartosc", serial},
                                                   {"Label3PilotZarzadzajacyWartosc", buttons},
                                                   {"Label4PilotZarzadzajacyWartosc", counter}});
    else
        showPanel(m_panel.PilotLokalnyPanel, {{"Label1PilotLokalnyWartosc", serial},
                                              {"Label3PilotLokalnyWartosc", buttons},
                                              {"Label4PilotLokalnyWartosc", counter}});
}

void ReadingView::showRemote(const RemoteTransmitter& t) {
    QString numer;
    QString opis;
    const QString receiver = RadioliniaJuzJest(QString::number(t.receiverNumber), numer, opis)
                                 ? numer + QStringLiteral(": ") + opis
                                 : QString::number(t.receiverNumber);
    const QString position = t.position ? QString::number(*t.position) : m_main.text("Kpw");
    showPanel(m_panel.PilotAutomatycznyPanel,
              {{"Label1PilotAutomatycznyWartosc", QString::number(t.serialNumber)},
               {"Label2PilotAutomatycznyWartosc", receiver},
               {"Label4PilotAutomatycznyWartosc", QString::number(t.counter)},
               {"Label6PilotAutomatycznyWartosc", QString::fromStdString(t.entry)},
               {"Label7PilotAutomatycznyWartosc", position}});
}

} // namespace torvalink::programmer
