#pragma once

// Whole-file writes that never leave a half-written file behind: the bytes go
// to a temporary file in the same folder, every write is checked, the file is
// flushed to disk and only then renamed over the old one. A full disk, a
// read-only folder or a crash therefore leaves the previous file intact.
// A path that is a symbolic link is written through to the file it leads to,
// which keeps its owner and mode.

#include "common/result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace torvalink {

Status writeFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same, the file's bytes being `pieces` one after the other.
Status writeFileAtomically(const std::filesystem::path& path,
                           std::span<const std::string_view> pieces);

// The file a write to `path` replaces: `path` with its symbolic links
// resolved, or `path` itself when it does not exist yet.
std::filesystem::path writeTarget(const std::filesystem::path& path);

// Removes the temporary files writeFileAtomically leaves behind when its
// writer is killed mid-write. Only names it makes for this file are touched,
// and only those no running writer holds: a writer keeps its temporary locked
// until the rename (on Windows, open).
void removeStaleTemporaries(const std::filesystem::path& path);

inline constexpr std::uintmax_t kMegabyte = 1024 * 1024;

// Reads a whole regular file of at most `maxBytes` into a buffer of its size;
// anything else (a folder, a device, a pipe, a larger file) is refused without
// reading it. The error names the file and the reason.
Result<std::string> readWholeFile(const std::filesystem::path& path,
                                  std::uintmax_t maxBytes = 64 * kMegabyte);

// Text of a path for messages, UTF-8 on every platform.
std::string displayPath(const std::filesystem::path& path);

} // namespace torvalink
