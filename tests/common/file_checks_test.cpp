/*
 * Tests the checks behind reading and writing files. readWholeFile accepts only regular files
 * within a size limit and reads each into a buffer of its size, and fileContentHash matches
 * contentHash of the same bytes. FileLock admits one holder at a time, while
 * createFolderWithParents and pathExists report problems as errors. Each error message holds the
 * path as displayPath shows it, followed by ': ' and a reason.
 */
#include "common/atomic_file.h"
#include "common/content_hash.h"
#include "common/file_lock.h"
#include "common/folders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace torvalink {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Readers take regular files of bounded size only; none of these may hang or
// fill the memory.
TEST(ReadWholeFile, RefusesWhatIsNotABoundedRegularFile) {
    test::TempDir dir;
    // A named pipe would block a plain read until some writer opened it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    ASSERT_TRUE(writeFileAtomically(dir / "big", std::string(2000, 'x')));
    struct Case {
        fs::path path;
        std::uintmax_t limit;
        const char* reason;
    } cases[] = {
        {dir / "fifo", kMegabyte, "not a regular file"},
        {"/dev/zero", kMegabyte, "not a regular file"},
        {dir.path(), kMegabyte, "it is a folder"},
        {dir / "big", 1999, "too large"},
        {dir / "absent", kMegabyte, "cannot open"},
    };
    for (const auto& c : cases) {
        const auto read = readWholeFile(c.path, c.limit);
        ASSERT_FALSE(read) << c.path;
        EXPECT_NE(read.error().find(displayPath(c.path) + ": "), std::string::npos) << read.error();
        EXPECT_NE(read.error().find(c.reason), std::string::npos) << read.error();
    }
    // A file exactly at the limit is read: 2000 bytes with a limit of 2000, whereas 1999 was
    // refused.
    EXPECT_EQ(readWholeFile(dir / "big", 2000).value().size(), 2000u);
}

// A file is read into a buffer of its size: a database is held in memory as
// read, and a buffer twice its size would stay with it.
TEST(ReadWholeFile, BufferIsTheFileSize) {
    test::TempDir dir;
    const std::string bytes(300 * 1024 + 7, 'x');
    ASSERT_TRUE(writeFileAtomically(dir / "f", bytes));
    const auto read = readWholeFile(dir / "f");
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(*read, bytes);
    // Capacity must stay under the size plus 4096 bytes for this 307207-byte file, so a buffer
    // grown step by step to well over the size would fail.
    EXPECT_LT(read->capacity(), bytes.size() + 4096);
}

// A file's hash is that of the same bytes in memory, whatever their size
// against the pieces the file is read in, and a byte changed changes it.
TEST(ContentHash, FileHashesAsItsBytesDo) {
    test::TempDir dir;
    // Sizes on either side of 65536 and several times it, with 0 for the empty file.
    for (const std::size_t size : {0, 1, 65535, 65536, 65537, 200000}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 131 % 251);
        ASSERT_TRUE(writeFileAtomically(dir / "f", bytes));
        const auto hashed = fileContentHash(dir / "f");
        ASSERT_TRUE(hashed) << hashed.error();
        EXPECT_EQ(*hashed, contentHash(bytes));
        if (size > 0) {
            // Flipping the lowest bit of the middle byte must change the hash.
            bytes[size / 2] ^= 1;
            EXPECT_NE(*hashed, contentHash(bytes));
        }
    }
    EXPECT_FALSE(fileContentHash(dir / "absent"));
    // A folder gives an error; a missing file gives no error but an empty optional.
    EXPECT_FALSE(regularFileSize(dir.path()));
    EXPECT_FALSE(regularFileSize(dir / "absent").value().has_value());
}

TEST(FileLock, OneHolderAtATimeAndFreeOnceReleased) {
    test::TempDir dir;
    const fs::path lockFile = dir / "db.xml.lock";
    auto first = FileLock::acquire(lockFile);
    ASSERT_TRUE(first) << first.error();
    // The second acquire waits up to 50 ms and fails while the first still holds the lock.
    const auto second = FileLock::acquire(lockFile, 50ms);
    ASSERT_FALSE(second);
    EXPECT_NE(second.error().find("being changed by another program"), std::string::npos)
        << second.error();
    { const FileLock released = std::move(*first); }
    EXPECT_TRUE(FileLock::acquire(lockFile, 50ms));
    // A lock file in a missing folder cannot be taken.
    EXPECT_FALSE(FileLock::acquire(dir / "no" / "db.xml.lock", 50ms));
}

TEST(Folders, MissingDataFoldersAreCreatedPrivateWithTheirParents) {
    test::TempDir dir;
    // Group read and exec on the existing folder let the test see that it is left unchanged.
    fs::permissions(dir.path(),
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    const fs::path data = dir / "home" / ".local" / "share";
    ASSERT_TRUE(createFolderWithParents(data));
    for (const fs::path& folder : {dir / "home", dir / "home" / ".local", data})
        EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all) << folder;
    EXPECT_EQ(fs::status(dir.path()).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec)
        << "an existing folder is left as it is";
    EXPECT_TRUE(createFolderWithParents(data)) << "existing folders are fine";

    ASSERT_TRUE(writeFileAtomically(dir / "file", "x"));
    // A path under a regular file fails, and the error names the file in the way.
    const Status underFile = createFolderWithParents(dir / "file" / "sub");
    ASSERT_FALSE(underFile);
    EXPECT_NE(underFile.error().find(displayPath(dir / "file")), std::string::npos)
        << underFile.error();
}

// A path that cannot be checked is an error to report, never an exception.
TEST(Folders, PathThatCannotBeCheckedIsAnError) {
    test::TempDir dir;
    // Two links pointing at each other form a loop that cannot be resolved.
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    fs::create_symlink(dir / "nowhere", dir / "dangling");
    const auto loop = pathExists(dir / "loop-a" / "db.xml");
    ASSERT_FALSE(loop);
    EXPECT_NE(loop.error().find("loop-a"), std::string::npos) << loop.error();
    EXPECT_FALSE(pathExists(dir / "loop-a"));
    // A dangling link reads as not existing, without an error.
    EXPECT_FALSE(pathExists(dir / "dangling").value());
    EXPECT_TRUE(pathExists(dir.path()).value());
    // Creating a folder under the loop fails with an error rather than an exception.
    EXPECT_FALSE(createFolderWithParents(dir / "loop-a" / "Velmora"));
}

} // namespace
} // namespace torvalink
