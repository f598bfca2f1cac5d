// Feeds arbitrary bytes to the received-code and programming-record decoders,
// and checks that a record a transmitter accepts comes back out of it.

#include "programmer/programming_record.h"
#include "programmer/transmitter_identification.h"
#include "programmer/virtual_transmitter.h"

#include <cstddef>
#include <cstdint>
#include <span>

using namespace torvalink::programmer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    CipherKeys keys;
    keys.makerKey = {1, 2, 3, 4, 5, 6, 7, 8};
    keys.receiverMasks = {9, 10, 11, 12, 13, 14, 15, 16};
    keys.ownFormatTagB = 0xA;
    CipherBuffers buffers(keys);
    const std::int32_t receivers[] = {-1, 0, 12345678, 99999999};

    if (const auto code = ReceivedCode::fromBytes(bytes)) {
        const auto id = identifyTransmitter(buffers, code->bytes, receivers);
        if (id.remote && id.remote->receiverIndex >= std::size(receivers))
            __builtin_trap();
    }
    if (const auto record = ProgrammingRecord::fromBytes(bytes)) {
        ProgrammingRecordBytes raw{};
        std::copy(bytes.begin(), bytes.end(), raw.begin());
        if (checkRecordChecksums(raw).ok() && record->toBytes() != raw)
            __builtin_trap();
        VirtualTransmitter transmitter(*record);
        const auto id = identifyTransmitter(buffers, transmitter.press(data[0] & 0x0F), receivers);
        (void)id;
        buffers.odkodujDKey(record->key);
    }
    return 0;
}
