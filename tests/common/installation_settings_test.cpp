/*
 * Tests parseInstallationSettings on XML built by settingsXml, which fills an installation element
 * with scrambler, new-database, keys and own-format children. A good file yields every value. Each
 * bad one yields an error that names the file and the offending item but never shows the password
 * or the maker key.
 */
#include "common/installation_settings.h"

#include <gtest/gtest.h>
#include <string>

namespace torvalink {
namespace {

// The maker key used in every file; errors are checked never to contain it.
const std::string kSecretMaker = "0123456789ABCDEF";

// The defaults give a valid file, and changing one argument makes one bad case.
std::string settingsXml(const std::string& scrambler = "QWERTYUIOPASDFGHJKLZXCVBNM",
                        const std::string& password = "abcdefg", const std::string& pin = "654321",
                        const std::string& tagB = "A") {
    return "<installation><scrambler key='" + scrambler +
           "'/>"
           "<new-database password='" +
           password + "' pin='" + pin +
           "' ask='N'/>"
           "<keys maker='" +
           kSecretMaker +
           "' receiver-masks='1111111111111111'"
           " own-format='2222222222222222' configuration-1='3333333333333333'"
           " configuration-2='44444444444444ff'/>"
           "<own-format tag-a='5' tag-b='" +
           tagB + "'/></installation>";
}

TEST(InstallationSettings, ParsesEveryValue) {
    auto s = parseInstallationSettings(settingsXml(), "installation.xml");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->scramblerKey, "QWERTYUIOPASDFGHJKLZXCVBNM");
    EXPECT_EQ(s->initialPassword, "abcdefg");
    EXPECT_EQ(s->initialPin, "654321");
    EXPECT_FALSE(s->initialAskPassword);
    // Keys are read as pairs of hex digits: 01 is the maker key's first byte and EF its eighth,
    // and ff is the last byte of configuration-2.
    EXPECT_EQ(s->makerKey[0], 0x01);
    EXPECT_EQ(s->makerKey[7], 0xEF);
    EXPECT_EQ(s->configurationKeys[1][7], 0xFF);
    EXPECT_EQ(s->ownFormatTagA, 5);
    // tag-b 'A' is read as 10.
    EXPECT_EQ(s->ownFormatTagB, 10);
}

struct BadCase {
    const char* what;
    std::string xml;
    const char* mentions;
};

TEST(InstallationSettings, RefusesBadFilesNamingFileAndItemButNoValue) {
    // Q twice is a repeated scrambler letter, abc is too short for a password, 12a456 puts a
    // letter in the pin, and tag-b 5 equals tag-a 5.
    const BadCase cases[] = {
        {"not xml", "<installation>", "not a well-formed"},
        {"wrong root", "<settings/>", "<installation>"},
        {"scrambler repeats a letter", settingsXml("QQERTYUIOPASDFGHJKLZXCVBNM"),
         "<scrambler key>"},
        {"short password", settingsXml("QWERTYUIOPASDFGHJKLZXCVBNM", "abc"), "password"},
        {"pin not digits", settingsXml("QWERTYUIOPASDFGHJKLZXCVBNM", "abcdefg", "12a456"), "pin"},
        {"equal tags", settingsXml("QWERTYUIOPASDFGHJKLZXCVBNM", "abcdefg", "654321", "5"), "tag"},
        {"short key",
         [] {
             // The maker key is cut to four digits.
             std::string x = settingsXml();
             return x.replace(x.find(kSecretMaker), kSecretMaker.size(), "0123");
         }(),
         "<keys maker>"},
    };
    for (const BadCase& c : cases) {
        auto s = parseInstallationSettings(c.xml, "/opt/torvalink/installation.xml");
        ASSERT_FALSE(s) << c.what;
        // Every error names the path passed in.
        EXPECT_NE(s.error().find("/opt/torvalink/installation.xml"), std::string::npos) << c.what;
        EXPECT_NE(s.error().find(c.mentions), std::string::npos) << c.what << ": " << s.error();
        // abcdefg is the password in every case but the short-password one, so it must not appear
        // in any message.
        EXPECT_EQ(s.error().find("abcdefg"), std::string::npos) << "password leaked: " << c.what;
        EXPECT_EQ(s.error().find(kSecretMaker), std::string::npos) << "key leaked: " << c.what;
    }
}

} // namespace
} // namespace torvalink
