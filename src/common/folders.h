#pragma once

// Checks and creation of folders that report problems instead of throwing:
// a path that cannot be looked at (no permission, a loop of links) is an
// error naming the path and the reason.

#include "common/result.h"

#include <filesystem>

namespace torvalink {

// Whether something exists at `path`; an error when it cannot be told.
Result<bool> pathExists(const std::filesystem::path& path);

// Creates `folder` and each missing folder above it, readable by the user
// only (0700 on POSIX), as the XDG base directory rules ask of data folders.
// Folders that exist are left as they are.
Status createFolderWithParents(const std::filesystem::path& folder);

} // namespace torvalink
