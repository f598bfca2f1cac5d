#pragma once

// The two about boxes: Polish ("Informacje") and English ("About us").

#include <QDialog>

class QLabel;

namespace torvalink::app {

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    struct Texts {
        QString caption;
        QString company;
        QString address;
        QString phoneLabel;
        QString supportLabel;
    };
    AboutDialog(const char* objectName, const Texts& texts, QWidget* parent);

    // The banner picture, also shown by the login window.
    static QPixmap banner();
};

class PolishAboutDialog : public AboutDialog {
    Q_OBJECT
public:
    explicit PolishAboutDialog(QWidget* parent = nullptr);
};

class EnglishAboutDialog : public AboutDialog {
    Q_OBJECT
public:
    explicit EnglishAboutDialog(QWidget* parent = nullptr);
};

} // namespace torvalink::app
