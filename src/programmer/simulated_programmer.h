#pragma once

// A HidTransport that behaves as the USB programmer, with one virtual
// transmitter that can be placed in it (ready or not ready), taken out, and
// pressed. Used by the --simulate-programmer option and by tests.
//
// It answers from the documented exchange only: SetMode is echoed; ReadStatus
// gets a status block (bytes 6..10 = 0xFF, byte 11 = 0 ready or 1 not ready)
// while a transmitter is placed and no answer otherwise; a WriteRecord is
// stored in a ready transmitter and echoed, a read request echoes the stored
// record; a configuration frame is acknowledged; in listening mode a button
// press is reported as a received code. Every open connection gets every
// report, as two openings of the real device do.
//
// Strict, as the real device: records are written and read only in
// programming mode, and a record whose checksums or fixed byte R23 are wrong is
// refused without an echo. The program and the end-to-end tests run it strict;
// lenient, it lets low-level tests talk to it in any mode.
//
// Not thread-safe: everything, including the handlers, runs on the caller's
// thread (the link moves reports to its own thread anyway).

#include "common/installation_settings.h"
#include "programmer/hid_transport.h"
#include "programmer/programmer_reports.h"
#include "programmer/virtual_transmitter.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace torvalink::programmer {

class SimulatedProgrammer : public HidTransport {
public:
    enum class Placement { Absent, Ready, NotReady };

    // The transmitter starts as this record, outside the programmer.
    explicit SimulatedProgrammer(const ProgrammingRecord& transmitter);
    ~SimulatedProgrammer() override;
    SimulatedProgrammer(const SimulatedProgrammer&) = delete;
    SimulatedProgrammer& operator=(const SimulatedProgrammer&) = delete;

    std::vector<HidDeviceInfo> enumerate() override;
    Result<std::unique_ptr<HidDevice>> open(const HidDeviceInfo& device,
                                            HidDeviceHandlers handlers) override;

    // Unplugging removes every open connection (their onRemoved runs).
    void setPlugged(bool plugged);
    bool plugged() const;

    void setStrict(bool strict);
    bool strict() const;

    void setPlacement(Placement placement);
    Placement placement() const;

    // Presses buttons (value 1..15) of the virtual transmitter, on a two-button
    // transmitter `times` in a row; in listening mode the programmer reports
    // the code. Returns whether it was reported.
    bool press(std::uint8_t buttons, int times = 1);

    // The virtual transmitter's buttons (four by default).
    void setButtonLayout(ButtonLayout layout);

    std::uint8_t mode() const;
    const VirtualTransmitter& transmitter() const;
    std::size_t openConnections() const;

    // Sends a raw input report to every open connection.
    void injectReport(const std::vector<std::uint8_t>& report);

    // Test hook: sees every reply before it is sent; may change it, or return
    // false to drop it.
    using ReplyFilter = std::function<bool(std::vector<std::uint8_t>& reply)>;
    void setReplyFilter(ReplyFilter filter);

    // The payload of the last configuration frame the programmer was given.
    std::optional<std::array<std::uint8_t, kConfigFrameSize>> lastConfigFrame() const;

    // Every output report written, in order.
    const std::vector<OutputReport>& writtenReports() const;

    // Called after anything a viewer shows changed (mode, record, placement, plug).
    void setChangeListener(std::function<void()> listener);

private:
    struct State;
    class Connection;
    std::shared_ptr<State> m_state;
};

// A local transmitter as it might come from the factory: the maker key, a
// 28-bit serial, every entry slot inactive.
ProgrammingRecord factoryTransmitterRecord(const Key64& makerKey, std::uint32_t serial);

// The buttons A..D as button values: on a four-button transmitter A opens slot
// 4, B slot 3, C slot 2, D slot 1 of its record; a two-button one has A and B.
std::uint8_t buttonValueForLetter(char letter);

} // namespace torvalink::programmer
