#include "programmer/reading_panel.h"

#include "ui/named_widget.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

namespace torvalink::programmer {

using ui::named;

namespace {

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = named<QLabel>(parent, name, QString());
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setMinimumWidth(160);
    return label;
}

struct ResultRow {
    const char* caption;
    const char* captionText;
    const char* value;
};

QGroupBox* resultPanel(QWidget* parent, const char* name, const QString& title,
                       std::initializer_list<ResultRow> rows) {
    auto* box = named<QGroupBox>(parent, name, title);
    auto* form = new QFormLayout(box);
    form->setLabelAlignment(Qt::AlignRight);
    form->setHorizontalSpacing(12);
    for (const ResultRow& row : rows)
        form->addRow(named<QLabel>(box, row.caption, QString::fromUtf8(row.captionText)),
                     valueLabel(box, row.value));
    return box;
}

} // namespace

ReadingPanel buildReadingPanel(QWidget* parent) {
    ReadingPanel p;
    p.view = named<QWidget>(parent, "Panel8");
    auto* grid = new QGridLayout(p.view);
    p.PilotLokalnyPanel =
        resultPanel(p.view, "PilotLokalnyPanel", QStringLiteral("Pilot lokalny"),
                    {{"Label1PilotLokalny", "Numer seryjny : ", "Label1PilotLokalnyWartosc"},
                     {"Label3PilotLokalny", "Klawisze : ", "Label3PilotLokalnyWartosc"},
                     {"Label4PilotLokalny", "Licznik emisji : ", "Label4PilotLokalnyWartosc"}});
    p.PilotZarzadzajacyPanel = resultPanel(
        p.view, "PilotZarzadzajacyPanel", QStringLiteral(" Pilot zarządzający - MANAGER "),
        {{"Label1PilotZarzadzajacy", "Numer seryjny : ", "Label1PilotZarzadzajacyWartosc"},
         {"Label3PilotZarzadzajacy", "Klawisze : ", "Label3PilotZarzadzajacyWartosc"},
         {"Label4PilotZarzadzajacy", "Licznik emisji : ", "Label4PilotZarzadzajacyWartosc"}});
    p.PilotAutomatycznyPanel = resultPanel(
        p.view, "PilotAutomatycznyPanel", QStringLiteral(" Pilot zdalny "),
        {{"Label1PilotAutomatyczny", "Numer seryjny : ", "Label1PilotAutomatycznyWartosc"},
         {"Label2PilotAutomatyczny", "Numer obiektu :", "Label2PilotAutomatycznyWartosc"},
         {"Label4PilotAutomatyczny", "Licznik emisji : ", "Label4PilotAutomatycznyWartosc"},
         {"Label6PilotAutomatyczny",
          "Data i godzina utworzenia : ", "Label6PilotAutomatycznyWartosc"},
         {"Label7PilotAutomatyczny",
          "Numer pozycji pilota w obiekcie : ", "Label7PilotAutomatycznyWartosc"}});
    auto* otherReceivers = named<QLabel>(p.PilotAutomatycznyPanel, kOtherReceiversLabel, QString());
    otherReceivers->setWordWrap(true);
    otherReceivers->setTextInteractionFlags(Qt::TextSelectableByMouse);
    otherReceivers->hide(); // only when the code fits more than one receiver
    static_cast<QFormLayout*>(p.PilotAutomatycznyPanel->layout())->addRow(otherReceivers);
    p.PilotVelmoraPanel =
        resultPanel(p.view, "PilotVelmoraPanel", QStringLiteral(" Velmora "),
                    {{"Label1PilotVelmora", "Numer seryjny : ", "Label1PilotVelmoraWartosc"},
                     {"Label3PilotVelmora", "Klawisze : ", "Label3PilotVelmoraWartosc"},
                     {"Label4PilotVelmora", "Licznik emisji : ", "Label4PilotVelmoraWartosc"}});
    grid->addWidget(p.PilotLokalnyPanel, 0, 0);
    grid->addWidget(p.PilotZarzadzajacyPanel, 0, 1);
    grid->addWidget(p.PilotAutomatycznyPanel, 1, 0);
    grid->addWidget(p.PilotVelmoraPanel, 1, 1);
    grid->setRowStretch(2, 1);
    for (QGroupBox* box : {p.PilotLokalnyPanel, p.PilotZarzadzajacyPanel, p.PilotAutomatycznyPanel,
                           p.PilotVelmoraPanel})
        box->hide(); // shown by the reading view when it has a result
    return p;
}

} // namespace torvalink::programmer
