/*
 * Builds the widgets of the object configuration dialog into a ReceiverConfigControls: a heading,
 * four tab pages, a cancel button and a two-panel status bar, all laid out in the dialog.
 * buildReceiverConfigControls creates the page widgets first, and each page builder then fills in
 * its own control pointers and lays them out on its page. No signal is connected here. The dialog
 * wires the controls and sets the captions that depend on the language.
 */
#include "programmer/receiver_config_pages.h"

#include "ui/dialog_heading.h"
#include "ui/named_widget.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace torvalink::programmer {

using ui::named;

namespace {

// A bold, word-wrapped label, used for the page headings.
QLabel* boldLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = named<QLabel>(parent, name, text);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

QSpinBox* modeSpin(QWidget* parent, const char* name) {
    auto* spin = named<QSpinBox>(parent, name);
    // Modes run from 0 to 999 and start at 1; the dialog names 0 and kMaxRelayMode separately in
    // its legends.
    spin->setRange(0, 999);
    spin->setValue(1);
    spin->setMinimumWidth(70);
    return spin;
}

QPushButton* sendButton(QWidget* page, const char* name) {
    // Both send pages use this caption and a minimum size of 120 by 32.
    auto* button = named<QPushButton>(page, name, QStringLiteral("Wyślij"));
    button->setMinimumSize(120, 32);
    return button;
}

void buildFirstPage(ReceiverConfigControls& c) {
    QWidget* page = c.mainModelPage;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        boldLabel(page, "Label1", QStringLiteral("Możesz zdalnie zmienić ustawienia obiektu")));
    auto* hold = named<QLabel>(
        page, "Label12",
        QStringLiteral("Przytrzymaj przycisk zarejestrowanego pilota przez 5 sekund"));
    hold->setWordWrap(true);
    layout->addWidget(hold);
    // Kept among the controls because the dialog hides this line in the English interface.
    c.lblReczneMenu = named<QLabel>(
        page, "lblReczneMenu", QStringLiteral("lub wejdź ręcznie do menu obiektu, potem Wyślij"));
    layout->addWidget(c.lblReczneMenu);
    layout->addSpacing(6);

    auto* grid = new QGridLayout;
    // Column 3 takes the spare width, so the receiver combo, which spans columns 1 to 3, grows
    // with the dialog.
    grid->setColumnStretch(3, 1);
    c.serial = named<QComboBox>(page, "serial");
    // This is only the initial text; prepare replaces it with the database's default PIN when a
    // database is loaded.
    c.pin = named<QLineEdit>(page, "pin", QStringLiteral("123456"));
    c.pin->setMaxLength(6);
    // At most six digits are accepted. Shorter input passes the validator, and the dialog checks
    // the length against kPinDigits.
    c.pin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), c.pin));
    c.pin->setMaximumWidth(90);
    c.setDefaultPinButton =
        named<QPushButton>(page, "Button3", QStringLiteral("Ustaw jako domyślny"));
    // Their items are filled by the dialog's prepare, not here.
    c.relay1EntryCombo = named<QComboBox>(page, "ComboBox1");
    c.relay2EntryCombo = named<QComboBox>(page, "ComboBox2");
    for (QComboBox* box : {c.relay1EntryCombo, c.relay2EntryCombo})
        box->setMinimumWidth(90);
    c.tryb1 = modeSpin(page, "tryb1");
    c.tryb2 = modeSpin(page, "tryb2");

    grid->addWidget(named<QLabel>(page, "Label4", QStringLiteral("Nowy numer obiektu:")), 0, 0);
    grid->addWidget(c.serial, 0, 1, 1, 3);
    grid->addWidget(named<QLabel>(page, "Label3", QStringLiteral("Nowy PIN:")), 1, 0);
    grid->addWidget(c.pin, 1, 1);
    grid->addWidget(c.setDefaultPinButton, 1, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(named<QLabel>(page, "Label6", QStringLiteral("Kanał 1 to wjazd nr.:")), 2, 0);
    grid->addWidget(c.relay1EntryCombo, 2, 1);
    grid->addWidget(named<QLabel>(page, "Label7", QStringLiteral("Kanał 2 to wjazd nr.:")), 3, 0);
    grid->addWidget(c.relay2EntryCombo, 3, 1);
    grid->addWidget(named<QLabel>(page, "Label8", QStringLiteral("Tryb kanału 1:")), 4, 0);
    grid->addWidget(c.tryb1, 4, 1);
    grid->addWidget(named<QLabel>(page, "Label9", QStringLiteral("Tryb kanału 2:")), 5, 0);
    grid->addWidget(c.tryb2, 5, 1);

    auto* legend = new QVBoxLayout;
    legend->setSpacing(0);
    c.lblTryb1 = named<QLabel>(page, "lblTryb1");
    c.lblTryb2 = named<QLabel>(page, "lblTryb2");
    c.lblTryb3 = named<QLabel>(page, "lblTryb3");
    for (QLabel* l : {c.lblTryb1, c.lblTryb2, c.lblTryb3})
        legend->addWidget(l);
    // The three-line legend takes rows 4 and 5 in columns 2 and 3, beside both mode spin boxes.
    grid->addLayout(legend, 4, 2, 2, 2);
    layout->addLayout(grid);
    layout->addStretch(1);

    c.mainModelSendButton = sendButton(page, "Button1");
    layout->addWidget(c.mainModelSendButton, 0, Qt::AlignRight);
}

