#include "common/data_files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace torvalink {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
TEST(DataFiles, PlacesInOrder) {
    const fs::path bin = "/usr/bin";
    EXPECT_EQ(languageFileCandidates(bin),
              (std::vector<fs::path>{"/usr/bin/lng.xml", "/usr/share/torvalink/lng.xml"}));

    struct Case {
        const char* what;
        DataFileEnvironment env;
        const char* userPlace;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME wins over HOME", {"/cfg", "/home/u"}, "/cfg/torvalink/installation.xml"},
        {"no XDG_CONFIG_HOME: ~/.config", {std::nullopt, "/home/u"}, "/home/u/.config/torvalink/installation.xml"},
        {"a relative XDG_CONFIG_HOME is ignored", {"cfg", "/home/u"}, "/home/u/.config/torvalink/installation.xml"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(installationSettingsCandidates(bin, c.env),
                  (std::vector<fs::path>{"/usr/bin/installation.xml", c.userPlace,
                                         "/etc/torvalink/installation.xml"}))
            << c.what;
    }
}
#endif

TEST(DataFiles, FirstExistingPlaceWinsAndAMissingFileNamesEveryPlace) {
    test::TempDir dir;
    const std::vector<fs::path> places{dir.path() / "a" / "lng.xml", dir.path() / "b" / "lng.xml",
                                       dir.path() / "c" / "lng.xml"};

    auto missing = findDataFile(places);
    ASSERT_FALSE(missing);
    for (const fs::path& place : places)
        EXPECT_NE(missing.error().find(place.string()), std::string::npos) << missing.error();

    fs::create_directories(dir.path() / "b");
    fs::create_directories(dir.path() / "c");
    std::ofstream(places[1]) << "<r/>";
    std::ofstream(places[2]) << "<r/>";
    auto found = findDataFile(places);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, places[1]);
}

} // namespace
} // namespace torvalink
