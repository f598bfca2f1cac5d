#pragma once

// Replies a receiver sends, decoded from a frame body (the letter is body byte
// 0), and the dispatcher that hands each one to its handler. Numbers arrive as
// nibble pairs, low byte first, except ServiceCode's raw bytes. A short body
// yields the fields it holds: the rest read as 0 or empty.

#include "receiver/receiver_protocol.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torvalink::receiver {

struct ServiceCode {
    std::uint32_t value = 0;
};

struct ReceiverInfo {
    std::uint16_t positions = 0; // number of table positions that follow
    ReceiverSettings settings;
};

struct TransmitterRecord {
    std::uint16_t position = 0;
    std::uint32_t flags = 0; // as received, bit 28 cleared
    std::uint32_t serial = 0;
    bool blocked = false;
    bool remote = false;
    std::uint16_t counter = 0;
    std::uint32_t mask = 0;
    std::string name; // empty unless flags bit 29 is set
};

struct TableEnd {};

struct TransmitterDeleted {
    std::uint16_t position = 0;
};

struct WriteDone {};
struct WriteAgain {};
struct KeepAliveAnswer {};

// What the receiver's display shows: the body after its letter (display_text.h).
struct DisplayText {
    std::vector<std::uint8_t> bytes;
};

struct TransmitterDeactivated {
    std::int32_t number = 0;
};

struct DataPresent {};

ServiceCode decodeServiceCode(std::span<const std::uint8_t> body);
ReceiverInfo decodeReceiverInfo(std::span<const std::uint8_t> body);
TransmitterRecord decodeTransmitterRecord(std::span<const std::uint8_t> body);
TransmitterDeleted decodeTransmitterDeleted(std::span<const std::uint8_t> body);
DisplayText decodeDisplayText(std::span<const std::uint8_t> body);
TransmitterDeactivated decodeTransmitterDeactivated(std::span<const std::uint8_t> body);

// Receives dispatched replies. Every method does nothing unless overridden.
class ReplyHandler {
public:
    virtual ~ReplyHandler() = default;

    virtual void onServiceCode(const ServiceCode&) {}
    virtual void onReceiverInfo(const ReceiverInfo&) {}
    virtual void onTransmitterRecord(const TransmitterRecord&) {}
    virtual void onTableEnd(const TableEnd&) {}
    virtual void onTransmitterDeleted(const TransmitterDeleted&) {}
    virtual void onWriteDone(const WriteDone&) {}
    virtual void onWriteAgain(const WriteAgain&) {}
    virtual void onKeepAliveAnswer(const KeepAliveAnswer&) {}
    virtual void onDisplayText(const DisplayText&) {}
    virtual void onTransmitterDeactivated(const TransmitterDeactivated&) {}
    virtual void onDataPresent(const DataPresent&) {}
    // A body whose letter names no reply; the program ignores these.
    virtual void onUnknownBody(std::span<const std::uint8_t>) {}
};

// Decodes one collected body by its letter and calls the matching handler.
void dispatch_frame(std::span<const std::uint8_t> body, ReplyHandler& handler);

} // namespace torvalink::receiver
