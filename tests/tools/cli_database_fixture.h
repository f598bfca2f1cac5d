#pragma once

// A temporary folder holding the tests' installation settings and a new
// database, loaded, whose writers save to it. Tests add what they need in
// their own SetUp after calling this one.

#include "common/atomic_file.h"
#include "database/database_fixtures.h"
#include "database/receiver_database.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace torvalink::test {

class CliDatabaseFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeFileAtomically(settings, kTestInstallationXml));
        ASSERT_TRUE(db.writeTemplate(database));
        ASSERT_TRUE(db.wczytaj_dane(database));
        db.setDBfile(database);
    }

    TempDir dir;
    std::filesystem::path settings = dir / "installation.xml";
    std::filesystem::path database = dir / "db.xml";
    ReceiverDatabase db{testInstallationSettings()};
};

} // namespace torvalink::test
