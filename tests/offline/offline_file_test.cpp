/*
 * Tests how the receiver's XML transmitter file is read and written. parseOfflineFile turns text
 * into an OfflineConfiguration of transmitter records and optional settings, or returns an error
 * message. offlineFileText and saveOfflineFile write a configuration back, and loadOfflineFile
 * reads one from disk. Each test builds XML by hand or a configuration in code, then checks the
 * parsed fields, the exact error text or the written text. The pil and set helpers and
 * sampleConfiguration supply valid pieces, so each case changes only the value under test, and
 * expectSame compares two configurations field by field.
 */
#include "offline/offline_file.h"
#include "support/temp_dir.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <tuple>

namespace torvalink::offline {
namespace {

// The document mixes what the reader must cope with: children in any order, an element spelled
// Pil, booleans in several spellings, and a settings element written with a namespace prefix.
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
    // The second argument is the name that error messages start with, as in c.tvl:2 in the refusal
    // cases.
    auto config = parseOfflineFile(xml, "a.tvl");
    ASSERT_TRUE(config) << config.error();
    // Two, not three: the element spelled Pil is skipped, so element names are matched case for
    // case.
    ASSERT_EQ(config->transmitters.size(), 2u);
    const Trecord_offline& first = config->transmitters[0];
    // lp takes the poz attribute, not a count of records, so the first record sits at position 12.
    EXPECT_EQ(first.lp, 12);
    EXPECT_EQ(first.serial, 291);
    EXPECT_EQ(first.nazwa, "Łódź");
    EXPECT_TRUE(first.zabl);
    EXPECT_FALSE(first.zdal);
    EXPECT_EQ(first.licznik, 7);
    // maska is signed, so -65536 is kept as written.
    EXPECT_EQ(first.maska, -65536);
    const Trecord_offline& second = config->transmitters[1];
    EXPECT_EQ(second.lp, 3);
    EXPECT_FALSE(second.zabl) << "only True, in any case, is true";
    EXPECT_TRUE(second.zdal);
    // An absent nazwa leaves an empty name. ser, licznik and maska are the children a transmitter
    // cannot do without, as the refusal cases show.
    EXPECT_EQ(second.nazwa, "");
    // The prefixed x:set counts as a settings element too.
    ASSERT_TRUE(config->settings);
    EXPECT_EQ(config->settings->obiekt, "01234567"); // the last set wins
    EXPECT_EQ(config->settings->opis, "Brama");
    EXPECT_EQ(config->settings->kanal1, 999);
    EXPECT_EQ(config->settings->kanal2, 15);
    EXPECT_EQ(config->settings->kanal2to, 2);
    // rodzina is held as text, not as a number.
    EXPECT_EQ(config->settings->rodzina, "42");

    // A file with no transmitters and no settings element is still valid, and settings stays empty
    // rather than defaulted.
    auto empty = parseOfflineFile("<history/>", "b.tvl");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->transmitters.empty());
    EXPECT_FALSE(empty->settings);
}

// A transmitter element with one child replaced.
std::string pil(const std::string& poz, const std::string& children) {
    // poz is passed as text, so cases can also give values that are missing in form or out of
    // range.
    return "<pil poz='" + poz + "'>" + children + "</pil>";
}
// The three required children with their smallest valid values; a case appends to them or swaps
// one out to vary a single field.
const std::string kGoodChildren = "<ser>1</ser><licznik>0</licznik><maska>0</maska>";
// All four channel values are present and zero, so a case adds only the child under test through
// extra, which lands after kanal2to.
std::string set(const std::string& obiekt, const std::string& extra) {
    return "<set obiekt='" + obiekt +
           "'><kanal1>0</kanal1><kanal2>0</kanal2><kanal1to>0</kanal1to>"
           "<kanal2to>0</kanal2to>" +
           extra + "</set>";
}

