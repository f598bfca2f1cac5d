#pragma once

// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, every write is checked, the file is
// flushed to disk and only then renamed over the old one. A full disk, a
// read-only folder or a crash therefore leaves the previous file intact.

#include "common/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace torvalink {

Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; the error names the file and the reason.
Result<std::string> readWholeFile(const std::filesystem::path& path);

// Text of a path for messages, UTF-8 on every platform.
std::string displayPath(const std::filesystem::path& path);

} // namespace torvalink
