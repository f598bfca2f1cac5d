#include "common/atomic_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include "common/posix_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace torvalink {

namespace fs = std::filesystem;

std::string displayPath(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

namespace {

Error fileError(const fs::path& path, const std::string& what, int err) {
    return makeError(displayPath(path) + ": " + what + ": " + std::strerror(err));
}

constexpr std::string_view kTemporarySuffix = ".tmp";

// "<name>.<up to 16 hex digits>.tmp" beside the file.
fs::path temporarySibling(const fs::path& path) {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream suffix;
    suffix << '.' << std::hex << rng() << kTemporarySuffix;
    fs::path tmp = path;
    tmp += suffix.str();
    return tmp;
}

bool isTemporaryOf(const std::string& candidate, const std::string& name) {
    if (candidate.size() <= name.size() + 1 + kTemporarySuffix.size() ||
        candidate.compare(0, name.size(), name) != 0 || candidate[name.size()] != '.' ||
        !candidate.ends_with(kTemporarySuffix))
        return false;
    const std::string_view digits = std::string_view(candidate).substr(
        name.size() + 1, candidate.size() - name.size() - 1 - kTemporarySuffix.size());
    return digits.size() <= 16 && std::all_of(digits.begin(), digits.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

#ifndef _WIN32

using posix::FileDescriptor;
using posix::readFull;

Status writeAll(int fd, std::string_view bytes, const fs::path& path) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return fileError(path, "cannot write", errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return {};
}

// Creates the temporary file and locks it for as long as its writer lives, so
// that removeStaleTemporaries can tell a live writer's temporary from one a
// killed writer left. A cleaner may take the name between the creation and the
// lock: then another name is tried.
Result<int> createLockedTemporary(const fs::path& path, fs::path& tmp) {
    for (int attempt = 0;; ++attempt) {
        tmp = temporarySibling(path);
        FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0)
            return fileError(path, "cannot create a temporary file in its folder", errno);
        while (::flock(fd.get(), LOCK_EX) != 0)
            if (errno != EINTR)
                return fd.release(); // no locks on this file system: written unguarded
        struct stat opened {
        }, named{};
        if (::fstat(fd.get(), &opened) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
            opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
            return fd.release();
        if (attempt == 3)
            return makeError(displayPath(path) + ": cannot keep a temporary file in its folder");
    }
}

// Writes and flushes the temporary file; it stays open (and locked) until the
// rename has put it in place.
Status writeAndSync(int fd, const fs::path& target, std::span<const std::string_view> pieces) {
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // Keep the owner where we may (a file of another user in a shared
        // folder), then the mode.
        (void)!::fchown(fd, old.st_uid, old.st_gid);
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    for (const std::string_view bytes : pieces)
        if (auto status = writeAll(fd, bytes, target); !status)
            return status;
    if (::fsync(fd) != 0)
        return fileError(target, "cannot flush to disk", errno);
    return {};
}

// Removes a temporary file unless its writer still holds its lock.
void removeIfAbandoned(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0 || ::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
        return;
    struct stat opened {
    }, named{};
    if (::fstat(fd.get(), &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino)
        ::unlink(file.c_str());
}

void syncFolder(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::fsync(fd.get());
}

#endif

} // namespace

fs::path writeTarget(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() != fs::file_type::symlink)
        return path;
    const fs::path real = fs::canonical(path, ec);
    if (!ec)
        return real;
    // A dangling link: write the file it names.
    fs::path target = fs::read_symlink(path, ec);
    if (ec)
        return path;
    return target.is_absolute() ? target : path.parent_path() / target;
}

void removeStaleTemporaries(const fs::path& path) {
    const fs::path real = writeTarget(path);
    const std::string name = real.filename().string();
    const fs::path folder = real.parent_path().empty() ? fs::path(".") : real.parent_path();
    std::error_code ec;
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (isTemporaryOf(it->path().filename().string(), name))
            stale.push_back(it->path());
    }
    for (const fs::path& file : stale) {
#ifdef _WIN32
        fs::remove(file, ec); // a live writer's open temporary cannot be removed
#else
        removeIfAbandoned(file);
#endif
    }
}

Status writeFileAtomically(const fs::path& requested, std::string_view bytes) {
    return writeFileAtomically(requested, std::span<const std::string_view>(&bytes, 1));
}

Status writeFileAtomically(const fs::path& requested, std::span<const std::string_view> pieces) {
    const fs::path path = writeTarget(requested);
#ifdef _WIN32
    const fs::path tmp = temporarySibling(path);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return makeError(displayPath(path) + ": cannot create a temporary file in its folder");
        for (const std::string_view bytes : pieces)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(tmp, ignored);
            return makeError(displayPath(path) + ": cannot write (is the disk full?)");
        }
    }
    if (!::MoveFileExW(tmp.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::error_code ignored;
        fs::remove(tmp, ignored);
        return makeError(displayPath(path) + ": cannot replace the file");
    }
    return {};
#else
    fs::path tmp;
    auto created = createLockedTemporary(path, tmp);
    if (!created)
        return Error{created.error()};
    FileDescriptor fd(*created);
    if (auto status = writeAndSync(fd.get(), path, pieces); !status) {
        ::unlink(tmp.c_str());
        return status;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fileError(path, "cannot replace the file", err);
    }
    // Flushed above; closing now ends the temporary's lock.
    syncFolder(path.parent_path());
    return {};
#endif
}

namespace {

Error tooLarge(const fs::path& path, std::uintmax_t maxBytes) {
    return makeError(displayPath(path) + ": the file is too large (more than " +
                     std::to_string(maxBytes / kMegabyte) + " MB)");
}

Error notRegular(const fs::path& path) {
    return makeError(displayPath(path) + ": cannot open: not a regular file");
}

// Sizes `bytes` to `size` and lets `fill` write them, without clearing them
// first where the library allows; `fill` returns how many it wrote.
template <class Fill> void fillUninitialised(std::string& bytes, std::size_t size, Fill fill) {
#ifdef __cpp_lib_string_resize_and_overwrite
    bytes.resize_and_overwrite(size, fill);
#else
    bytes.resize(size);
    bytes.resize(fill(bytes.data(), size));
#endif
}

} // namespace

Result<std::string> readWholeFile(const fs::path& path, std::uintmax_t maxBytes) {
#ifdef _WIN32
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found)
        return makeError(displayPath(path) + ": cannot open: no such file");
    if (ec)
        return makeError(displayPath(path) + ": cannot open: " + ec.message());
    if (!fs::is_regular_file(status))
        return notRegular(path);
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec)
        return makeError(displayPath(path) + ": cannot read: " + ec.message());
    if (size > maxBytes)
        return tooLarge(path, maxBytes);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return makeError(displayPath(path) + ": cannot open: " + std::strerror(errno));
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size)
        return makeError(displayPath(path) + ": cannot read the whole file");
    return bytes;
