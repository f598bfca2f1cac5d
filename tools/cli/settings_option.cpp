/*
 * Returns the installation settings from the --settings path when one is given. Otherwise it finds
 * the program folder, looks up the settings file from there and loads it, passing on either
 * lookup's error.
 */
#include "settings_option.h"

#include "common/data_files.h"
#include "common/program_folder.h"

namespace torvalink::cli {

Result<InstallationSettings> loadSettingsFor(const std::optional<std::filesystem::path>& option) {
    if (option)
        return loadInstallationSettings(*option);
    auto folder = programFolder();
    if (!folder)
        return Error{folder.error()};
    auto file = findInstallationSettingsFile(*folder);
    if (!file)
        return Error{file.error()};
    return loadInstallationSettings(*file);
}

} // namespace torvalink::cli
