#pragma once

// POSIX file handles for the file readers and writers of common/: a
// descriptor closed at the end of its scope, and a read that fills what it
// can. Not for Windows.

#include <cerrno>
#include <cstddef>
#include <unistd.h>
#include <utility>

namespace torvalink::posix {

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

struct ReadCount {
    std::size_t count = 0;
    int error = 0; // errno of a failed read; the bytes before it are counted
};

// Reads until `size` bytes have come or the file ends.
inline ReadCount readFull(int fd, char* data, std::size_t size) {
    ReadCount r;
    while (r.count < size) {
        const ssize_t got = ::read(fd, data + r.count, size - r.count);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            r.error = errno;
            return r;
        }
        if (got == 0)
            break;
        r.count += static_cast<std::size_t>(got);
    }
    return r;
}

} // namespace torvalink::posix
