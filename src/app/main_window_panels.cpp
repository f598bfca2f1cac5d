/*
 * Builds the receiver list view as one ReceiverListPanel value. It holds a search field, a
 * read-only table that selects whole rows one at a time, a details box for the selected receiver's
 * number and remarks, a row of four action buttons and a sort timer. Each widget is made by
 * named() with a fixed name under the view or the details box, so the returned pointers stay owned
 * by that widget tree. The function only creates and lays out these widgets: it connects no
 * signals and starts no timer, so the caller must wire them afterwards.
 */
#include "app/main_window_panels.h"

#include "ui/named_widget.h"
#include "ui/table_keys.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

// Row height in pixels before padding; each row is set to this plus 4, so 19 px.
constexpr int kGridRowHeight = 15;

} // namespace

ReceiverListPanel buildReceiverListPanel(QWidget* parent) {
    ReceiverListPanel p;
    p.view = named<QWidget>(parent, "Panel1");
    auto* layout = new QVBoxLayout(p.view);

    p.searchEdit = named<QLineEdit>(p.view, "JvEdit_Szukaj");
    // Search text is capped at 25 characters.
    p.searchEdit->setMaxLength(25);
    p.searchEdit->setPlaceholderText(QStringLiteral(" Znajdź"));
    p.searchEdit->setClearButtonEnabled(true);
    layout->addWidget(p.searchEdit);

    p.receiverTable = named<QTableView>(p.view, "grdOdbiorniki");
    p.receiverTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    p.receiverTable->setSelectionMode(QAbstractItemView::SingleSelection);
    p.receiverTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui::makeTableOneTabStop(p.receiverTable);
    p.receiverTable->verticalHeader()->setVisible(false);
    // Fixed row height: never size rows to their contents, that is quadratic.
    p.receiverTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // With the Fixed mode above, every row is 15 + 4 = 19 px, whatever its contents.
    p.receiverTable->verticalHeader()->setDefaultSectionSize(kGridRowHeight + 4);
    p.receiverTable->horizontalHeader()->setSectionsClickable(true);
    p.receiverTable->horizontalHeader()->setHighlightSections(false);
    p.receiverTable->setAlternatingRowColors(true);
    // Stretch 1 gives the table all spare height; the other parts keep their natural size.
    layout->addWidget(p.receiverTable, 1);

    p.detailsBox = named<QGroupBox>(p.view, "Panel2", QString());
    auto* edit = new QGridLayout(p.detailsBox);
    p.numberLabel =
        named<QLabel>(p.detailsBox, "lblNumerOdbiornika", QStringLiteral("Numer obiektu:"));
    p.numberEdit = named<QLineEdit>(p.detailsBox, "edtNumerOdbiornika");
    p.numberEdit->setReadOnly(true);
    p.numberEdit->setFocusPolicy(Qt::ClickFocus); // shown, not typed into: no Tab stop
    p.numberEdit->setAlignment(Qt::AlignCenter);
    p.numberEdit->setMaxLength(8);
    // Accepts 0 to 8 digits, matching the length cap; an empty field is valid.
    p.numberEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,8}")), p.numberEdit));
    p.numberEdit->setFixedWidth(110);
    p.descriptionLabel = named<QLabel>(p.detailsBox, "lblUwagi", QStringLiteral("Uwagi:"));
    p.descriptionEdit = named<QLineEdit>(p.detailsBox, "edtOpisOdbiornika");
    p.saveDescriptionButton =
        named<QPushButton>(p.detailsBox, "btnZapiszUwagi", QStringLiteral("Zatwierdz zmiany"));
    p.saveDescriptionButton->setDefault(true);
    // Labels sit in row 0 above their fields in row 1. The save button is in row 1 beside the
    // description, and column 1 stretches so the description field takes any extra width.
    edit->addWidget(p.numberLabel, 0, 0);
    edit->addWidget(p.numberEdit, 1, 0);
    edit->addWidget(p.descriptionLabel, 0, 1);
    edit->addWidget(p.descriptionEdit, 1, 1);
    edit->addWidget(p.saveDescriptionButton, 1, 2);
    edit->setColumnStretch(1, 1);
    layout->addWidget(p.detailsBox);

    auto* buttons = new QHBoxLayout;
    p.addReceiverButton =
        named<QPushButton>(p.view, "btnDodajOdbiornik", QStringLiteral("Dodaj obiekt"));
    p.deleteReceiverButton =
        named<QPushButton>(p.view, "btnUsunOdbiornik", QStringLiteral("Usuń wybrany obiekt"));
    p.historyButton =
        named<QPushButton>(p.view, "btnHistoria2", QStringLiteral("Historia pilotów tego obiektu"));
    p.configureButton =
        named<QPushButton>(p.view, "Button2", QStringLiteral("Konfiguracja obiektu"));
    // All four buttons share one row under the details box, each at least 30 px high.
    for (QPushButton* b :
         {p.addReceiverButton, p.deleteReceiverButton, p.historyButton, p.configureButton}) {
        b->setMinimumHeight(30);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    p.sortTimer = named<QTimer>(p.view, "Timer_Sort_unit2");
    // Single-shot at 300 ms: starting it again before it fires postpones its one timeout.
    p.sortTimer->setSingleShot(true);
    p.sortTimer->setInterval(300);
    return p;
}

} // namespace torvalink::app
