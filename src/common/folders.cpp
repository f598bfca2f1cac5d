/*
 * Checks whether a path exists without throwing, and creates a chain of folders from the top down,
 * on POSIX with mode 0700 reduced by the umask.
 */
#include "common/folders.h"

#include "common/atomic_file.h"

#include <system_error>
#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

namespace torvalink {

namespace fs = std::filesystem;

Result<bool> pathExists(const fs::path& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    // symlink_status looks at the link itself, so a link is found here and then judged by its
    // target below. not_found is checked before ec because a missing path sets both.
    if (status.type() == fs::file_type::not_found)
        return false;
    if (ec)
        return makeError(displayPath(path) + ": cannot be checked: " + ec.message());
    if (status.type() == fs::file_type::symlink) {
        // A link counts when it leads somewhere; a dangling one is missing,
        // a loop or a forbidden target is an error.
        const fs::file_status target = fs::status(path, ec);
        if (target.type() == fs::file_type::not_found)
            return false;
        if (ec)
            return makeError(displayPath(path) + ": cannot be checked: " + ec.message());
    }
    return true;
}

Status createFolderWithParents(const fs::path& folder) {
    std::vector<fs::path> missing;
    // Walks upward until it meets an existing folder, collecting each missing one. The root is its
    // own parent, which stops the walk; a relative path ends at the empty path.
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        auto exists = pathExists(p);
        if (!exists)
            return Error{exists.error()};
        if (*exists)
            break;
        missing.push_back(p);
        if (p == p.parent_path())
            break;
    }
    // Example: with /a present, /a/b/c collects /a/b/c and then /a/b. They are created in reverse
    // order: /a/b first, then /a/b/c.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
#ifdef _WIN32
        std::error_code ec;
        if (!fs::create_directory(*it, ec) && ec)
            return makeError(displayPath(*it) + ": cannot create the folder: " + ec.message());
#else
        // EEXIST is accepted, so a folder created elsewhere between the check and this call does
        // not make the call fail.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST)
            return makeError(displayPath(*it) +
                             ": cannot create the folder: " + std::strerror(errno));
#endif
    }
    return {};
}

} // namespace torvalink
