#pragma once

// The operating system's side of the serial port component: one open device
// at a time, configured 8 data bits, no parity, one stop bit. TWcom drives it
// from its reader thread; tests may hand TWcom their own backend.

#include "common/result.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

class SerialBackend {
public:
    virtual ~SerialBackend() = default;

    // A port name must start with this ("COM" on Windows, "/dev/" elsewhere).
    virtual std::string_view portPrefix() const = 0;

    // Opens the port for this program alone, driver queues of 512 bytes,
    // 8-N-1 at bitRate, raw bytes. The error names the port and the reason.
    virtual Status open(const std::string& port, std::uint32_t bitRate) = 0;
    virtual bool isOpen() const = 0;

    // Bytes waiting in the driver's input queue (0 when that cannot be told);
    // also clears the driver's error state where there is one.
    virtual std::size_t queuedInput() = 0;
    // Reads what is there without waiting; returns the number of bytes read.
    virtual std::size_t read(std::span<std::uint8_t> into) = 0;
    // Waits until everything written earlier has left the port, but not
    // longer than those bytes should take (a stalled adapter must not hold
    // the reader thread). False when bytes may still be waiting to leave.
    virtual bool waitUntilSent() = 0;
    // Hands the bytes to the driver; false when not all of them were taken.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
    // Discards pending input and output and closes the device; never fails.
    virtual void purgeAndClose() = 0;

    // Waits up to `limit` for input (only when watchInput) or for wake(), so
    // an answer is taken as soon as it arrives instead of at the next cycle.
    // A device in error or hung up does not end the wait early, so a pulled
    // adapter never makes the reader spin. Returns false when the backend
    // cannot wait on its device: the reader then sleeps its fixed cycle.
    virtual bool waitForInput(std::chrono::milliseconds limit, bool watchInput) {
        (void)limit;
        (void)watchInput;
        return false;
    }
    // Ends a waitForInput early; callable from any thread.
    virtual void wake() {}
    // True once the device has said it is gone (hung up, unplugged) since it
    // was opened; it does not come back on this handle. Callable from any thread.
    virtual bool deviceLost() const { return false; }

    // Serial ports of the machine, sorted without regard to case.
    virtual std::vector<std::string> availablePorts() = 0;
};

std::unique_ptr<SerialBackend> makePlatformSerialBackend();

} // namespace torvalink::receiver