// Every value a receiver cannot hold is refused with the file, the line and
// the element, and nothing of the file is handed out.
TEST(OfflineFile, RefusesEveryValueTheReceiverCannotHold) {
    // body goes inside <history>, so each leading newline moves the element down one line and the
    // line number in the message follows.
    struct Case {
        std::string body; // inside <history>, which starts on line 1
        std::string says;
    };
    // One character past each limit: names hold 22 characters and descriptions 26.
    const std::string longName(23, 'n');
    const std::string longDescription(27, 'd');
    std::string tooMany;
    for (int i = 1; i <= 1001; ++i)
        tooMany += pil(std::to_string(i), kGoodChildren);
    const Case cases[] = {
        {"\n<pil", "c.tvl:2: not a well-formed XML file"},
        {"\n\n" + pil("1", "<ser>x1</ser><licznik>0</licznik><maska>0</maska>"),
         "c.tvl:3: <pil>: <ser> is not a whole number"},
        {"<pil>" + kGoodChildren + "</pil>", "c.tvl:1: <pil>: attribute poz is not a whole number"},
        {pil("65541", kGoodChildren), "<pil>: attribute poz 65541 is not within 1..1001"},
        {pil("0", kGoodChildren), "<pil>: attribute poz 0 is not within 1..1001"},
        {pil("1", "<ser>536870912</ser><licznik>0</licznik><maska>0</maska>"),
         "<pil>: <ser> 536870912 is not within 0..268435455"},
        {pil("1", "<ser>-5</ser><licznik>0</licznik><maska>0</maska>"), "<ser> -5 is not within"},
        {pil("1", "<ser>99999999999</ser><licznik>0</licznik><maska>0</maska>"),
         "<ser> is not a whole number"},
        {pil("1", "<ser>1</ser><licznik>65536</licznik><maska>0</maska>"),
         "<licznik> 65536 is not within 0..65535"},
        {pil("1", "<ser>1</ser><licznik>0</licznik>"), "<maska> is not a whole number"},
        {"\n" + pil("1", kGoodChildren + "\n\n<nazwa>" + longName + "</nazwa>"),
         "c.tvl:4: <pil>: <nazwa> is too long for the receiver, characters at most: 22"},
        {tooMany + "\n" + pil("1", kGoodChildren),
         "c.tvl:2: <pil>: too many transmitters for a receiver's table, at most: 1001"},
        {"<set><kanal1>0</kanal1></set>", "<set>: attribute obiekt is missing"},
        {set("12ab5678", ""),
         "<set>: attribute obiekt \"12ab5678\": a receiver number has exactly eight digits"},
        {set("1234567 ", ""), "attribute obiekt \"1234567 \": a receiver number"},
        {set("../../x1", ""), "attribute obiekt \"../../x1\": a receiver number"},
        {set("1234", ""), "attribute obiekt \"1234\": a receiver number"},
        {set("01234567", "<opis>" + longDescription + "</opis>"),
         "<set>: <opis> is too long for the receiver, characters at most: 26"},
        {"<set obiekt='01234567'><kanal1>1000</kanal1><kanal2>0</kanal2><kanal1to>0</kanal1to>"
         "<kanal2to>0</kanal2to></set>",
         "<set>: <kanal1> 1000 is not within 0..999"},
        {"<set obiekt='01234567'><kanal1>0</kanal1><kanal2>0</kanal2><kanal1to>0</kanal1to>"
         "<kanal2to>100</kanal2to></set>",
         "<kanal2to> 100 is not within 0..99"},
        {"<set obiekt='01234567'><kanal1>0</kanal1><kanal2>0</kanal2></set>",
         "<kanal1to> is not a whole number"},
        {set("01234567", "\n<rodzina>123456789</rodzina>"),
         "c.tvl:2: <set>: <rodzina> \"123456789\": a service code has one to eight digits, at most "
         "16777215"},
        {set("01234567", "<rodzina>16777216</rodzina>"), "<rodzina> \"16777216\": a service code"},
        {set("01234567", "<rodzina>12a</rodzina>"), "<rodzina> \"12a\": a service code"},
    };
    // Each case is wrapped in <history> and parsed under the name c.tvl. A failure must return no
    // configuration at all.
    for (const Case& c : cases) {
        auto config = parseOfflineFile("<history>" + c.body + "</history>", "c.tvl");
        ASSERT_FALSE(config) << c.says;
        // find rather than equality, so a case can pin just the part of the message it is about.
        EXPECT_NE(config.error().find(c.says), std::string::npos) << config.error();
    }
    // A file that cannot be opened still gives an error naming it.
    auto missing = loadOfflineFile("/nonexistent/folder/d.tvl");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("d.tvl"), std::string::npos);
}

