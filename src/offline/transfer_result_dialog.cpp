/*
 * Shows the rows of a transfer report as text lines under a heading, and lets the installer save
 * them as a UTF-8 text file. resultLine turns each row into one line. text() reads the heading and
 * the list back, so the saved file holds exactly what the dialog shows.
 */
#include "offline/transfer_result_dialog.h"

#include "common/atomic_file.h"
#include "ui/core_message.h"
#include "ui/language.h"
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

using ui::named;

QString resultLine(const TransferResultRow& row, ui::Language language, bool stoppedByInstaller) {
    // Indexed by the ResultKind value, so this order must follow the enum; Failed reads "Not
    // confirmed".
    static const char* const kTexts[] = {
        "Deleted",         "Written",       "Settings written", "Service code sent",
        "Skipped (Leave)", "Not confirmed", "Link lost",        "Not sent",
    };
    const std::string_view command = row.command;
    const bool settings = command == "settings";
    // Settings and service-code rows have no position, serial or name, so their line is the status
    // alone.
    const bool settingsLine = settings || command == "service-code";
    QString status;
    // A success already names its subject ("Settings written"). Only the other kinds get the
    // prefix, giving for example "Settings: Not sent".
    if (settingsLine && row.kind != ResultKind::SettingsWritten &&
        row.kind != ResultKind::ServiceCodeSent) {
        // These lines have no position or name: say what they are about.
        status = settings ? ui::say(language, "Settings: ") : ui::say(language, "Service code: ");
    }
    status += ui::say(language, kTexts[static_cast<int>(row.kind)], "transfer result");
    if (row.kind == ResultKind::NotSent)
        status += stoppedByInstaller ? ui::say(language, " (stopped on request)")
                                     : ui::say(language, " (the transfer stopped earlier)");
    if (settingsLine)
        return status;
    // A written transmitter at position 3 with serial 12345 named Gate gives
    // "3\t12345\tGate\tWritten". The two-string arg fills %3 and %4 in one pass, so a percent sign
    // inside the name is not taken for a marker.
    return QStringLiteral("%1\t%2\t%3\t%4")
        .arg(row.position)
        .arg(row.serial)
        .arg(QString::fromStdString(row.name), status);
}

TransferResultDialog::TransferResultDialog(const QString& headingText,
                                           const std::vector<TransferResultRow>& rows,
                                           ui::Language language, bool stoppedByInstaller,
                                           QWidget* parent)
    : QDialog(parent), m_language(language) {
    setObjectName(QStringLiteral("transferResultDialog"));
    setWindowTitle(QStringLiteral("TorvaLink_BT"));
    auto* layout = new QVBoxLayout(this);
    heading = named<QLabel>(this, "heading", headingText);
    heading->setWordWrap(true);
    resultList = named<QListWidget>(this, "resultList");
    // The lines are built once here. stoppedByInstaller only changes the wording of NotSent rows.
    for (const TransferResultRow& row : rows)
        resultList->addItem(resultLine(row, language, stoppedByInstaller));
    saveButton = named<QPushButton>(this, "saveButton", ui::say(language, "Save..."));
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
    const QString path = ui::chooseSaveFile(this, ui::say(m_language, "Save the result"),
                                            QDir::home().filePath(QStringLiteral("transfer.txt")),
                                            QStringLiteral("Text (*.txt)"));
    // An empty path means no file was chosen, and nothing is written.
    if (path.isEmpty())
        return;
    const QByteArray bytes = text().toUtf8();
    // The path goes through UTF-16 so non-ASCII folder names survive the conversion. The text is
    // written atomically, and a failure is reported in the installer's language.
    const Status written = writeFileAtomically(
        std::filesystem::path(path.toStdU16String()),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!written)
        ui::showWarning(this, ui::BoxFamily::Bt, ui::coreMessage(written.error(), m_language));
}

} // namespace torvalink::offline
