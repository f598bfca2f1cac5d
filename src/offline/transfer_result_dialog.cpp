#include "offline/transfer_result_dialog.h"

#include "common/atomic_file.h"
#include "receiver/bt_text.h"
#include "ui/core_message.h"
#include "ui/message_box.h"
#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvalink::offline {

using receiver::btText;
using ui::named;

QString resultLine(const TransferResultRow& row, bool anglik, bool stoppedByInstaller) {
    static const char* const kTexts[][2] = {
        {"Usunięty", "Deleted"},
        {"Zapisany", "Written"},
        {"Ustawienia zapisane", "Settings written"},
        {"Kod serwisowy wysłany", "Service code sent"},
        {"Pominięty (Nie zmieniaj)", "Skipped (Leave)"},
        {"Brak potwierdzenia", "Not confirmed"},
        {"Utracono połączenie", "Link lost"},
        {"Nie wysłany", "Not sent"},
    };
    const std::string_view command = row.command;
    const bool settings = command == "settings";
    const bool settingsLine = settings || command == "service-code";
    QString status;
    if (settingsLine && row.kind != ResultKind::SettingsWritten &&
        row.kind != ResultKind::ServiceCodeSent) {
        // These lines have no position or name: say what they are about.
        status = settings ? btText(anglik, "Ustawienia: ", "Settings: ")
                          : btText(anglik, "Kod serwisowy: ", "Service code: ");
    }
    const auto* text = kTexts[static_cast<int>(row.kind)];
    status += btText(anglik, text[0], text[1]);
    if (row.kind == ResultKind::NotSent)
        status += stoppedByInstaller
                      ? btText(anglik, " (zatrzymano na życzenie)", " (stopped on request)")
                      : btText(anglik, " (przerwano wcześniej)", " (the transfer stopped earlier)");
    if (settingsLine)
        return status;
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(row.position)
        .arg(row.serial)
        .arg(QString::fromStdString(row.name), status);
}

TransferResultDialog::TransferResultDialog(const QString& headingText,
                                           const std::vector<TransferResultRow>& rows, bool anglik,
                                           bool stoppedByInstaller, QWidget* parent)
    : QDialog(parent), m_anglik(anglik) {
    setObjectName(QStringLiteral("transferResultDialog"));
    setWindowTitle(QStringLiteral("TorvaLink_BT"));
    auto* layout = new QVBoxLayout(this);
    heading = named<QLabel>(this, "heading", headingText);
    heading->setWordWrap(true);
    resultList = named<QListWidget>(this, "resultList");
    for (const TransferResultRow& row : rows)
        resultList->addItem(resultLine(row, anglik, stoppedByInstaller));
    saveButton = named<QPushButton>(this, "saveButton", btText(anglik, "Zapisz...", "Save..."));
    okButton = named<QPushButton>(this, "okButton", QStringLiteral("OK"));
    okButton->setDefault(true);
    layout->addWidget(heading);
    layout->addWidget(resultList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(okButton);
    layout->addLayout(buttons);
    resize(520, 360);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(saveButton, &QPushButton::clicked, this, &TransferResultDialog::save);
    ui::keepMnemonics(this);
}

QString TransferResultDialog::text() const {
    QString all = heading->text() + QLatin1Char('\n');
    for (int i = 0; i < resultList->count(); ++i)
        all += resultList->item(i)->text() + QLatin1Char('\n');
    return all;
}

void TransferResultDialog::save() {
    const QString path = ui::chooseSaveFile(
        this, btText(m_anglik, "Zapisz wynik", "Save the result"),
        QDir::home().filePath(QStringLiteral("transfer.txt")), QStringLiteral("Text (*.txt)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = text().toUtf8();
    const Status written = writeFileAtomically(
        std::filesystem::path(path.toStdU16String()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written)
        ui::showWarning(this, ui::BoxFamily::Bt, ui::coreMessage(written.error(), m_anglik));
}

} // namespace torvalink::offline
