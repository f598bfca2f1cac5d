#include "common/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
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

fs::path temporarySibling(const fs::path& path) {
    static std::mt19937_64 rng{std::random_device{}()};
    std::ostringstream suffix;
    suffix << '.' << std::hex << rng() << ".tmp";
    fs::path tmp = path;
    tmp += suffix.str();
    return tmp;
}

#ifndef _WIN32

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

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

Status writeAndSync(const fs::path& tmp, const fs::path& target, std::string_view bytes) {
    FileDescriptor fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return fileError(target, "cannot create a temporary file in its folder", errno);
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0)
        (void)::fchmod(fd.get(), old.st_mode & 07777);
    if (auto status = writeAll(fd.get(), bytes, target); !status)
        return status;
    if (::fsync(fd.get()) != 0)
        return fileError(target, "cannot flush to disk", errno);
    if (::close(fd.release()) != 0)
        return fileError(target, "cannot close", errno);
    return {};
}

void syncFolder(const fs::path& folder) {
    const fs::path dir = folder.empty() ? fs::path(".") : folder;
    FileDescriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        (void)::fsync(fd.get());
}

#endif

} // namespace

Status writeFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path tmp = temporarySibling(path);
#ifdef _WIN32
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return makeError(displayPath(path) + ": cannot create a temporary file in its folder");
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
    if (auto status = writeAndSync(tmp, path, bytes); !status) {
        ::unlink(tmp.c_str());
        return status;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fileError(path, "cannot replace the file", err);
    }
    syncFolder(path.parent_path());
    return {};
#endif
}

Result<std::string> readWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return makeError(displayPath(path) + ": cannot open: " + std::strerror(errno));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad())
        return makeError(displayPath(path) + ": cannot read");
    return buffer.str();
}

} // namespace torvalink
