// Bytes from a receiver: the frame collector, the dispatcher with every reply
// decoder, and the display text decoding of what it dispatches.

#include "receiver/display_panel.h"
#include "receiver/display_text.h"
#include "receiver/frame_collector.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace torvalink::receiver;

struct Handler : ReplyHandler {
    bool english = false;
    std::size_t sink = 0;
    void onReceiverInfo(const ReceiverInfo& r) override {
        sink += r.settings.description.size() + r.positions;
    }
    void onTransmitterRecord(const TransmitterRecord& r) override {
        sink += r.name.size() + r.serial;
    }
    void onDisplayText(const DisplayText& r) override {
        const std::string text = decode_display(r.bytes, english);
        sink += text.size() + relay_of_display(text).size();
        DisplayScroller scroller;
        scroller.show(readDisplay(r.bytes, english).text);
        sink += scroller.tick().size() + scroller.tick().size();
    }
    void onServiceCode(const ServiceCode& r) override { sink += r.value; }
    void onTransmitterDeactivated(const TransmitterDeactivated& r) override {
        sink += static_cast<std::size_t>(r.number);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Handler handler;
    handler.english = (data[0] & 1) != 0;
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    FrameCollector collector(handler);
    collector.collect(bytes);
    // The display decoder also sees raw bytes, whatever the framing made of them.
    const std::string text = decode_display(bytes, handler.english);
    handler.sink += relay_of_display(text).size();
    return handler.sink == 0xFFFFFFFF ? 1 : 0;
}
