#include "offline/offline_file.h"

#include <gtest/gtest.h>

namespace torvalink::offline {
namespace {

TEST(OfflineFile, ReadsTransmittersAndSettings) {
    const std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><history>"
        "<pil poz=\"12\"><ser>291</ser><nazwa>Łódź</nazwa><blo>TRUE</blo><zda>False</zda>"
        "<licznik>7</licznik><maska>-65536</maska></pil>"
        "<Pil poz=\"1\"><ser>1</ser><licznik>0</licznik><maska>0</maska></Pil>"
        "<pil poz=\"3\"><maska>1</maska><licznik>0</licznik><ser>5</ser><blo>1</blo>"
        "<zda>true</zda></pil>"
        "<set obiekt=\"00000001\"><kanal1>0</kanal1><kanal2>0</kanal2><kanal1to>0</kanal1to>"
        "<kanal2to>0</kanal2to></set>"
        "<x:set xmlns:x=\"urn:x\" obiekt=\"01234567\"><opis>Brama</opis><kanal1>999</kanal1>"
        "<kanal2>15</kanal2><kanal1to>1</kanal1to><kanal2to>2</kanal2to><rodzina>42</rodzina>"
        "</x:set></history>";
    auto config = parseOfflineFile(xml, "a.tvl");
    ASSERT_TRUE(config) << config.error();
    ASSERT_EQ(config->transmitters.size(), 2u);
    const Trecord_offline& first = config->transmitters[0];
    EXPECT_EQ(first.lp, 12);
    EXPECT_EQ(first.serial, 291);
    EXPECT_EQ(first.nazwa, "Łódź");
    EXPECT_TRUE(first.zabl);
    EXPECT_FALSE(first.zdal);
    EXPECT_EQ(first.licznik, 7);
    EXPECT_EQ(first.maska, -65536);
    const Trecord_offline& second = config->transmitters[1];
    EXPECT_EQ(second.lp, 3);
    EXPECT_FALSE(second.zabl) << "only True, in any case, is true";
    EXPECT_TRUE(second.zdal);
    EXPECT_EQ(second.nazwa, "");
    ASSERT_TRUE(config->settings);
    EXPECT_EQ(config->settings->obiekt, "01234567"); // the last set wins
    EXPECT_EQ(config->settings->opis, "Brama");
    EXPECT_EQ(config->settings->kanal1, 999);
    EXPECT_EQ(config->settings->kanal2, 15);
    EXPECT_EQ(config->settings->kanal2to, 2);
    EXPECT_EQ(config->settings->rodzina, "42");

    auto empty = parseOfflineFile("<history/>", "b.tvl");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->transmitters.empty());
    EXPECT_FALSE(empty->settings);
}

TEST(OfflineFile, ErrorsNameTheFileLineAndElement) {
    struct Case {
        std::string xml;
        std::string mentions;
    };
    const Case cases[] = {
        {"<history>\n<pil", "c.tvl:2: not a well-formed XML file"},
        {"<history>\n\n<pil poz='1'><ser>x1</ser><licznik>0</licznik><maska>0</maska></pil>"
         "</history>",
         "c.tvl:3: <pil>: <ser> is not a whole number"},
        {"<history><pil><ser>1</ser><licznik>0</licznik><maska>0</maska></pil></history>",
         "attribute poz"},
        {"<history><set><kanal1>0</kanal1></set></history>", "attribute obiekt is missing"},
        {"<history><set obiekt='1'><kanal1>0</kanal1></set></history>", "<kanal1to>"},
        {"<history><pil poz='1'><ser>99999999999</ser><licznik>0</licznik><maska>0</maska>"
         "</pil></history>",
         "<ser>"},
    };
    for (const Case& c : cases) {
        auto config = parseOfflineFile(c.xml, "c.tvl");
        ASSERT_FALSE(config) << c.xml;
        EXPECT_NE(config.error().find(c.mentions), std::string::npos) << config.error();
    }
    auto missing = loadOfflineFile("/nonexistent/folder/d.tvl");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("d.tvl"), std::string::npos);
}

} // namespace
} // namespace torvalink::offline
