/*
 * Tests writeFileAtomically, readWholeFile and removeStaleTemporaries on files in a TempDir. A
 * write either replaces the whole file or leaves the old one, failures report the path, and the
 * tests expect only the target file in the folder after a write succeeds or fails. A temporary
 * left by a killed writer is removed, while one locked by a running writer is kept until its lock
 * is gone.
 */
#include "common/atomic_file.h"
#include "support/temp_dir.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

namespace torvalink {
namespace {

namespace fs = std::filesystem;

// Counts the folder's entries without descending; after each write only the target file is
// expected.
std::size_t filesIn(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
}

TEST(AtomicFile, WritesAndReplacesWholeFile) {
    test::TempDir dir;
    const auto file = dir / "db.xml";
    ASSERT_TRUE(writeFileAtomically(file, "first version, rather long"));
    // Shorter content with a zero byte in it checks that the longer old content is fully replaced
    // and that the write does not stop at the zero.
    ASSERT_TRUE(writeFileAtomically(file, std::string("2\0nd", 4)));
    auto back = readWholeFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, std::string("2\0nd", 4));
    EXPECT_EQ(filesIn(dir.path()), 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, MissingFolderFailsWithPathInMessage) {
    test::TempDir dir;
    const auto file = dir / "no-such-folder" / "db.xml";
    const Status status = writeFileAtomically(file, "x");
    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("no-such-folder"), std::string::npos) << status.error();
}

TEST(AtomicFile, ReadOnlyFolderKeepsOldFile) {
    // Root bypasses folder permissions, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    test::TempDir dir;
    const auto file = dir / "db.xml";
    ASSERT_TRUE(writeFileAtomically(file, "old"));
    // With read and search only, the file stays readable but no new entry, such as a temporary,
    // can be created in the folder.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(writeFileAtomically(file, "new"));
    // Write permission is restored before reading, and so the TempDir can remove the folder.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_EQ(*readWholeFile(file), "old");
}

// A file-size limit makes write() fail part way, as a full disk does.
TEST(AtomicFile, WriteFailingHalfWayLeavesOldFileIntact) {
    test::TempDir dir;
    const auto file = dir / "db.xml";
    const std::string old(1000, 'o');
    ASSERT_TRUE(writeFileAtomically(file, old));

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that going over the limit makes write() fail instead of ending the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // A 4096-byte limit lets the 1000-byte old file stand but stops the 100000-byte write part
    // way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Status status = writeFileAtomically(file, std::string(100000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the handler are both restored before any assertion can leave the test.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(status);
    EXPECT_NE(status.error().find("db.xml"), std::string::npos) << status.error();
    EXPECT_EQ(*readWholeFile(file), old);
    EXPECT_EQ(filesIn(dir.path()), 1u) << "the failed temporary file is removed";
}

// A killed writer's temporary is unlocked; a running writer holds its own.
TEST(AtomicFile, StaleTemporariesGoTheRunningWritersStay) {
    test::TempDir dir;
    const auto file = dir / "obiekt.tvl";
    ASSERT_TRUE(writeFileAtomically(file, "current"));
    // The stale and running temporaries have the same form of name; only the lock below tells them
    // apart.
    const auto stale = dir / "obiekt.tvl.9a3f00c1d2e4b607.tmp";
    const auto running = dir / "obiekt.tvl.1b.tmp";
    // These must survive: a .old.tmp name, a temporary of another file, and a name without .tmp.
    const auto others = {dir / "obiekt.tvl.old.tmp", dir / "inny.tvl.2c.tmp",
                         dir / "obiekt.tvl.3d"};
    for (const auto& path : others)
        std::ofstream(path) << "x";
    std::ofstream(stale) << "<half";
    std::ofstream(running) << "<half";
    const int held = ::open(running.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock on the running writer's temporary marks it as in use.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    removeStaleTemporaries(file);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
    for (const auto& path : others)
        EXPECT_TRUE(fs::exists(path)) << path;

    ::close(held);
    // Once the descriptor is closed the lock is gone, so a second call removes that file too; the
    // target keeps its content.
    removeStaleTemporaries(file);
    EXPECT_FALSE(fs::exists(running)) << "its writer has ended";
    EXPECT_EQ(*readWholeFile(file), "current");
}

TEST(AtomicFile, ReadingMissingFileNamesIt) {
    test::TempDir dir;
    auto result = readWholeFile(dir / "absent.xml");
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find("absent.xml"), std::string::npos);
}

} // namespace
} // namespace torvalink
