#include "ui/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace torvalink::ui {

namespace {

DialogResponder* g_responder = nullptr;

QMessageBox::Icon toQt(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

bool show(QWidget* parent, const BoxRequest& request) {
    if (g_responder)
        return g_responder->answerBox(request);
    QMessageBox box(toQt(request.icon), boxTitle(request.family), request.text,
                    request.question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    parent);
    if (request.question)
        box.setDefaultButton(request.noIsDefault ? QMessageBox::No : QMessageBox::Yes);
    const int answer = box.exec();
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

} // namespace

void setDialogResponder(DialogResponder* responder) {
    g_responder = responder;
}

QString boxTitle(BoxFamily family) {
    return family == BoxFamily::Bt ? QStringLiteral("TorvaLink_BT") : QStringLiteral("TorvaLink");
}

void showInformation(QWidget* parent, BoxFamily family, const QString& text) {
    show(parent, {family, BoxIcon::Information, text, false, false});
}

void showWarning(QWidget* parent, BoxFamily family, const QString& text) {
    show(parent, {family, BoxIcon::Warning, text, false, false});
}

void showError(QWidget* parent, BoxFamily family, const QString& text) {
    show(parent, {family, BoxIcon::Error, text, false, false});
}

bool askYesNo(QWidget* parent, BoxFamily family, const QString& text, BoxIcon icon) {
    return show(parent, {family, icon, text, true, false});
}

bool askDestructive(QWidget* parent, BoxFamily family, const QString& text, BoxIcon icon) {
    return show(parent, {family, icon, text, true, true});
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
    if (g_responder)
        return g_responder->answerFile({false, caption, folder, filter});
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                       const QString& filter) {
    if (g_responder)
        return g_responder->answerFile({true, caption, proposedPath, filter});
    return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter);
}

bool choosePrinter(QWidget* parent, const QString& caption, QPrinter& printer) {
    if (g_responder) {
        const QString file = g_responder->answerPrint(caption);
        if (file.isEmpty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(caption);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace torvalink::ui
