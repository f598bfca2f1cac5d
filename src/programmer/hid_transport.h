#pragma once

// Access to HID devices behind a small interface, so that the USB programmer,
// its simulator and test doubles plug into the same place. No Qt here: the
// real transport reads on its own threads; whoever owns a device moves the
// reports to its own thread.

#include "common/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::programmer {

struct HidDeviceInfo {
    std::string path;    // what open() takes; unique per attached device
    std::string product; // product string, UTF-8
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// Handlers of an open device. They may be called on any thread (a reader
// thread of the transport, or the caller's own thread from inside write()),
// never after the device object has been destroyed.
struct HidDeviceHandlers {
    // An input report: its id and the bytes after the id.
    std::function<void(std::uint8_t reportId, std::span<const std::uint8_t> data)> onReport;
    // The device went away (read error, unplugged). Called at most once.
    std::function<void()> onRemoved;
};

// One opening of a device; destroying it stops its reader and closes it.
class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Writes one output report (byte 0 is the report id).
    virtual Status write(std::span<const std::uint8_t> report) = 0;
    // Bytes of an input report after its id.
    virtual std::size_t inputReportLength() const = 0;
};

class HidTransport {
public:
    virtual ~HidTransport() = default;
    // Every HID device attached now.
    virtual std::vector<HidDeviceInfo> enumerate() = 0;
    virtual Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo& device,
                                                    HidDeviceHandlers handlers) = 0;
};

// The first device with exactly this product string.
inline std::optional<HidDeviceInfo> findByProduct(const std::vector<HidDeviceInfo>& devices,
                                                  std::string_view product) {
    for (const HidDeviceInfo& d : devices)
        if (d.product == product)
            return d;
    return std::nullopt;
}

} // namespace torvalink::programmer
