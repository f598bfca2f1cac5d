#include "programmer/hidapi_transport.h"
#include "programmer/programmer_reports.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

TEST(HidapiTransport, EnumeratesAndRefusesAPathThatIsNoDevice) {
    HidapiTransport transport;
    ASSERT_TRUE(transport.initError().empty()) << transport.initError();
    // Whatever is attached, every entry has a path to open it by.
    for (const HidDeviceInfo& d : transport.enumerate())
        EXPECT_FALSE(d.path.empty());
    const auto opened =
        transport.open({"/nonexistent/hidraw99", std::string(kProgrammerProductString), 0, 0}, {});
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("/nonexistent/hidraw99"), std::string::npos) << opened.error();
}

TEST(HidapiTransport, ProductStringsBecomeUtf8) {
    EXPECT_EQ(wideToUtf8(L"VELMORA programmer TORVA 2"), std::string(kProgrammerProductString));
    EXPECT_EQ(wideToUtf8(L"Łódź €"), "\xC5\x81\xC3\xB3\x64\xC5\xBA \xE2\x82\xAC");
    EXPECT_EQ(wideToUtf8(nullptr), "");
}

} // namespace
} // namespace torvalink::programmer
