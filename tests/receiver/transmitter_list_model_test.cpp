#include "receiver/transmitter_list_model.h"

#include <QAbstractItemModelTester>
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
    model.setEnglishEdition(true);
    EXPECT_EQ(model.headerData(remote, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Auto."));
}

} // namespace
} // namespace torvalink::receiver
