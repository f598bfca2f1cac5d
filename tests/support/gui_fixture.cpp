#include "support/gui_fixture.h"

#include "ui/wait.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace torvalink::test {

bool ScriptedResponder::answerBox(const ui::BoxRequest& request) {
    boxes.append(request);
    if (!request.question)
        return true;
    if (answers.empty())
        return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

QString ScriptedResponder::answerFile(const ui::FileRequest& request) {
    files.append(request);
    if (fileNames.empty())
        return {};
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
}

QString ScriptedResponder::answerPrint(const QString& caption) {
    (void)caption;
    if (printFiles.empty())
        return {};
    QString name = printFiles.front();
    printFiles.pop_front();
    return name;
}

QStringList ScriptedResponder::texts() const {
    QStringList list;
    for (const ui::BoxRequest& box : boxes)
        list << box.text;
    return list;
}

void GuiTest::SetUp() {
    const QString root = QString::fromStdString(m_root.path().string());
    for (const char* folder : {"home", "config", "data", "runtime", "program", "etc"})
        QDir(root).mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", (root + QStringLiteral("/home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", configFolder().toUtf8());
    qputenv("XDG_DATA_HOME", (root + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("/runtime")).toUtf8());

    // The program folder holds the shipped data files, copied beside the test binary.
    for (const char* file : {"lng.xml", "installation.xml"}) {
        const QString name = QString::fromLatin1(file);
        QFile::copy(QApplication::applicationDirPath() + QLatin1Char('/') + name,
                    programFolder() + QLatin1Char('/') + name);
    }
    setNewDatabaseAsksPassword(false);
    ui::setDialogResponder(&responder);
    ui::setIntervalScale(0.01); // device waits and pauses run a hundred times faster
}

void GuiTest::TearDown() {
    ui::setDialogResponder(nullptr);
    ui::setIntervalScale(1.0);
}

void GuiTest::setNewDatabaseAsksPassword(bool ask) {
    QFile file(programFolder() + QStringLiteral("/installation.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    const QByteArray from = ask ? "ask=\"N\"" : "ask=\"T\"";
    text.replace(from, ask ? "ask=\"T\"" : "ask=\"N\"");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QString GuiTest::programFolder() const {
    return QString::fromStdString((m_root.path() / "program").string());
}

QString GuiTest::dataFolder() const {
    return QString::fromStdString((m_root.path() / "data").string());
}

QString GuiTest::configFolder() const {
    return QString::fromStdString((m_root.path() / "config").string());
}

DataFileEnvironment GuiTest::dataFileEnvironment() const {
    return {configFolder().toStdString(), home().toStdString(), m_root.path() / "etc"};
}

QString GuiTest::systemConfigFolder() const {
    return QString::fromStdString((m_root.path() / "etc").string());
}

QString GuiTest::home() const {
    return QString::fromStdString((m_root.path() / "home").string());
}

void GuiTest::whenModalOpens(std::function<void(QWidget*)> action) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}

} // namespace torvalink::test
