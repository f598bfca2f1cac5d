#pragma once

// The small prompt for an eight-digit receiver number: TForm4 asks for the
// entry history, TForm6 for a transmitter added to the offline
// configuration. The typed number stays from one showing to the next.

#include "ui/language.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace torvalink::receiver {

class ReceiverNumberPrompt : public QDialog {
    Q_OBJECT

public:
    // name: "TForm4" or "TForm6".
    ReceiverNumberPrompt(const char* name, QWidget* parent = nullptr);

    void setLanguage(ui::Language language);
    QString number() const;
    // Whether the typed text is a whole receiver number (eight digits).
    bool complete() const;

    QLabel* promptLabel;
    QLineEdit* numberEdit;
    QPushButton* okButton;

signals:
    // "OK" was pressed with this text.
    void numberGiven(const QString& number);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onOkClicked();
};

} // namespace torvalink::receiver