// Texts are kept whole up to what the receiver keeps: a description of 26
// and a service code of eight digits are not cut.
TEST(OfflineFile, ValuesAtTheReceiversLimitsLoadWhole) {
    // Eighteen Polish letters take two bytes each in UTF-8, so the name is 40 bytes but 22
    // characters, and it loads whole: the limit counts characters.
    const std::string name = "ĄĆĘŁŃÓŚŹŻąćęłńóśźżabcd"; // 22 characters
    const std::string description = "Brama wjazdowa od ulicy 26";
    const std::string xml = "<history>" +
                            pil("1001", "<ser>268435455</ser><licznik>65535</licznik>"
                                        "<maska>-1</maska><nazwa>" +
                                            name + "</nazwa>") +
                            "<set obiekt='00000000'><opis>" + description +
                            "</opis><kanal1>999</kanal1><kanal2>998</kanal2><kanal1to>99</kanal1to>"
                            "<kanal2to>0</kanal2to><rodzina>16777215</rodzina></set></history>";
    auto config = parseOfflineFile(xml, "l.tvl");
    ASSERT_TRUE(config) << config.error();
    // The tie also pins kMaxOfflinePosition, kMaxSerial and kMaxCounter to 1001, 268435455 and
    // 65535.
    const Trecord_offline& t = config->transmitters.at(0);
    // maska -1 sets all 32 bits and must load as it is.
    const std::int32_t allBits = -1;
    EXPECT_EQ(std::tie(t.lp, t.serial, t.licznik, t.maska, t.nazwa),
              std::tie(kMaxOfflinePosition, kMaxSerial, kMaxCounter, allBits, name));
    EXPECT_EQ(config->settings->opis, description);
    EXPECT_EQ(config->settings->rodzina, "16777215");
    EXPECT_EQ(config->settings->kanal2, 998);
}

// Names from a receiver may hold control bytes; XML 1.0 has no way to write
// them, not even as references, so the file carries what the receiver would
// store for them.
TEST(OfflineFile, WritesOnlyCharactersXmlCanHold) {
    // \x01 and \x1b are control bytes, tab is allowed in XML, \xff is not valid UTF-8, and
    // \xc2\x85 is the UTF-8 form of U+0085.
    OfflineConfiguration config;
    config.transmitters = {
        {.serial = 1, .lp = 1, .nazwa = std::string("a\x01z\x1b[2J\tb\xff") + "\xc2\x85"}};
    config.settings = OfflineSettings{.obiekt = "01234567", .opis = std::string("x\x0by\x7f")};
    const std::string text = offlineFileText(config, SaveKind::Offline);
    EXPECT_EQ(text.find("&#"), std::string::npos) << text;
    // \x01 and \x1b each become ?, the rest of the escape sequence stays as ordinary text, and
    // \xff becomes ?, while tab and U+0085 are written unchanged.
    EXPECT_NE(text.find("<nazwa>a?z?[2J\tb?\xc2\x85</nazwa>"), std::string::npos) << text;
    // \x0b becomes ?, but \x7f is written unchanged.
    EXPECT_NE(text.find("<opis>x?y\x7f</opis>"), std::string::npos) << text;
    // What was written must parse back without error.
    auto back = parseOfflineFile(text, "w.tvl");
    ASSERT_TRUE(back) << back.error();
}

