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
    spin->setRange(0, 999);
    spin->setValue(1);
    spin->setMinimumWidth(70);
    return spin;
}

QPushButton* sendButton(QWidget* page, const char* name) {
    auto* button = named<QPushButton>(page, name, QStringLiteral("Wyślij"));
    button->setMinimumSize(120, 32);
    return button;
}

void buildFirstPage(ReceiverConfigControls& c) {
    QWidget* page = c.TabSheet1;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(
        boldLabel(page, "Label1", QStringLiteral("Możesz zdalnie zmienić ustawienia obiektu")));
    auto* hold = named<QLabel>(
        page, "Label12",
        QStringLiteral("Przytrzymaj przycisk zarejestrowanego pilota przez 5 sekund"));
    hold->setWordWrap(true);
    layout->addWidget(hold);
    c.lblReczneMenu = named<QLabel>(
        page, "lblReczneMenu", QStringLiteral("lub wejdź ręcznie do menu obiektu, potem Wyślij"));
    layout->addWidget(c.lblReczneMenu);
    layout->addSpacing(6);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    c.serial = named<QComboBox>(page, "serial");
    c.pin = named<QLineEdit>(page, "pin", QStringLiteral("123456"));
    c.pin->setMaxLength(6);
    c.pin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), c.pin));
    c.pin->setMaximumWidth(90);
    c.Button3 = named<QPushButton>(page, "Button3", QStringLiteral("Ustaw jako domyślny"));
    c.ComboBox1 = named<QComboBox>(page, "ComboBox1");
    c.ComboBox2 = named<QComboBox>(page, "ComboBox2");
    for (QComboBox* box : {c.ComboBox1, c.ComboBox2})
        box->setMinimumWidth(90);
    c.tryb1 = modeSpin(page, "tryb1");
    c.tryb2 = modeSpin(page, "tryb2");

    grid->addWidget(named<QLabel>(page, "Label4", QStringLiteral("Nowy numer obiektu:")), 0, 0);
    grid->addWidget(c.serial, 0, 1, 1, 3);
    grid->addWidget(named<QLabel>(page, "Label3", QStringLiteral("Nowy PIN:")), 1, 0);
    grid->addWidget(c.pin, 1, 1);
    grid->addWidget(c.Button3, 1, 2, 1, 2, Qt::AlignLeft);
    grid->addWidget(named<QLabel>(page, "Label6", QStringLiteral("Kanał 1 to wjazd nr.:")), 2, 0);
    grid->addWidget(c.ComboBox1, 2, 1);
    grid->addWidget(named<QLabel>(page, "Label7", QStringLiteral("Kanał 2 to wjazd nr.:")), 3, 0);
    grid->addWidget(c.ComboBox2, 3, 1);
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
    grid->addLayout(legend, 4, 2, 2, 2);
    layout->addLayout(grid);
    layout->addStretch(1);

    c.Button1 = sendButton(page, "Button1");
    layout->addWidget(c.Button1, 0, Qt::AlignRight);
}

void buildSecondPage(ReceiverConfigControls& c) {
    QWidget* page = c.TabSheet2;
    auto* layout = new QVBoxLayout(page);
    c.Label14 = boldLabel(page, "Label14", QStringLiteral("Zdalna zmiana ustawień obiektu"));
    layout->addWidget(c.Label14);
    layout->addSpacing(6);
    auto* grid = new QGridLayout;
    grid->setColumnStretch(3, 1);
    c.serial2 = named<QComboBox>(page, "serial2");
    c.tryb12 = modeSpin(page, "tryb12");
    c.lblTryb12 = named<QLabel>(page, "lblTryb12");
    grid->addWidget(named<QLabel>(page, "Label13", QStringLiteral("Nowy numer obiektu:")), 0, 0);
    grid->addWidget(c.serial2, 0, 1, 1, 3);
    grid->addWidget(named<QLabel>(page, "Label16", QStringLiteral("Tryb kanału 1:")), 1, 0);
    grid->addWidget(c.tryb12, 1, 1);
    grid->addWidget(c.lblTryb12, 1, 2, 1, 2);
    layout->addLayout(grid);
    layout->addStretch(1);
    c.Button6 = sendButton(page, "Button6");
    layout->addWidget(c.Button6, 0, Qt::AlignRight);
}

// A page that explains what its receiver model needs, then its buttons.
QVBoxLayout* explanationPage(QWidget* page, const std::initializer_list<QLabel*>& lines) {
    auto* layout = new QVBoxLayout(page);
    for (QLabel* line : lines) {
        line->setWordWrap(true);
        layout->addWidget(line);
    }
    layout->addSpacing(12);
    return layout;
}

