/*
 * Builds the ordered lists of places where the language file and the installation settings file
 * may be, and returns the first one that exists. The candidate lists are built from the program
 * folder and, for the settings, a DataFileEnvironment, so the search never reads the environment
 * itself. Only DataFileEnvironment::current reads the real variables.
 */
#include "common/data_files.h"

#include "common/installation_settings.h"

#include <cstdlib>
#include <string_view>
#include <system_error>

namespace torvalink {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kLanguageFile = "lng.xml";
constexpr std::string_view kFolderName = "torvalink";

// An unset variable and one set to an empty text are both treated as absent.
std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

} // namespace

DataFileEnvironment DataFileEnvironment::current() {
    return {variable("XDG_CONFIG_HOME"), variable("HOME"), std::filesystem::path("/etc")};
}

std::vector<fs::path> languageFileCandidates(const fs::path& programFolder) {
    // The program folder always comes first. On POSIX the shared data folder follows: for example
    // /usr/bin leads to /usr/share/torvalink/lng.xml once lexically_normal removes the "..".
    std::vector<fs::path> places{programFolder / kLanguageFile};
#ifndef _WIN32
    // <prefix>/bin/torvalink reads <prefix>/share/torvalink/lng.xml, whatever the prefix.
    places.push_back(
        (programFolder / ".." / "share" / kFolderName / kLanguageFile).lexically_normal());
#endif
    return places;
}

std::vector<fs::path> installationSettingsCandidates(const fs::path& programFolder,
                                                     const DataFileEnvironment& env) {
    std::vector<fs::path> places{programFolder / kInstallationSettingsFileName};
#ifndef _WIN32
    // XDG: a relative XDG_CONFIG_HOME is invalid and is ignored.
    if (env.xdgConfigHome && fs::path(*env.xdgConfigHome).is_absolute())
        places.push_back(fs::path(*env.xdgConfigHome) / kFolderName /
                         kInstallationSettingsFileName);
    else if (env.home)
        places.push_back(fs::path(*env.home) / ".config" / kFolderName /
                         kInstallationSettingsFileName);
    if (env.systemConfigFolder)
        places.push_back(*env.systemConfigFolder / kFolderName / kInstallationSettingsFileName);
#else
    (void)env;
#endif
    return places;
}

Result<fs::path> findDataFile(const std::vector<fs::path>& candidates) {
    std::string looked;
    for (const fs::path& place : candidates) {
        std::error_code ec;
        // A place that cannot be checked is passed over like a missing one;
        // the message lists it with the others.
        if (fs::exists(place, ec) && !ec)
            return place;
        if (!looked.empty())
            looked += ", ";
        looked += place.string();
    }
    // The file name in the message is taken from the first candidate. With no candidates it is the
    // word "file" and the list of places is empty.
    const std::string name =
        candidates.empty() ? std::string("file") : candidates.front().filename().string();
    return makeError(name + " was not found; looked in: " + looked);
}

Result<fs::path> findLanguageFile(const fs::path& programFolder) {
    return findDataFile(languageFileCandidates(programFolder));
}

Result<fs::path> findInstallationSettingsFile(const fs::path& programFolder,
                                              const DataFileEnvironment& env) {
    return findDataFile(installationSettingsCandidates(programFolder, env));
}

} // namespace torvalink
