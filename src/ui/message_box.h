#pragma once

// Every message box and file dialog of the program goes through here, so that
// tests can answer them (see DialogResponder) and the titles stay uniform.

#include <QString>

class QPrinter;
class QWidget;

namespace torvalink::ui {

// Boxes of the main window and its dialogs carry the application title,
// those of the receiver management window and its dialogs "TorvaLink_BT".
enum class BoxFamily { Main, Bt };

enum class BoxIcon { None, Information, Warning, Error, Question };

struct BoxRequest {
    BoxFamily family;
    BoxIcon icon;
    QString text;
    bool question;            // Yes/No instead of OK
    bool noIsDefault = false; // Enter answers No (questions that destroy something)
};

struct FileRequest {
    bool save;
    QString caption;
    QString proposed; // folder or proposed file path
    QString filter;
};

// Installed by tests: answers boxes and file dialogs instead of a person.
class DialogResponder {
public:
    virtual ~DialogResponder() = default;
    virtual bool answerBox(const BoxRequest& request) = 0;      // true = Yes/OK
    virtual QString answerFile(const FileRequest& request) = 0; // empty = cancelled
    // A print dialog: the PDF file to print into; empty = cancelled.
    virtual QString answerPrint(const QString& caption) {
        (void)caption;
        return {};
    }
};

// Tests install a responder; nullptr restores the real dialogs.
void setDialogResponder(DialogResponder* responder);

QString boxTitle(BoxFamily family);

void showInformation(QWidget* parent, BoxFamily family, const QString& text);
void showWarning(QWidget* parent, BoxFamily family, const QString& text);
void showError(QWidget* parent, BoxFamily family, const QString& text);
// Yes/No question; true when the answer is Yes. Enter answers Yes.
bool askYesNo(QWidget* parent, BoxFamily family, const QString& text,
              BoxIcon icon = BoxIcon::Question);
// A question whose Yes destroys or replaces something (deleting, importing
// over the database, overwriting, resetting a device): No is the default
// button, so Enter or a hurried click on the default keeps everything. Every
// such question of the program goes through here, not through askYesNo.
bool askDestructive(QWidget* parent, BoxFamily family, const QString& text,
                    BoxIcon icon = BoxIcon::Warning);

// File dialogs; an empty result means the user cancelled.
QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter);
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& proposedPath,
                       const QString& filter);

// Qt's print dialog (a printer, or a PDF file); false when the user cancelled.
bool choosePrinter(QWidget* parent, const QString& caption, QPrinter& printer);

} // namespace torvalink::ui