void buildManagementPage(ReceiverConfigControls& c) {
    QWidget* page = c.TabSheet3;
    c.Label10 =
        boldLabel(page, "Label10", QStringLiteral("Konfiguracja odbiornika TorvaLink_BT wymaga"));
    c.Label11 = named<QLabel>(
        page, "Label11", QStringLiteral("modułu komunikacji Bluetooth podłączonego do komputera,"));
    c.Label15 =
        named<QLabel>(page, "Label15", QStringLiteral("oraz znajomości PIN-u bezpieczeństwa."));
    QVBoxLayout* layout = explanationPage(page, {c.Label10, c.Label11, c.Label15});
    c.Button4 = named<QPushButton>(page, "Button4", QStringLiteral("Konfiguracja TorvaLink_BT"));
    c.Button4->setMinimumHeight(36);
    layout->addWidget(c.Button4);
    layout->addStretch(1);
}

void buildUsbPage(ReceiverConfigControls& c) {
    QWidget* page = c.TabSheet4;
    c.Label17 =
        boldLabel(page, "Label17", QStringLiteral("Konfiguracja odbiornika TorvaLink_USB wymaga"));
    c.Label18 =
        named<QLabel>(page, "Label18", QStringLiteral("przewodu USB podłączonego do komputera."));
    QVBoxLayout* layout = explanationPage(page, {c.Label17, c.Label18});
    c.Button5 = named<QPushButton>(page, "Button5", QStringLiteral("Konfiguracja TorvaLink_USB"));
    c.Button7 = named<QPushButton>(
        page, "Button7",
        QStringLiteral("Konfiguracja TorvaLink_USB (z wewnętrznym rejestrem zdarzeń)"));
    for (QPushButton* b : {c.Button5, c.Button7}) {
        b->setMinimumHeight(36);
        layout->addWidget(b);
    }
    layout->addStretch(1);
}

void buildStatusBar(ReceiverConfigControls& c, QWidget* dialog) {
    c.StatusBar1 = named<QStatusBar>(dialog, "StatusBar1");
    c.StatusBar1->setSizeGripEnabled(false);
    c.StatusPanel0 = named<QLabel>(c.StatusBar1, "StatusPanel0");
    c.StatusPanel0->setFrameShape(QFrame::StyledPanel);
    c.StatusPanel0->setFrameShadow(QFrame::Sunken);
    c.StatusPanel0->setMinimumWidth(70);
    c.StatusBar1->addWidget(c.StatusPanel0);
    // The marquee bar fills panel 1, a little narrower and without an edge.
    c.StatusPanel1 = named<QWidget>(c.StatusBar1, "StatusPanel1");
    auto* panel = new QHBoxLayout(c.StatusPanel1);
    panel->setContentsMargins(0, 0, 15, 0);
    c.ProgressBar1 = named<QProgressBar>(c.StatusPanel1, "ProgressBar1");
    c.ProgressBar1->setRange(0, 0);
    c.ProgressBar1->setTextVisible(false);
    c.ProgressBar1->setMaximumHeight(14);
    panel->addWidget(c.ProgressBar1);
    c.StatusBar1->addWidget(c.StatusPanel1, 1);
}

} // namespace

ReceiverConfigControls buildReceiverConfigControls(QWidget* dialog) {
    ReceiverConfigControls c;
    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(9, 9, 9, 0);
    layout->addWidget(ui::headingLabel(dialog, "Label2", QStringLiteral("Konfiguracja obiektu")));

    c.PageControl1 = named<QTabWidget>(dialog, "PageControl1");
    c.TabSheet1 = named<QWidget>(c.PageControl1, "TabSheet1");
    c.TabSheet2 = named<QWidget>(c.PageControl1, "TabSheet2");
    c.TabSheet3 = named<QWidget>(c.PageControl1, "TabSheet3");
    c.TabSheet4 = named<QWidget>(c.PageControl1, "TabSheet4");
    buildFirstPage(c);
    buildSecondPage(c);
    buildManagementPage(c);
    buildUsbPage(c);
    c.PageControl1->addTab(c.TabSheet1, QStringLiteral("TORVALINK"));
    c.PageControl1->addTab(c.TabSheet2, QStringLiteral("ZENTARO"));
    c.PageControl1->addTab(c.TabSheet3, QStringLiteral("TorvaLink_BT"));
    c.PageControl1->addTab(c.TabSheet4, QStringLiteral("TorvaLink_USB"));
    layout->addWidget(c.PageControl1, 1);

    c.Button2 = named<QPushButton>(dialog, "Button2", QStringLiteral("Anuluj"));
    layout->addWidget(c.Button2, 0, Qt::AlignRight);
    buildStatusBar(c, dialog);
    layout->addWidget(c.StatusBar1);
    return c;
}

} // namespace torvalink::programmer