// Covers escaping through <&> in a name, a negative mask, a record that leaves zabl at its
// default, and two records sharing position 2.
OfflineConfiguration sampleConfiguration() {
    OfflineConfiguration config;
    config.transmitters = {
        {.serial = 70000,
         .lp = 9,
         .licznik = 12,
         .maska = -2147418112,
         .nazwa = "Brama <&> Łąka",
         .zabl = true,
         .zdal = false},
        {.serial = 5, .lp = 2, .licznik = 0, .maska = 1, .nazwa = "", .zabl = false, .zdal = true},
        {.serial = 6, .lp = 2, .licznik = 1, .maska = 2, .nazwa = "again", .zdal = true},
    };
    config.settings = OfflineSettings{.obiekt = "01002000",
                                      .opis = "Gate",
                                      .kanal1 = 999,
                                      .kanal2 = 15,
                                      .kanal1to = 1,
                                      .kanal2to = 0,
                                      .rodzina = "42"};
    return config;
}

// Compares transmitters by index, so their order must survive the round trip. Settings are
// compared only after asserting that both or neither have them.
void expectSame(const OfflineConfiguration& a, const OfflineConfiguration& b) {
    ASSERT_EQ(a.transmitters.size(), b.transmitters.size());
    for (std::size_t i = 0; i < a.transmitters.size(); ++i) {
        const Trecord_offline& x = a.transmitters[i];
        const Trecord_offline& y = b.transmitters[i];
        EXPECT_EQ(std::tie(x.serial, x.lp, x.licznik, x.maska, x.nazwa, x.zabl, x.zdal),
                  std::tie(y.serial, y.lp, y.licznik, y.maska, y.nazwa, y.zabl, y.zdal))
            << "transmitter " << i;
    }
    ASSERT_EQ(a.settings.has_value(), b.settings.has_value());
    if (a.settings) {
        const OfflineSettings& x = *a.settings;
        const OfflineSettings& y = *b.settings;
        EXPECT_EQ(
            std::tie(x.obiekt, x.opis, x.kanal1, x.kanal2, x.kanal1to, x.kanal2to, x.rodzina),
            std::tie(y.obiekt, y.opis, y.kanal1, y.kanal2, y.kanal1to, y.kanal2to, y.rodzina));
    }
}

// The expected text shows the layout: the declaration, no whitespace between elements, pil
// children in the order ser, nazwa, blo, zda, licznik, maska, booleans as True and False, and <, &
// and > escaped.
TEST(OfflineFile, WritesTheTreeInTableOrderWithoutIndentation) {
    OfflineConfiguration config = sampleConfiguration();
    // Keeping one transmitter keeps the expected string short.
    config.transmitters.resize(1);
    EXPECT_EQ(offlineFileText(config, SaveKind::Offline),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><history>"
              "<pil poz=\"9\"><ser>70000</ser><nazwa>Brama &lt;&amp;&gt; Łąka</nazwa>"
              "<blo>True</blo><zda>False</zda><licznik>12</licznik><maska>-2147418112</maska></pil>"
              "<set obiekt=\"01002000\"><opis>Gate</opis><kanal1>999</kanal1><kanal2>15</kanal2>"
              "<kanal1to>1</kanal1to><kanal2to>0</kanal2to><rodzina>42</rodzina></set></history>");
    // The online kind writes the same settings without rodzina, so kanal2to closes the set.
    const std::string online = offlineFileText(config, SaveKind::Online);
    EXPECT_EQ(online.find("rodzina"), std::string::npos);
    EXPECT_NE(online.find("<kanal2to>0</kanal2to></set>"), std::string::npos);
}

