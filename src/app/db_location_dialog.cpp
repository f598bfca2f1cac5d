#include "app/db_location_dialog.h"

#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

DatabaseLocationDialog::DatabaseLocationDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Tfrm_dbloc"));
    setWindowTitle(QStringLiteral("Lokalizacja bazy danych"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        named<QLabel>(this, "Label2", QStringLiteral("Wskaż lokalizację starej bazy danych")));
    auto* hint = named<QLabel>(
        this, "Label1",
        QStringLiteral(
            "Baza obiektów znajduje się w folderze Data w tym samym miejscu co program"));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addWidget(named<QLabel>(this, "Label3", QStringLiteral("Lokalizacja bazy obiektów:")));
    layout->addWidget(named<QLineEdit>(this, "Edit1"));
    auto* cancel = named<QPushButton>(this, "Button1", QStringLiteral("Anuluj"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    ui::keepMnemonics(this);
}

} // namespace torvalink::app
