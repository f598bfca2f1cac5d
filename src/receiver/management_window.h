#pragma once

// ManagementWindow: the receiver management window. A thin shell: the connection group,
// three tabs (online editor, monitoring, offline editor) and the remote
// control strip, each its own class; the connection controller beneath them
// delivers the replies.

#include "receiver/receiver_replies.h"
#include "ui/language.h"

#include <QWidget>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace torvalink::receiver {

class MonitoringTab;
class OnlineEditorTab;
class ReceiverConnection;
class RemoteControlStrip;
class DownloadProgressDialog;

class ManagementWindow : public QWidget {
    Q_OBJECT

public:
    explicit ManagementWindow(QWidget* parent = nullptr);
    ~ManagementWindow() override;

    void setLanguage(ui::Language language);
    ui::Language language() const { return m_language; }

    ReceiverConnection& connection() { return *m_connection; }
    OnlineEditorTab* onlineEditor() { return m_online; }
    MonitoringTab* monitoring() { return m_monitoring; }
    RemoteControlStrip* remoteControl() { return m_strip; }
    DownloadProgressDialog* progressWindow() { return m_progress; }

    // Where the monitoring tab, the offline editor tab (built by whoever
    // creates the window) and the remote control strip go: each host takes
    // one widget.
    void setMonitoringTab(QWidget* tab);
    void setOfflineTab(QWidget* tab);
    void setRemoteControl(QWidget* strip);

    // Puts the window into the disconnected state.
    void reset_offline();

    QTabWidget* PageControl1;
    QWidget* TabSheet2;    // monitoring host
    QWidget* TabSheet3;    // offline editor host
    QGroupBox* GroupBox1;  // connection
    QGroupBox* GroupBox2;  // remote control host
    QComboBox* ComboBox1;  // ports, editable; read again whenever its list opens
    QPushButton* Button8;  // refresh the port list
    QPushButton* Button1;  // connect / disconnect
    QLabel* Panel6;        // "offline" / "online"
    QLabel* lblPortError;  // why the last open failed
    QPushButton* Button14; // reconnect

signals:
    // The window is back in the disconnected state (the other tabs clear their
    // link state, the strip its display).
    void wentOffline();
    // The language of the window changed; the offline editor follows it.
    void languageChanged(ui::Language language);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Button1Click();
    void Button8Click();
    void showPort(const QString& port);
    void Button14Click();
    void Wcom1AfterOpen();
    void Wcom1AfterClose();
    void portOpenFailed(const QString& reason);
    void linkLost(bool deviceGone);
    void setCaption(const QString& number, const QString& description);
    void setOnlineState(bool online);
    void placeIn(QWidget* host, QWidget* content);
    void connectMonitoringAndRemoteControl();
    // The display reported a used transmitter: a position of the table is
    // recorded as an entry.
    void recordEntry(std::uint16_t position, const QString& relay);

    ReceiverConnection* m_connection;
    OnlineEditorTab* m_online;
    MonitoringTab* m_monitoring;
    RemoteControlStrip* m_strip;
    DownloadProgressDialog* m_progress;
    ui::Language m_language = ui::Language::Polish;
    QString m_number;
    QString m_description;
};

} // namespace torvalink::receiver