#else
    // Opened without waiting (a FIFO would block the open itself), then
    // checked to be a regular file before a byte is read.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return fileError(path, "cannot open", errno);
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fileError(path, "cannot read", errno);
    if (S_ISDIR(info.st_mode))
        return makeError(displayPath(path) + ": cannot open: it is a folder");
    if (!S_ISREG(info.st_mode))
        return notRegular(path);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return tooLarge(path, maxBytes);
    // One buffer of exactly the file's size, not cleared before the read
    // fills it; a file that grows meanwhile is read on up to the limit.
    std::string bytes;
    int readError = 0;
    fillUninitialised(bytes, static_cast<std::size_t>(info.st_size),
                      [&](char* data, std::size_t size) {
                          auto got = readFull(fd.get(), data, size);
                          readError = got.error;
                          return got.count;
                      });
    if (readError != 0)
        return fileError(path, "cannot read", readError);
    if (bytes.size() == static_cast<std::size_t>(info.st_size)) {
        std::array<char, 4096> more;
        for (;;) {
            const auto got = readFull(fd.get(), more.data(), more.size());
            if (got.error != 0)
                return fileError(path, "cannot read", got.error);
            bytes.append(more.data(), got.count);
            if (bytes.size() > maxBytes)
                return tooLarge(path, maxBytes);
            if (got.count < more.size())
                break;
        }
    }
    return bytes;
#endif
}

} // namespace torvalink
