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

class Tfrm_about : public AboutDialog {
    Q_OBJECT
public:
    explicit Tfrm_about(QWidget* parent = nullptr);
};

class Tfrm_about2 : public AboutDialog {
    Q_OBJECT
public:
    explicit Tfrm_about2(QWidget* parent = nullptr);
};

} // namespace torvalink::app
