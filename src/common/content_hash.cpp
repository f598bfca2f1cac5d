/*
 * Hashes bytes held in memory and files on disk so that the same bytes give the same value either
 * way, and finds the size of a regular file before it is read. contentHash and fileContentHash
 * both start from kSeed, fold in each kBlock-sized piece with addBlock at the same offsets, and
 * end with finish, which folds in the total length. The two platform parts differ only in how a
 * file is opened, checked and read.
 */
#include "common/content_hash.h"

#include "common/atomic_file.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

#ifdef _WIN32
#include <fstream>
#else
#include "common/posix_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvalink {

namespace fs = std::filesystem;

namespace {

// The bytes are hashed in blocks at fixed offsets, so that a file read block
// by block gives the hash of the same bytes held whole in memory.
constexpr std::size_t kBlock = 64 * 1024;

// Folds one block into the running value. The previous value is both multiplied and shifted in, so
// each step depends on every block folded before it.
std::uint64_t addBlock(std::uint64_t hash, std::string_view block) {
    const std::uint64_t h = std::hash<std::string_view>{}(block);
    return (hash ^ h) * 0x9E3779B97F4A7C15ULL + (hash >> 29);
}

// Folds in the total byte count as a last block made of its raw bytes. An empty input is therefore
// kSeed with only this step applied.
std::uint64_t finish(std::uint64_t hash, std::uintmax_t size) {
    return addBlock(hash, std::string_view(reinterpret_cast<const char*>(&size), sizeof size));
}

constexpr std::uint64_t kSeed = 0x243F6A8885A308D3ULL;

#ifndef _WIN32
Error fileError(const fs::path& path, const std::string& what, int err) {
    return makeError(displayPath(path) + ": " + what + ": " + std::strerror(err));
}
#endif

} // namespace

// Example: 150000 bytes are folded as blocks of 65536, 65536 and 18928 bytes, then finish adds the
// length 150000. fileContentHash of a file holding those bytes takes exactly the same steps.
std::uint64_t contentHash(std::string_view bytes) {
    std::uint64_t hash = kSeed;
    for (std::size_t at = 0; at < bytes.size(); at += kBlock)
        hash = addBlock(hash, bytes.substr(at, kBlock));
    return finish(hash, bytes.size());
}

#ifdef _WIN32

Result<std::optional<std::uintmax_t>> regularFileSize(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // For a missing path, fs::status reports not_found and also sets ec. not_found is therefore
    // checked first, so that a missing file is "no file" rather than an error.
    if (status.type() == fs::file_type::not_found)
        return std::optional<std::uintmax_t>();
    if (ec)
        return makeError(displayPath(path) + ": cannot read: " + ec.message());
    if (!fs::is_regular_file(status))
        return makeError(displayPath(path) + ": cannot open: not a regular file");
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return makeError(displayPath(path) + ": cannot read: " + ec.message());
    return std::optional<std::uintmax_t>(size);
}

Result<std::uint64_t> fileContentHash(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return makeError(displayPath(path) + ": cannot open");
    std::string block(kBlock, '\0');
    std::uint64_t hash = kSeed;
    std::uintmax_t size = 0;
    for (;;) {
        in.read(block.data(), static_cast<std::streamsize>(kBlock));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (in.bad())
            return makeError(displayPath(path) + ": cannot read");
        // A file whose size is an exact multiple of kBlock ends on a read that returns nothing. A
        // read shorter than kBlock is the last one, so no further call is made.
        if (got == 0)
            break;
        hash = addBlock(hash, std::string_view(block.data(), got));
        size += got;
        if (got < kBlock)
            break;
    }
    return finish(hash, size);
}

#else

Result<std::optional<std::uintmax_t>> regularFileSize(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means some part of the path above the file is not a folder, so nothing can exist
        // there. That case is reported as missing too.
        if (errno == ENOENT || errno == ENOTDIR)
            return std::optional<std::uintmax_t>();
        return fileError(path, "cannot read", errno);
    }
    if (S_ISDIR(info.st_mode))
        return makeError(displayPath(path) + ": cannot open: it is a folder");
    if (!S_ISREG(info.st_mode))
        return makeError(displayPath(path) + ": cannot open: not a regular file");
    return std::optional<std::uintmax_t>(static_cast<std::uintmax_t>(info.st_size));
}

Result<std::uint64_t> fileContentHash(const fs::path& path) {
    // Opened without waiting (a FIFO would block the open itself), then
    // checked to be a regular file before a byte is read.
    posix::FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return fileError(path, "cannot open", errno);
    struct stat info {};
    // The check uses the opened descriptor, not the path, so it concerns the very file that will
    // be read even if the path changes in between.
    if (::fstat(fd.get(), &info) != 0)
        return fileError(path, "cannot read", errno);
    if (!S_ISREG(info.st_mode))
        return makeError(displayPath(path) + ": cannot open: not a regular file");
    std::array<char, kBlock> block;
    std::uint64_t hash = kSeed;
    std::uintmax_t size = 0;
    for (;;) {
        const auto got = posix::readFull(fd.get(), block.data(), block.size());
        if (got.error != 0)
            return fileError(path, "cannot read", got.error);
        if (got.count == 0)
            break;
        hash = addBlock(hash, std::string_view(block.data(), got.count));
        size += got.count;
        // Stops after a short read: readFull fills the whole buffer unless the file ends first.
        if (got.count < block.size())
            break;
    }
    return finish(hash, size);
}

#endif

} // namespace torvalink
