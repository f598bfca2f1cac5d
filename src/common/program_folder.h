#pragma once

// The folder of the running executable, where lng.xml and installation.xml
// are copied. The Qt program asks QCoreApplication instead; this serves the
// tools that have no QCoreApplication.

#include "common/result.h"

#include <filesystem>

namespace torvalink {

Result<std::filesystem::path> programFolder();

} // namespace torvalink
