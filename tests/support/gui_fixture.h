#pragma once

// Fixture of the window tests: a private HOME with XDG folders (settings, data,
// runtime), a program folder holding copies of the shipped data files, and a
// responder that answers message boxes and file dialogs.

#include "common/data_files.h"
#include "support/temp_dir.h"
#include "ui/message_box.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace torvalink::test {

class ScriptedResponder : public ui::DialogResponder {
public:
    // Answers of the next questions (Yes = true) and file dialogs, in order.
    // Without a scripted answer a question is answered No and a file dialog cancelled.
    std::deque<bool> answers;
    std::deque<QString> fileNames;
    std::deque<QString> printFiles; // PDF files the next print dialogs choose
    QList<ui::BoxRequest> boxes;
    QList<ui::FileRequest> files;

    bool answerBox(const ui::BoxRequest& request) override;
    QString answerFile(const ui::FileRequest& request) override;
    QString answerPrint(const QString& caption) override;

    QStringList texts() const;
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;
    QString dataFolder() const;   // the application-data folder
    QString configFolder() const; // where the settings INI files live
    QString home() const;
    // Where the program looks for its files beyond the program folder: the
    // private HOME and a private stand-in for /etc, never the machine's own.
    DataFileEnvironment dataFileEnvironment() const;
    QString systemConfigFolder() const;

    // Whether a new database asks for the password at start (installation.xml
    // of the program folder). Tests start with "no", so that the login window
    // shows only where a test asks for it.
    void setNewDatabaseAsksPassword(bool ask);

    // Runs `action` on the next modal dialog once it is open (from inside its event loop).
    static void whenModalOpens(std::function<void(QWidget*)> action);

    template <class T> static T* find(QWidget* window, const char* name) {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            ADD_FAILURE() << "no control named " << name;
        return child;
    }

    ScriptedResponder responder;

private:
    TempDir m_root;
    QByteArray m_savedHome;
};

} // namespace torvalink::test