// Saves over an existing file beside a leftover temporary file, then loads the result and compares
// it with what was saved.
TEST(OfflineFile, RoundTripsThroughADiskFile) {
    test::TempDir dir;
    const auto path = dir / "01002000-Gate.tvl";
    std::filesystem::create_directories(dir.path());
    {
        // A file already at the target shows that saving replaces it.
        std::FILE* old = std::fopen(path.c_str(), "w");
        std::fputs("an older file", old);
        std::fclose(old);
    }
    auto stale = path; // left by a save that was killed
    stale += ".c0ffee.tmp";
    std::fclose(std::fopen(stale.c_str(), "w"));
    const OfflineConfiguration config = sampleConfiguration();
    ASSERT_TRUE(saveOfflineFile(path, config, SaveKind::Offline));
    // The save removes the leftover, whose name is the target plus a suffix ending in .tmp.
    EXPECT_FALSE(std::filesystem::exists(stale));
    auto loaded = loadOfflineFile(path);
    ASSERT_TRUE(loaded) << loaded.error();
    expectSame(config, *loaded); // document order kept, both records at position 2 load

    OfflineConfiguration empty;
    empty.settings = OfflineSettings{.obiekt = "12345678"};
    // Settings with no transmitters still write and read back a settings element.
    auto emptyLoaded = parseOfflineFile(offlineFileText(empty, SaveKind::Online), "e.tvl");
    ASSERT_TRUE(emptyLoaded);
    EXPECT_TRUE(emptyLoaded->transmitters.empty());
    ASSERT_TRUE(emptyLoaded->settings);
    EXPECT_EQ(emptyLoaded->settings->obiekt, "12345678");
    EXPECT_EQ(emptyLoaded->settings->rodzina, "") << "the online save carries no service code";

    OfflineConfiguration bare; // no settings: none written, none read back
    bare.transmitters = {{.serial = 1, .lp = 1}};
    auto bareLoaded = parseOfflineFile(offlineFileText(bare, SaveKind::Offline), "b.tvl");
    ASSERT_TRUE(bareLoaded) << bareLoaded.error();
    EXPECT_FALSE(bareLoaded->settings);
}

// Any other text, including 1 and the empty string, reads as false rather than as an error.
TEST(OfflineFile, OnlyTrueInAnyCaseIsTrue) {
    const std::pair<const char*, bool> cases[] = {
        {"True", true}, {"TRUE", true}, {"true", true}, {"1", false}, {"yes", false}, {"", false},
    };
    // Only blo varies, and its value lands in zabl.
    for (const auto& [text, expected] : cases) {
        const std::string xml = std::string("<history><pil poz='1'><ser>1</ser><licznik>0</licznik>"
                                            "<maska>0</maska><blo>") +
                                text + "</blo></pil></history>";
        auto config = parseOfflineFile(xml, "t.tvl");
        ASSERT_TRUE(config) << config.error();
        EXPECT_EQ(config->transmitters.at(0).zabl, expected) << text;
    }
}

// A value is all the text inside its element joined together: comments drop out and CDATA adds its
// content literally.
TEST(OfflineFile, ValueIsAllOfItsText) {
    auto config = parseOfflineFile("<history><pil poz='1'><ser>1<!-- x -->2</ser><licznik>0"
                                   "</licznik><maska>0</maska><nazwa>a<![CDATA[<b>]]></nazwa>"
                                   "</pil></history>",
                                   "v.tvl");
    ASSERT_TRUE(config) << config.error();
    // 1<!-- x -->2 reads as 12.
    EXPECT_EQ(config->transmitters.at(0).serial, 12);
    EXPECT_EQ(config->transmitters.at(0).nazwa, "a<b>");
}

// Slashes and colons in either part become underscores while dots stay, so neither part can name a
// folder. The result carries no .tvl extension.
TEST(OfflineFile, ProposedFileNameChoosesNoFolder) {
    EXPECT_EQ(proposedFileName("01234567", "Gate"), "01234567-Gate");
    EXPECT_EQ(proposedFileName("01234567", "../a/b:c"), "01234567-.._a_b_c");
    EXPECT_EQ(proposedFileName("../../x", "Gate"), ".._.._x-Gate");
}

} // namespace
} // namespace torvalink::offline
