/*
 * Tests app::readStartupSettings on a key opened with app::openSettingsKey for the program key.
 * Values stored in the key win over the defaults passed in, and a nonzero integer reads as true
 * and is written back as 0 or 1. On a first run the database path is stored at the top level as
 * DB, and once the frm_main group holds any value it is stored as frm_main/DB.
 */
#include "app/settings_store.h"
#include "support/gui_fixture.h"

#include <QSettings>

namespace torvalink::test {
namespace {

class SettingsStoreTest : public GuiTest {};

TEST_F(SettingsStoreTest, StoredValuesWinAndNonZeroReadsAsTrue) {
    auto key = app::openSettingsKey(app::kProgramKey);
    key->setValue(QStringLiteral("backup"), QStringLiteral("/srv/backups"));
    key->setValue(QStringLiteral("LNG"), 1);
    // 7 rather than 1 checks that any nonzero value counts as true, not only 1.
    key->setValue(QStringLiteral("anglik"), 7);
    key->setValue(QStringLiteral("autoinc_1"), 1);
    const app::StartupSettings s = app::readStartupSettings(*key, QStringLiteral("/opt/t"),
                                                            QStringLiteral("/d/db.xml"), false);
    EXPECT_EQ(s.backupFolder, QStringLiteral("/srv/backups"));
    EXPECT_EQ(s.lng, 1);
    EXPECT_TRUE(s.anglik);
    EXPECT_TRUE(s.hasAutoInc);
    EXPECT_TRUE(s.autoInc);
    // The read writes the flag back in normalised form, so the 7 stored above is 1 afterwards.
    EXPECT_EQ(key->value(QStringLiteral("anglik")).toInt(), 1) << "written back as 0/1";
}

TEST_F(SettingsStoreTest, DatabasePathMovesIntoWindowGroupOnceItExists) {
    auto key = app::openSettingsKey(app::kProgramKey);
    auto first = app::readStartupSettings(*key, QString(), QStringLiteral("/d/db.xml"), false);
    EXPECT_TRUE(first.firstRun);
    EXPECT_EQ(key->value(QStringLiteral("DB")).toString(), QStringLiteral("/d/db.xml"));

    // Any value in frm_main, here the width, means the program has run before, so firstRun turns
    // false and the path goes into the group.
    key->setValue(QStringLiteral("frm_main/Width"), 900);
    auto second = app::readStartupSettings(*key, QString(), QStringLiteral("/d/db.xml"), false);
    EXPECT_FALSE(second.firstRun);
    EXPECT_EQ(key->value(QStringLiteral("frm_main/DB")).toString(), QStringLiteral("/d/db.xml"));

    // A path stored in the group wins over the default.
    key->setValue(QStringLiteral("frm_main/DB"), QStringLiteral("/e/other.xml"));
    EXPECT_EQ(app::readStartupSettings(*key, QString(), QStringLiteral("/d/db.xml"), false).dbFile,
              QStringLiteral("/e/other.xml"));
}

} // namespace
} // namespace torvalink::test
