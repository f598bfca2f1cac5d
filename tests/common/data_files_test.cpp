/*
 * Tests how data files are looked for. languageFileCandidates and installationSettingsCandidates
 * list places in order with the program folder first, and findDataFile returns the first place
 * that exists or an error naming every place. The place lists are checked only off Windows, with
 * DataFileEnvironment supplying XDG_CONFIG_HOME, HOME and the system folder.
 */
#include "common/data_files.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace torvalink {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(DataFiles, PlacesInOrder) {
    const fs::path bin = "/usr/bin";
    // The language file is looked for beside the program first and then in /usr/share/torvalink.
    EXPECT_EQ(languageFileCandidates(bin),
              (std::vector<fs::path>{"/usr/bin/lng.xml", "/usr/share/torvalink/lng.xml"}));

    struct Case {
        const char* what;
        DataFileEnvironment env;
        std::vector<fs::path> after; // the places after the program folder
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME wins over HOME",
         {"/cfg", "/home/u", "/etc"},
         {"/cfg/torvalink/installation.xml", "/etc/torvalink/installation.xml"}},
        {"no XDG_CONFIG_HOME: ~/.config",
         {std::nullopt, "/home/u", "/etc"},
         {"/home/u/.config/torvalink/installation.xml", "/etc/torvalink/installation.xml"}},
        {"a relative XDG_CONFIG_HOME is ignored",
         {"cfg", "/home/u", "/etc"},
         {"/home/u/.config/torvalink/installation.xml", "/etc/torvalink/installation.xml"}},
        {"the system folder is the caller's",
         {std::nullopt, "/home/u", "/tmp/t/etc"},
         {"/home/u/.config/torvalink/installation.xml", "/tmp/t/etc/torvalink/installation.xml"}},
        {"no system folder: none looked at",
         {std::nullopt, "/home/u", std::nullopt},
         {"/home/u/.config/torvalink/installation.xml"}},
    };
    for (const Case& c : cases) {
        // The program folder comes first in every case, followed by the places the case lists.
        std::vector<fs::path> expected{"/usr/bin/installation.xml"};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(installationSettingsCandidates(bin, c.env), expected) << c.what;
    }
    // Taken from the real environment, the system folder is /etc.
    EXPECT_EQ(DataFileEnvironment::current().systemConfigFolder, fs::path("/etc"));
}
#endif

TEST(DataFiles, FirstExistingPlaceWinsAndAMissingFileNamesEveryPlace) {
    test::TempDir dir;
    const std::vector<fs::path> places{dir.path() / "a" / "lng.xml", dir.path() / "b" / "lng.xml",
                                       dir.path() / "c" / "lng.xml"};

    // None of the three exists, so the error must list all of them.
    auto missing = findDataFile(places);
    ASSERT_FALSE(missing);
    for (const fs::path& place : places)
        EXPECT_NE(missing.error().find(place.string()), std::string::npos) << missing.error();

    fs::create_directories(dir.path() / "b");
    fs::create_directories(dir.path() / "c");
    // b and c both hold the file; b comes back as the first existing place, and the missing a is
    // passed over.
    std::ofstream(places[1]) << "<r/>";
    std::ofstream(places[2]) << "<r/>";
    auto found = findDataFile(places);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, places[1]);
}

} // namespace
} // namespace torvalink
