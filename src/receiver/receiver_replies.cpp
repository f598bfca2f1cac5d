#include "receiver/receiver_replies.h"

namespace torvalink::receiver {

ServiceCode decodeServiceCode(std::span<const std::uint8_t> body) {
    std::uint32_t value = 0;
    for (std::size_t i = 1; i <= 3 && i < body.size(); ++i)
        value |= std::uint32_t{body[i]} << (8 * (i - 1));
    return {value};
}

ReceiverInfo decodeReceiverInfo(std::span<const std::uint8_t> body) {
    return {static_cast<std::uint16_t>(decode_field(body, 1, 4)), decodeSettingsFields(body, 5)};
}

TransmitterRecord decodeTransmitterRecord(std::span<const std::uint8_t> body) {
    TransmitterRecord record;
    record.position = static_cast<std::uint16_t>(decode_field(body, 1, 4));
    record.flags = decode_field(body, 5, 8) & ~(1u << 28);
    record.serial = record.flags & kSerialMask;
    record.blocked = (record.flags & kFlagBlocked) != 0;
    record.remote = (record.flags & kFlagRemote) != 0;
    record.counter = static_cast<std::uint16_t>(decode_field(body, 13, 4));
    record.mask = decode_field(body, 17, 8);
    if (record.flags & kFlagNamePresent)
        record.name = decodeTextField(body, 25, kNameLength);
    return record;
}

TransmitterDeleted decodeTransmitterDeleted(std::span<const std::uint8_t> body) {
    return {static_cast<std::uint16_t>(decode_field(body, 1, 4))};
}

DisplayText decodeDisplayText(std::span<const std::uint8_t> body) {
    if (body.size() <= 1)
        return {};
    return {std::vector<std::uint8_t>(body.begin() + 1, body.end())};
}

TransmitterDeactivated decodeTransmitterDeactivated(std::span<const std::uint8_t> body) {
    return {static_cast<std::int32_t>(decode_field(body, 1, 8))};
}

void dispatch_frame(std::span<const std::uint8_t> body, ReplyHandler& handler) {
    if (body.empty())
        return;
    switch (body[0]) {
    case 'S':
        handler.onServiceCode(decodeServiceCode(body));
        break;
    case 'i':
        handler.onReceiverInfo(decodeReceiverInfo(body));
        break;
    case 'r':
        handler.onTransmitterRecord(decodeTransmitterRecord(body));
        break;
    case 'k':
        handler.onTableEnd({});
        break;
    case 'l':
        handler.onTransmitterDeleted(decodeTransmitterDeleted(body));
        break;
    case 'w':
        handler.onWriteDone({});
        break;
    case 'h':
        handler.onWriteAgain({});
        break;
    case 'Y':
        handler.onKeepAliveAnswer({});
        break;
    case 'x':
        handler.onDisplayText(decodeDisplayText(body));
        break;
    case 'b':
        handler.onTransmitterDeactivated(decodeTransmitterDeactivated(body));
        break;
    case 'f':
        handler.onDataPresent({});
        break;
    default:
        handler.onUnknownBody(body);
        break;
    }
}

} // namespace torvalink::receiver
