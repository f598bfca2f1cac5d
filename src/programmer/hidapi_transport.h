#pragma once

// The real HID transport on hidapi (hidraw on Linux). Each open device has a
// reader thread that hands every input report to the device's handler; a read
// error (the device was unplugged) ends the thread and reports the removal.

#include "programmer/hid_transport.h"

namespace torvalink::programmer {

class HidapiTransport : public HidTransport {
public:
    HidapiTransport();
    ~HidapiTransport() override;
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    // Empty when hidapi could not start (see initError()).
    std::vector<HidDeviceInfo> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo& device,
                                            HidDeviceHandlers handlers) override;

    const std::string& initError() const { return m_initError; }

private:
    std::string m_initError;
};

// hidapi's wide strings as UTF-8 (wchar_t is UTF-32 on Linux, UTF-16 on Windows).
std::string wideToUtf8(const wchar_t* text);

} // namespace torvalink::programmer
