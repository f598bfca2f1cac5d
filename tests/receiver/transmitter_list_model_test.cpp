#include "receiver/transmitter_list_model.h"
#include "receiver/transmitter_table_view.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace torvalink::receiver {
namespace {

TransmitterRow row(std::int32_t position, const char* name = "") {
    return {position, position * 10, QStringLiteral("0"), QString::fromUtf8(name), false, false};
}

TEST(TransmitterListModel, KeepsRowsInPositionOrder) {
    TransmitterListModel model(TransmitterListModel::onlineColumns());
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int position : {10, 2, 7})
        EXPECT_TRUE(model.setRow(row(position)));
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("10"));

    // A second record for a known position replaces its values.
    EXPECT_FALSE(model.setRow(row(7, "Brama")));
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(1, model.columnOf(ColumnKind::Name)).data().toString(),
              QStringLiteral("Brama"));

    EXPECT_TRUE(model.removePosition(2));
    EXPECT_FALSE(model.removePosition(2));
    EXPECT_EQ(model.rowOf(10), 1);

    model.setRows({row(30), row(4), row(12)});
    EXPECT_EQ(model.rowAt(0).position, 4);
    EXPECT_EQ(model.rowAt(2).position, 30);
}

TEST(TransmitterListModel, FlagColumnsShowTrueAndFalse) {
    TransmitterListModel model(TransmitterListModel::onlineColumns());
    TransmitterRow r = row(1);
    r.blocked = true;
    model.setRow(r);
    const int blocked = model.columnOf(ColumnKind::Blocked);
    const int remote = model.columnOf(ColumnKind::Remote);
    EXPECT_EQ(model.index(0, blocked).data().toString(), QStringLiteral("True"));
    EXPECT_EQ(model.index(0, blocked).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.index(0, remote).data().toString(), QStringLiteral("False"));
    model.setLanguage(ui::Language::English);
    EXPECT_EQ(model.headerData(remote, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Auto."));
}

// Both editors' lists: the keys act on the current row, a name is edited
// through the model, and a key typed into the name stays in the name.
TEST(TransmitterTableView, KeysAndNameEditingOnTheCurrentRow) {
    for (auto columns :
         {TransmitterListModel::onlineColumns(), TransmitterListModel::offlineColumns()}) {
        TransmitterListModel model(columns);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setRows({row(1, "Brama"), row(2, "Furtka")});
        TransmitterTableView view(&model, "list", "nameField");
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        QSignalSpy named(&model, &TransmitterListModel::nameEdited);
        QSignalSpy blocked(&view, &TransmitterTableView::blockToggled);
        QSignalSpy deleted(&view, &TransmitterTableView::deleteRequested);
        view.setFocus();
        view.setCurrentIndex(model.index(1, 0)); // the keys go to the name from any column

        QTest::keyClick(&view, Qt::Key_Space);
        QTest::keyClick(&view, Qt::Key_Delete);
        EXPECT_EQ(blocked.count(), 1);
        EXPECT_EQ(deleted.count(), 1);
        EXPECT_EQ(deleted.at(0).at(0).toInt(), 1);

        QTest::keyClick(&view, Qt::Key_F2);
        QLineEdit* editor = view.nameEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->objectName(), QStringLiteral("nameField"));
        EXPECT_EQ(editor->text(), QStringLiteral("Furtka"));
        editor->setCursorPosition(6);
        for (Qt::Key key : {Qt::Key_Space, Qt::Key_Delete, Qt::Key_Backspace})
            QTest::keyClick(editor, key);
        QTest::keyClicks(editor, QStringLiteral(" 2"));
        EXPECT_EQ(blocked.count(), 1) << "Space typed into the name";
        EXPECT_EQ(deleted.count(), 1) << "Delete typed into the name";
        QTest::keyClick(editor, Qt::Key_Escape); // ends the edit and keeps the text
        EXPECT_EQ(view.nameEditor(), nullptr);
        ASSERT_EQ(named.count(), 1);
        EXPECT_EQ(named.at(0).at(0).toInt(), 1);
        EXPECT_EQ(model.rowAt(1).name, QStringLiteral("Furtka 2"));

        // A name longer than the receiver keeps is cut as it is typed.
        QTest::keyClick(&view, Qt::Key_F2);
        ASSERT_NE(view.nameEditor(), nullptr);
        view.nameEditor()->setText(QString(30, QLatin1Char('x')));
        view.commitNameEdit();
        EXPECT_EQ(model.rowAt(1).name, QString(22, QLatin1Char('x')));
        EXPECT_EQ(named.count(), 2);
        view.commitNameEdit(); // nothing open: nothing sent
        EXPECT_EQ(named.count(), 2);
    }
}

} // namespace
} // namespace torvalink::receiver
