#include "programmer/programming_view.h"

#include "database/receiver_database.h"
#include "programmer/programming_layout.h"
#include "ui/color_button.h"
#include "ui/named_widget.h"
#include "ui/wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

namespace torvalink::programmer {

using ui::named;

namespace {

constexpr int kMarqueeMs = 100;
constexpr int kDescriptionDelayMs = 50;
constexpr int kMessageClearMs = 3500;

} // namespace

ProgrammingView::ProgrammingView(ProgrammingViewServices services, QWidget* parent)
    : QObject(parent), m_services(std::move(services)), m_panel(buildProgrammingPanel(parent)) {
    setObjectName(QStringLiteral("ProgrammingView"));
    m_operation = new ProgrammingOperation(m_services.operation, this);
    connect(m_operation, &ProgrammingOperation::recordWritten, this,
            &ProgrammingView::stepPosition);
    connect(m_operation, &ProgrammingOperation::recordRead, this, &ProgrammingView::applyReadBack);
    m_panel.ProgressBar->setRange(0, 100);
    Timer4 = named<QTimer>(m_panel.panel4, "Timer4");
    Timer4->setInterval(kMarqueeMs);
    Timer5 = named<QTimer>(m_panel.panel4, "Timer5");
    Timer5->setSingleShot(true);
    Timer5->setInterval(kDescriptionDelayMs);
    Timer6 = named<QTimer>(m_panel.panel4, "Timer6");
    Timer6->setSingleShot(true);
    Timer6->setInterval(ui::scaledInterval(kMessageClearMs));
    connect(Timer4, &QTimer::timeout, this, &ProgrammingView::Timer4Timer);
    connect(Timer5, &QTimer::timeout, this, &ProgrammingView::Timer5Timer);
    connect(Timer6, &QTimer::timeout, this, &ProgrammingView::Timer6Timer);

    connect(m_panel.SpeedButton1, &QToolButton::clicked, this,
            [this] { chooseButtonLayout(ButtonLayout::FourButton); });
    connect(m_panel.btnBezPrzewodowe, &QToolButton::clicked, this,
            [this] { chooseButtonLayout(ButtonLayout::TwoButton); });
    connect(m_panel.comRodzajPilota, &QComboBox::currentIndexChanged, this,
            &ProgrammingView::comRodzajPilotaChange);
    connect(m_panel.comNrOdbiornika, &QComboBox::activated, this,
            &ProgrammingView::comNrOdbiornikaCloseUp);
    connect(m_panel.chbAutoInc, &QCheckBox::clicked, this, &ProgrammingView::chbAutoIncClick);
    connect(m_panel.btnProgramuj, &QPushButton::clicked, this, &ProgrammingView::btnProgramujClick);
    connect(m_panel.btnOdczytaj, &QPushButton::clicked, this, &ProgrammingView::btnOdczytajClick);
    connect(m_panel.btnHistoria, &QPushButton::clicked, this, [this] {
        const QString numer = chosenReceiverNumber();
        if (!numer.isEmpty() && openHistory)
            openHistory(numer);
    });
    qApp->installEventFilter(this);
}

QString ProgrammingView::chosenReceiverNumber() const {
    return m_panel.comNrOdbiornika->currentText().left(8);
}

void ProgrammingView::btnProgramowanieClick() {
    m_panel.btnPrzewodowe->hide();
    fillReceiverList();
    m_panel.edtOpis->clear();
}

void ProgrammingView::receiversChanged() {
    const bool chosen = m_panel.comNrOdbiornika->currentIndex() >= 0;
    const QString numer = chosenReceiverNumber();
    fillReceiverList();
    if (chosen)
        showReceiverItem(numer);
}

void ProgrammingView::fillReceiverList() {
    m_panel.comNrOdbiornika->clear();
    if (const ReceiverDatabase* db = m_services.database) {
        QStringList items;
        for (const Todbiornik& r : db->baza())
            if (r.jest)
                items << QString::fromStdString(r.numer) + QStringLiteral(" : ") +
                             QString::fromStdString(r.opis);
        items.sort();
        m_panel.comNrOdbiornika->addItems(items);
    }
    ComboBox_AutoWidth(m_panel.comNrOdbiornika);
    m_panel.comNrOdbiornika->setCurrentIndex(-1);
}

void ProgrammingView::resetButtonLayout() {
    programmer::resetButtonLayout(m_panel);
    m_operation->forgetIdentity();
}

void ProgrammingView::chooseButtonLayout(ButtonLayout layout) {
    if (programmer::chooseButtonLayout(m_panel, layout, texts(), polish()))
        m_operation->forgetIdentity();
}

void ProgrammingView::applyLanguage() {
    // Only the texts change: the kind, the receiver and the position stay as chosen.
    QComboBox* kinds = m_panel.comRodzajPilota;
    const QStringList kindTexts{text("Rlok"), text("RzdPW"), text("RzdN")};
    if (kinds->count() == kindTexts.size()) {
        for (int i = 0; i < kindTexts.size(); ++i)
            kinds->setItemText(i, kindTexts[i]);
    } else {
        const QSignalBlocker block(kinds);
        kinds->clear();
        kinds->addItems(kindTexts);
        kinds->setCurrentIndex(kKindIndexWithPosition);
    }
    refreshButtonLayoutTexts(m_panel, texts(), polish());
}

void ProgrammingView::comRodzajPilotaChange() {
    applyKindChoice(m_panel, texts(), polish());
}

void ProgrammingView::comNrOdbiornikaCloseUp() {
    Timer5->start();
}

void ProgrammingView::Timer5Timer() {
    const QString numer = chosenReceiverNumber();
    m_panel.edtOpis->clear();
    if (const ReceiverDatabase* db = m_services.database) {
        const std::string wanted = numer.toStdString();
        for (const Todbiornik& r : db->baza())
            if (r.jest && r.numer == wanted) {
                m_panel.edtOpis->setText(QString::fromStdString(r.opis));
                break;
            }
    }
    comRodzajPilotaChange();
}

void ProgrammingView::Timer4Timer() {
    QProgressBar* bar = m_panel.ProgressBar;
    bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
}

void ProgrammingView::Timer6Timer() {
    for (ui::TColorButton* b : {m_panel.btnProgramuj, m_panel.btnOdczytaj})
        setNeutral(b);
    m_panel.pnlKomunikat->hide();
}

void ProgrammingView::chbAutoIncClick() {
    emit autoIncrementChanged(m_panel.chbAutoInc->isChecked());
}

void ProgrammingView::setAutoIncrement(bool on) {
    m_panel.chbAutoInc->setChecked(on);
    chbAutoIncClick();
}

void ProgrammingView::followProgrammer(bool present) {
    m_panel.btnOdczytaj->setEnabled(present);
    // The remote kinds also need a receiver to derive the key from.
    const int kind = m_panel.comRodzajPilota->currentIndex();
    const bool needsReceiver = kind == kKindIndexFirstFree || kind == kKindIndexWithPosition;
    m_panel.btnProgramuj->setEnabled(
        present && (!needsReceiver || m_panel.comNrOdbiornika->currentIndex() >= 0));
    if (present)
        return;
    for (ui::TColorButton* b : {m_panel.btnProgramuj, m_panel.btnOdczytaj})
        setNeutral(b);
}

void ProgrammingView::setNeutral(ui::TColorButton* button) {
    const QColor neutral = button->palette().color(QPalette::Button);
    button->setColor(neutral);
    button->setHoverColor(neutral);
}

void ProgrammingView::showReceiverItem(const QString& numer) {
    QComboBox* receivers = m_panel.comNrOdbiornika;
    receivers->setCurrentIndex(
        receivers->findText(numer + QStringLiteral(" :"), Qt::MatchContains));
    Timer5->start();
}

void ProgrammingView::chooseReceiver(const QString& numer) {
    emit showRequested();
    // Run the chosen layout once more so its texts and lists are fresh.
    if (m_panel.SpeedButton1->isChecked())
        m_panel.SpeedButton1->click();
    else if (m_panel.btnBezPrzewodowe->isChecked())
        m_panel.btnBezPrzewodowe->click();
    showReceiverItem(numer);
}

void ProgrammingView::programAgain(const ProgrammingForm& form, const Todczyt_odb& identity) {
    emit showRequested();
    if (m_panel.SpeedButton1->isChecked())
        m_panel.SpeedButton1->click();
    else if (m_panel.btnBezPrzewodowe->isChecked())
        m_panel.btnBezPrzewodowe->click();
    m_panel.comRodzajPilota->setCurrentIndex(form.kindIndex >= 0 && form.kindIndex < kKindIndexNone
                                                 ? form.kindIndex
                                                 : kKindIndexWithPosition);
    comRodzajPilotaChange();
    showReceiverItem(QString::fromStdString(form.receiverNumber));
    showPosition(m_panel, form.position);
    for (std::size_t i = 0; i < m_panel.cb.size(); ++i) {
        const int item = form.selectors[i];
        m_panel.cb[i]->setCurrentIndex(item > 0 && item < m_panel.cb[i]->count() ? item : 0);
    }
    m_operation->keepIdentity(identity);
}

void ProgrammingView::keepIdentity(const Todczyt_odb& identity) {
    m_operation->keepIdentity(identity);
}

ProgrammingForm ProgrammingView::form() const {
    ProgrammingForm f;
    f.kindIndex = m_panel.comRodzajPilota->currentIndex();
    f.receiverNumber = chosenReceiverNumber().toStdString();
    f.position = m_panel.edtPozycja_NrManagera->value();
    for (std::size_t i = 0; i < m_panel.cb.size(); ++i)
        f.selectors[i] = std::max(0, m_panel.cb[i]->currentIndex());
    return f;
}

void ProgrammingView::ComboBox_AutoWidth(QComboBox* combo) {
    const QFontMetrics metrics(combo->view()->font());
    int width = 0;
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    width += 8;
    if (combo->count() > combo->maxVisibleItems())
        width += combo->view()->verticalScrollBar()->sizeHint().width();
    if (const QScreen* screen = combo->screen())
        width = std::min(width, screen->geometry().width() / 2 - 5);
    if (width > combo->width())
        combo->view()->setMinimumWidth(width);
}

bool ProgrammingView::eventFilter(QObject* watched, QEvent* event) {
    // Space and Enter mean "Programuj pilota" only where they mean nothing
    // else: on that button, in the position field and on the view's
    // background. Every other control keeps its own key, and a focused button
    // takes Enter as a press of itself. A held key repeats nothing.
    if (event->type() != QEvent::KeyPress || !m_panel.panel4->isVisible())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto* target = qobject_cast<QWidget*>(watched);
    if ((!enter && key->key() != Qt::Key_Space) || !target)
        return false;
    // Only the control the key went to decides, not the parents it is passed on to.
    QWidget* focused = target->window()->focusWidget();
    QWidget* window = m_panel.panel4->window();
    if (target != (focused ? focused : window))
        return false;
    const bool background = target == m_panel.panel4 || target == window;
    if (!background && !m_panel.panel4->isAncestorOf(target))
        return false;
    auto* button = qobject_cast<QAbstractButton*>(target);
    if (background || target == m_panel.edtPozycja_NrManagera ||
        (enter && button == m_panel.btnProgramuj)) {
        m_panel.edtPozycja_NrManagera->interpretText(); // what is typed is what is written
        if (!key->isAutoRepeat() && m_panel.btnProgramuj->isEnabled())
            m_panel.btnProgramuj->click();
        return true;
    }
    if (!enter || !button || qobject_cast<QCheckBox*>(button))
        return false;
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace torvalink::programmer