void buildSecondPage(ReceiverConfigControls& c) {
    QWidget* page = c.secondModelPage;
    auto* layout = new QVBoxLayout(page);
    c.secondModelHeading =
        boldLabel(page, "Label14", QStringLiteral("Zdalna zmiana ustawień obiektu"));
    layout->addWidget(c.secondModelHeading);
    layout->addSpacing(6);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    c.serial2 = named<QComboBox>(page, "serial2");
    // The second page has one mode spin box; the dialog updates lblTryb12 whenever its value
    // changes.
    c.tryb12 = modeSpin(page, "tryb12");
    c.lblTryb12 = named<QLabel>(page, "lblTryb12");
    grid->addWidget(named<QLabel>(page, "Label13", QStringLiteral("Nowy numer obiektu:")), 0, 0);
    grid->addWidget(c.serial2, 0, 1, 1, 3);
    grid->addWidget(named<QLabel>(page, "Label16", QStringLiteral("Tryb kanału 1:")), 1, 0);
    grid->addWidget(c.tryb12, 1, 1);
    grid->addWidget(c.lblTryb12, 1, 2, 1, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    c.secondModelSendButton = sendButton(page, "Button6");
    layout->addWidget(c.secondModelSendButton, 0, Qt::AlignRight);
}

// A page that explains what its receiver model needs, then its buttons.
QVBoxLayout* explanationPage(QWidget* page, const std::initializer_list<QLabel*>& lines) {
    // Each line gets word wrap, 12 pixels of space follow, and the caller adds its buttons to the
    // returned layout.
    auto* layout = new QVBoxLayout(page);
    for (QLabel* line : lines) {
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    layout->addSpacing(12);
    return layout;
}

void buildManagementPage(ReceiverConfigControls& c) {
    QWidget* page = c.bluetoothPage;
    c.bluetoothHeading =
        boldLabel(page, "Label10", QStringLiteral("Konfiguracja odbiornika TorvaLink_BT wymaga"));
    c.bluetoothModuleLabel = named<QLabel>(
        page, "Label11", QStringLiteral("modułu komunikacji Bluetooth podłączonego do komputera,"));
    c.bluetoothPinLabel =
        named<QLabel>(page, "Label15", QStringLiteral("oraz znajomości PIN-u bezpieczeństwa."));
    QVBoxLayout* layout =
        explanationPage(page, {c.bluetoothHeading, c.bluetoothModuleLabel, c.bluetoothPinLabel});
    c.bluetoothButton =
        named<QPushButton>(page, "Button4", QStringLiteral("Konfiguracja TorvaLink_BT"));
    c.bluetoothButton->setMinimumHeight(36);
    layout->addWidget(c.bluetoothButton);
    layout->addStretch(1);
}

void buildUsbPage(ReceiverConfigControls& c) {
    QWidget* page = c.usbPage;
    c.usbHeading =
        boldLabel(page, "Label17", QStringLiteral("Konfiguracja odbiornika TorvaLink_USB wymaga"));
    c.usbCableLabel =
        named<QLabel>(page, "Label18", QStringLiteral("przewodu USB podłączonego do komputera."));
    QVBoxLayout* layout = explanationPage(page, {c.usbHeading, c.usbCableLabel});
    c.usbButton = named<QPushButton>(page, "Button5", QStringLiteral("Konfiguracja TorvaLink_USB"));
    c.usbWithLogButton = named<QPushButton>(
        page, "Button7",
        QStringLiteral("Konfiguracja TorvaLink_USB (z wewnętrznym rejestrem zdarzeń)"));
    // Both buttons get the same height and are stacked below the explanation.
    for (QPushButton* b : {c.usbButton, c.usbWithLogButton}) {
        b->setMinimumHeight(36);
        layout->addWidget(b);
    }
    layout->addStretch(1);
}

void buildStatusBar(ReceiverConfigControls& c, QWidget* dialog) {
    c.statusBar = named<QStatusBar>(dialog, "StatusBar1");
    c.statusBar->setSizeGripEnabled(false);
    // Panel 0 holds the step text the dialog writes: the current step, OK, or the steps that were
    // not confirmed.
    c.stepLabel = named<QLabel>(c.statusBar, "StatusPanel0");
    c.stepLabel->setFrameShape(QFrame::StyledPanel);
    c.stepLabel->setFrameShadow(QFrame::Sunken);
    c.stepLabel->setMinimumWidth(70);
    c.statusBar->addWidget(c.stepLabel);
    // The marquee bar fills panel 1, a little narrower and without an edge.
    c.progressPanel = named<QWidget>(c.statusBar, "StatusPanel1");
    auto* panel = new QHBoxLayout(c.progressPanel);
    panel->setContentsMargins(0, 0, 15, 0);
    c.progressBar = named<QProgressBar>(c.progressPanel, "ProgressBar1");
    // A range of 0 to 0 makes Qt show a busy bar with no progress value; the dialog only shows and
    // hides it.
    c.progressBar->setRange(0, 0);
    c.progressBar->setTextVisible(false);
    c.progressBar->setMaximumHeight(14);
    panel->addWidget(c.progressBar);
    // Stretch 1 lets panel 1 take the rest of the status bar's width.
    c.statusBar->addWidget(c.progressPanel, 1);
}

} // namespace

ReceiverConfigControls buildReceiverConfigControls(QWidget* dialog) {
    ReceiverConfigControls c;
    auto* layout = new QVBoxLayout(dialog);
    // There is no bottom margin, so the status bar sits on the dialog's lower edge.
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(ui::headingLabel(dialog, "Label2", QStringLiteral("Konfiguracja obiektu")));

    c.pages = named<QTabWidget>(dialog, "PageControl1");
    c.mainModelPage = named<QWidget>(c.pages, "TabSheet1");
    c.secondModelPage = named<QWidget>(c.pages, "TabSheet2");
    c.bluetoothPage = named<QWidget>(c.pages, "TabSheet3");
    c.usbPage = named<QWidget>(c.pages, "TabSheet4");
    // The pages are built before they are added as tabs. The addTab order below gives them the
    // indexes 0 to 3, which kFirstPage and kSecondPage in the dialog rely on.
    buildFirstPage(c);
    buildSecondPage(c);
    buildManagementPage(c);
    buildUsbPage(c);
    c.pages->addTab(c.mainModelPage, QStringLiteral("TORVALINK"));
    c.pages->addTab(c.secondModelPage, QStringLiteral("ZENTARO"));
    c.pages->addTab(c.bluetoothPage, QStringLiteral("TorvaLink_BT"));
    c.pages->addTab(c.usbPage, QStringLiteral("TorvaLink_USB"));
    layout->addWidget(c.pages, 1);

    // The cancel button lies outside the pages, so it is there on every tab; the dialog disables
    // it during a sending.
    c.cancelButton = named<QPushButton>(dialog, "Button2", QStringLiteral("Anuluj"));
    layout->addWidget(c.cancelButton, 0, Qt::AlignRight);
    buildStatusBar(c, dialog);
    layout->addWidget(c.statusBar);
    return c;
}

} // namespace torvalink::programmer
