/*
 * Drives the reading view. btnOdczytClick puts the programmer into listening mode and empties the
 * panels. After that, each ReceiveUsb call drops repeats of the last code, asks
 * identifyTransmitter about the code against the present receivers, and fills the maker-key,
 * own-format or remote panel through showPanel. Values are found by their label objectName, so
 * clearPanels, showPanel and label depend on the design names, and clearPanels relies on value
 * labels ending in "Wartosc". m_previous is the only state kept from one code to the next.
 * RadioliniaJuzJest searches the same receiver database by number.
 */
#include "programmer/reading_view.h"

#include "database/receiver_database.h"
#include "programmer/programmer_link.h"
#include "programmer/transmitter_identification.h"
#include "ui/beep.h"
#include "ui/language_service.h"
#include "ui/modify_control.h"

#include <QGroupBox>
#include <QLabel>

namespace torvalink::programmer {

ReadingView::ReadingView(const ProgrammerServices& services, QWidget* parent)
    : QObject(parent), m_services(services), m_panel(buildReadingPanel(parent)) {
    setObjectName(QStringLiteral("ReadingView"));
}

void ReadingView::clearPanels() {
    // Every value label is emptied, including the other-receivers line, whose name also ends in
    // "Wartosc"; caption labels keep their text.
    for (QGroupBox* box : {m_panel.PilotLokalnyPanel, m_panel.PilotZarzadzajacyPanel,
                           m_panel.PilotAutomatycznyPanel, m_panel.PilotVelmoraPanel}) {
        ui::ModifyControl(box, false);
        for (QLabel* value : box->findChildren<QLabel*>())
            if (value->objectName().endsWith(QLatin1String("Wartosc")))
                value->clear();
    }
}

void ReadingView::btnOdczytClick() {
    // With m_previous back at all zeros, the next code counts as a repeat only if at most one of
    // its nine bytes is non-zero.
    m_previous = {};
    m_services.link->WyslijTrybProgramatora(kModeListening);
    clearPanels();
    for (QGroupBox* box : {m_panel.PilotLokalnyPanel, m_panel.PilotZarzadzajacyPanel,
                           m_panel.PilotAutomatycznyPanel})
        box->show();
    // The maker's own format is offered in the Polish interface only.
    const ui::LanguageService& language = *m_services.language;
    // The own-format panel is shown only when jezyk() is 0 and anglik() is false; the other three
    // panels are always shown.
    m_panel.PilotVelmoraPanel->setVisible(language.jezyk() == 0 && !language.anglik());
}

bool ReadingView::RadioliniaJuzJest(const QString& Numer, QString& N_R, QString& O_R) const {
    // Numbers are compared as the integers receiverNumberValue gives, not as text. The first
    // present record that matches wins, and N_R and O_R are written only then; without a database
    // the result is false.
    const std::int32_t wanted = receiverNumberValue(Numer.toStdString());
    if (const ReceiverDatabase* db = m_services.database)
        for (const Todbiornik& r : db->baza())
            if (r.jest && receiverNumberValue(r.numer) == wanted) {
                N_R = QString::fromStdString(r.numer);
                O_R = QString::fromStdString(r.opis);
                return true;
            }
    return false;
}

void ReadingView::ReceiveUsb(const ReceivedCodeBytes& code) {
    // m_previous is updated even for a repeat, so each repeat of a held button is compared with
    // the transmission just before it, not with the first press.
    const bool repeat = isRepeatOf(code, m_previous);
    m_previous = code;
    if (repeat)
        return;
    CipherBuffers* buffers = m_services.cipher;
    // Without cipher buffers nothing is identified or cleared, so the panels keep the previous
    // result.
    if (!buffers)
        return;
    clearPanels();
    const ReceiverDatabase* db = m_services.database;
    // With no database the candidate list is empty, so only the maker key or the own format can
    // match.
    const DatabaseCandidates candidates = db ? presentCandidates(*db) : DatabaseCandidates{};
    const TransmitterIdentification found =
        identifyTransmitter(*buffers, code, candidates.numbers, candidates.log);
    // A maker-key result takes precedence over an own-format one. The remote panel is filled
    // independently, so it can appear beside either.
    if (found.makerKey)
        showMakerKey(*found.makerKey);
    else if (found.ownFormat)
        showPanel(m_panel.PilotVelmoraPanel,
                  {{"Label1PilotVelmoraWartosc", QString::number(found.ownFormat->serialNumber)},
                   {"Label3PilotVelmoraWartosc", QString::fromStdString(found.ownFormat->buttons)},
                   {"Label4PilotVelmoraWartosc", QString::number(found.ownFormat->counter)}});
    if (found.remote)
        showRemote(found, candidates);
    // When nothing was recognised: an error beep, and the unknown text goes into the own-format
    // panel's serial value label.
    if (!found.recognised()) {
        ui::beep(ui::Beep::Error);
        label(m_panel.PilotVelmoraPanel, "Label1PilotVelmoraWartosc")
            ->setText(m_services.language->text("Munknown"));
    }
}

QLabel* ReadingView::label(QGroupBox* box, const char* name) const {
    // Looks the label up by objectName among all descendants of box; Qt returns null when no child
    // has that name.
    return box->findChild<QLabel*>(QLatin1String(name));
}

void ReadingView::showPanel(QGroupBox* box, std::initializer_list<Value> values) {
    // Counterpart of the ModifyControl(box, false) call in clearPanels. Every label named in
    // values must exist in box, because the result of label is dereferenced directly.
    ui::ModifyControl(box, true);
    for (const Value& v : values)
        label(box, v.label)->setText(v.text);
}

void ReadingView::showMakerKey(const MakerKeyTransmitter& t) {
    const QString serial = QString::number(t.serialNumber);
    const QString buttons = QString::fromStdString(t.buttons);
    const QString counter = QString::number(t.counter);
    // Only the Manager kind goes to the manager panel; every other kind, Local included, goes to
    // the local panel.
    if (t.kind == TransmitterKind::Manager)
        showPanel(m_panel.PilotZarzadzajacyPanel, {{"Label1PilotZarzadzajacyWartosc", serial},
                                                   {"Label3PilotZarzadzajacyWartosc", buttons},
                                                   {"Label4PilotZarzadzajacyWartosc", counter}});
    else
        showPanel(m_panel.PilotLokalnyPanel, {{"Label1PilotLokalnyWartosc", serial},
                                              {"Label3PilotLokalnyWartosc", buttons},
                                              {"Label4PilotLokalnyWartosc", counter}});
}

void ReadingView::showRemote(const TransmitterIdentification& found,
                             const DatabaseCandidates& candidates) {
    const RemoteTransmitter& t = *found.remote;
    const auto receiverText = [&](const RemoteTransmitter& r, const char* separator) {
        // receiverIndex indexes candidates.receivers. A receiver without a description gives just
        // its number; otherwise the text is number, separator and description, e.g. "12345: Gate"
        // with ": ".
        const Todbiornik& receiver = *candidates.receivers[r.receiverIndex];
        return receiver.opis.empty()
                   ? QString::fromStdString(receiver.numer)
                   : QString::fromStdString(receiver.numer + separator + receiver.opis);
    };
    // A counter and a position read under a key that may be the wrong one are
    // not shown as facts.
    const bool certain = found.remoteCertain;
    // Position is empty when the result is uncertain, the number when the code carries one, and
    // otherwise the "Kpw" text.
    const QString position = !certain     ? QString()
                             : t.position ? QString::number(*t.position)
                                          : m_services.language->text("Kpw");
    showPanel(m_panel.PilotAutomatycznyPanel,
              {{"Label1PilotAutomatycznyWartosc", QString::number(t.serialNumber)},
               {"Label2PilotAutomatycznyWartosc",
                certain ? receiverText(t, ": ") : m_services.language->say("not certain")},
               {"Label4PilotAutomatycznyWartosc", certain ? QString::number(t.counter) : QString()},
               {"Label6PilotAutomatycznyWartosc", QString::fromStdString(t.entry)},
               {"Label7PilotAutomatycznyWartosc", position}});

    // Under the panel: the other receivers the code fits, or all of them.
    QStringList listed;
    // When certain, remotes[0] is skipped; when uncertain, every entry is listed. Each entry reads
    // "number (description)" or a bare number.
    for (std::size_t i = certain ? 1 : 0; i < found.remotes.size(); ++i) {
        const RemoteTransmitter& other = found.remotes[i].transmitter;
        const bool described = !candidates.receivers[other.receiverIndex]->opis.empty();
        listed << receiverText(other, " (") + (described ? QStringLiteral(")") : QString());
    }
    QLabel* otherReceivers = label(m_panel.PilotAutomatycznyPanel, kOtherReceiversLabel);
    otherReceivers->setVisible(!listed.isEmpty());
    if (listed.isEmpty())
        return;
    const QString list = listed.join(QStringLiteral(", "));
    QString line;
    // Example: a certain result with two other entries gives "The code also fits 2 other
    // receivers: 111 (Gate), 222". An uncertain result puts the whole list into the not-certain
    // sentence.
    if (!certain)
        line = m_services.language
                   ->say("It is not certain which receiver the transmitter "
                         "belongs to. The code fits: %1")
                   .arg(list);
    else if (listed.size() == 1)
        line = m_services.language->say("The code also fits 1 other receiver: %1").arg(list);
    else
        line = m_services.language->say("The code also fits %1 other receivers: %2")
                   .arg(QString::number(listed.size()), list);
    otherReceivers->setText(line);
}

} // namespace torvalink::programmer
