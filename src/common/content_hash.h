#pragma once

// Telling whether a file still holds the bytes a program last read or wrote
// there without keeping a copy of them: the hash of bytes in memory equals
// the hash of a file holding the same bytes, and a file is hashed in small
// pieces as it is read.

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace torvalink {

// The size of the regular file at `path`; nullopt when there is none. A
// folder, a device or a pipe is an error.
Result<std::optional<std::uintmax_t>> regularFileSize(const std::filesystem::path& path);

std::uint64_t contentHash(std::string_view bytes);
// contentHash of the file's bytes, read in small pieces (never the whole file
// at once).
Result<std::uint64_t> fileContentHash(const std::filesystem::path& path);

} // namespace torvalink
