#include "app/about_dialogs.h"

#include "ui/mnemonics.h"
#include "ui/named_widget.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace torvalink::app {

using ui::named;

namespace {

const QString kVersion = QStringLiteral("v1.3");
const QString kWebsite = QStringLiteral("https://www.torvalink.example");
const QString kSupportMail = QStringLiteral("serwis@torvalink.example");
const QString kPhone = QStringLiteral("+48 12 345 67 89");

} // namespace

QPixmap AboutDialog::banner() {
    QPixmap pixmap(420, 96);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, pixmap.width(), 0);
    gradient.setColorAt(0, QColor(0x0b, 0x3d, 0x6b));
    gradient.setColorAt(1, QColor(0x1f, 0x7a, 0xb8));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::white);
    QFont title(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    painter.setFont(title);
    painter.drawText(QRect(20, 8, 380, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("TorvaLink"));
    QFont subtitle(QStringLiteral("DejaVu Sans"), 10);
    painter.setFont(subtitle);
    painter.setPen(QColor(0xd6, 0xe8, 0xf7));
    painter.drawText(QRect(22, 56, 380, 30), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Velmora · KeeLoq"));
    return pixmap;
}

AboutDialog::AboutDialog(const char* objectName, const Texts& texts, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QLatin1String(objectName));
    setWindowTitle(texts.caption);
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* banner = named<QLabel>(this, "Image1", QString());
    banner->setPixmap(AboutDialog::banner());
    layout->addWidget(banner);

    auto* version = named<QLabel>(this, "lblWersja", QStringLiteral("TorvaLink ") + kVersion);
    QFont bold = version->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    version->setFont(bold);
    layout->addWidget(version);

    auto* contact = named<QLabel>(this, "lblKontakt", QString());
    contact->setTextFormat(Qt::RichText);
    contact->setText(
        QStringLiteral("<b>%1</b><br>%2<br>%3: %4<br>%5: <a href=\"mailto:%6\">%6</a><br>"
                       "<a href=\"%7\">%7</a>")
            .arg(texts.company.toHtmlEscaped(), texts.address.toHtmlEscaped(), texts.phoneLabel,
                 kPhone, texts.supportLabel, kSupportMail, kWebsite));
    // Links open in the user's browser or mail program.
    contact->setOpenExternalLinks(false);
    connect(contact, &QLabel::linkActivated, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
    layout->addWidget(contact);

    auto* ok = named<QPushButton>(this, "Button1", QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::keepMnemonics(this);
}

PolishAboutDialog::PolishAboutDialog(QWidget* parent)
    : AboutDialog("Tfrm_about",
                  {QStringLiteral("Informacje"),
                   QStringLiteral("Velmora — systemy sterowania bram"),
                   QStringLiteral("ul. Przemysłowa 12, 30-701 Kraków"), QStringLiteral("Telefon"),
                   QStringLiteral("Serwis")},
                  parent) {}

EnglishAboutDialog::EnglishAboutDialog(QWidget* parent)
    : AboutDialog("Tfrm_about2",
                  {QStringLiteral("About us"), QStringLiteral("Velmora — gate control systems"),
                   QStringLiteral("ul. Przemysłowa 12, 30-701 Kraków, Poland"),
                   QStringLiteral("Phone"), QStringLiteral("Support")},
                  parent) {}

} // namespace torvalink::app
