#pragma once

// Where the program finds the files it reads at start. Beside the executable
// comes first everywhere (Windows, a build folder, a portable copy); an
// installed Linux program then looks in its shared data folder for lng.xml, and
// in the user's and the system's configuration folders for installation.xml.

#include "common/result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace torvalink {

// The environment values the search depends on; tests pass their own, so that
// they never read a file of the machine they run on.
struct DataFileEnvironment {
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::optional<std::filesystem::path> systemConfigFolder; // /etc; not looked at when empty

    static DataFileEnvironment current();
};

// Places to look, in order.
std::vector<std::filesystem::path>
languageFileCandidates(const std::filesystem::path& programFolder);
std::vector<std::filesystem::path>
installationSettingsCandidates(const std::filesystem::path& programFolder,
                               const DataFileEnvironment& env);

// The first candidate that exists; otherwise an error naming the file and
// every place looked at.
Result<std::filesystem::path> findDataFile(const std::vector<std::filesystem::path>& candidates);

Result<std::filesystem::path> findLanguageFile(const std::filesystem::path& programFolder);
Result<std::filesystem::path>
findInstallationSettingsFile(const std::filesystem::path& programFolder,
                             const DataFileEnvironment& env = DataFileEnvironment::current());

} // namespace torvalink
