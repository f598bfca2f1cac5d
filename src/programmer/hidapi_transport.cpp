#include "programmer/hidapi_transport.h"

#include "common/utf8.h"

#include <atomic>
#include <hidapi.h>
#include <thread>

namespace torvalink::programmer {

namespace {

// The programmer speaks full-speed HID: 64-byte reports. A longer read buffer
// lets an unexpected longer report through whole; the link cuts it to size.
constexpr std::size_t kReadBufferSize = 1024;
constexpr int kReadPollMs = 100;

std::string hidErrorText(hid_device* device) {
    const wchar_t* text = hid_error(device);
    return text ? wideToUtf8(text) : std::string("unknown error");
}

struct HidCloser {
    void operator()(hid_device* device) const { hid_close(device); }
};
using HidHandle = std::unique_ptr<hid_device, HidCloser>;

class HidapiDevice : public HidDevice {
public:
    HidapiDevice(HidHandle handle, HidDeviceHandlers handlers)
        : m_handle(std::move(handle)), m_handlers(std::move(handlers)) {
        m_reader = std::thread([this] { readLoop(); });
    }
    ~HidapiDevice() override {
        m_stop = true;
        m_reader.join();
    }
    HidapiDevice(const HidapiDevice&) = delete;
    HidapiDevice& operator=(const HidapiDevice&) = delete;

    Status write(std::span<const std::uint8_t> report) override {
        if (hid_write(m_handle.get(), report.data(), report.size()) < 0)
            return makeError("Cannot write to the programmer: " + hidErrorText(m_handle.get()));
        return {};
    }
    std::size_t inputReportLength() const override { return 64; }

private:
    void readLoop() {
        std::vector<std::uint8_t> buffer(kReadBufferSize);
        while (!m_stop) {
            const int n =
                hid_read_timeout(m_handle.get(), buffer.data(), buffer.size(), kReadPollMs);
            if (n < 0) {
                if (m_handlers.onRemoved)
                    m_handlers.onRemoved();
                return;
            }
            // The programmer uses no numbered reports: the id is 0 and not in the data.
            if (n > 0 && m_handlers.onReport)
                m_handlers.onReport(
                    0, std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)));
        }
    }

    HidHandle m_handle;
    HidDeviceHandlers m_handlers;
    std::atomic<bool> m_stop{false};
    std::thread m_reader; // last: started when everything it uses exists
};

} // namespace

std::string wideToUtf8(const wchar_t* text) {
    std::string out;
    if (!text)
        return out;
    for (const wchar_t* p = text; *p; ++p) {
        std::uint32_t c = static_cast<std::uint32_t>(*p);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= 0xD800 && c < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<std::uint32_t>(p[1]) - 0xDC00);
                ++p;
            }
        }
        appendUtf8(out, c); // lone surrogates become U+FFFD
    }
    return out;
}

HidapiTransport::HidapiTransport() {
    if (hid_init() != 0)
        m_initError = "Cannot start the HID library: " + hidErrorText(nullptr);
}

HidapiTransport::~HidapiTransport() {
    if (m_initError.empty())
        hid_exit();
}

std::vector<HidDeviceInfo> HidapiTransport::enumerate() {
    std::vector<HidDeviceInfo> devices;
    if (!m_initError.empty())
        return devices;
    hid_device_info* list = hid_enumerate(0, 0);
    for (const hid_device_info* d = list; d; d = d->next)
        devices.push_back(
            {d->path ? d->path : "", wideToUtf8(d->product_string), d->vendor_id, d->product_id});
    hid_free_enumeration(list);
    return devices;
}

Result<std::unique_ptr<HidDevice>> HidapiTransport::open(const HidDeviceInfo& device,
                                                         HidDeviceHandlers handlers) {
    if (!m_initError.empty())
        return makeError(m_initError);
    HidHandle handle(hid_open_path(device.path.c_str()));
    if (!handle)
        return makeError("Cannot open " + device.path + ": " + hidErrorText(nullptr));
    std::unique_ptr<HidDevice> opened =
        std::make_unique<HidapiDevice>(std::move(handle), std::move(handlers));
    return opened;
}

} // namespace torvalink::programmer
