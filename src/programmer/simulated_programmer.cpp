/*
 * Simulates the USB programmer behind the HidTransport interface. All shared state sits in one
 * State object held through a shared_ptr by the transport and by every Connection it opens, so a
 * connection stays usable after the simulator is gone (its writes just fail). A write on a
 * connection goes to State::answer, which logs it, decodes the command header and may reply
 * through State::send to each still-attached connection. The setters for plug, placement and
 * layout notify the change listener; unplugging and destruction detach every connection and run
 * its onRemoved handler.
 */
#include "programmer/simulated_programmer.h"

#include "programmer/decryption_key.h"

#include <algorithm>

namespace torvalink::programmer {

namespace {

// enumerate reports only this path, and open accepts no other.
constexpr const char* kSimulatedPath = "simulated:programmer";

// The transmitter's own reading of a write: a record never carries 0 in an
// entry slot, so 0 in slots 7 and 8 (R22, R24) asks for the stored record.
bool asksForTheStoredRecord(const ProgrammingRecordBytes& bytes) {
    return bytes[22] == 0 && bytes[24] == 0;
}

// Byte 25 must be the XOR and byte 26 the low byte of the sum of bytes 0..24; bytes summing to 300
// need byte 26 = 44.
bool acceptableRecord(const ProgrammingRecordBytes& bytes) {
    std::uint8_t x = 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 25; ++i) {
        x = static_cast<std::uint8_t>(x ^ bytes[i]);
        sum += bytes[i];
    }
    return bytes[23] == ProgrammingRecord::kFixedByte && bytes[25] == x &&
           bytes[26] == static_cast<std::uint8_t>(sum);
}

} // namespace

struct SimulatedProgrammer::State {
    explicit State(const ProgrammingRecord& record) : transmitter(record) {}

    // Starts plugged, lenient, with no transmitter placed and in receiver-list mode; unplugging
    // returns the mode to this value.
    bool plugged = true;
    bool strict = false;
    Placement placement = Placement::Absent;
    std::uint8_t mode = kModeReceiverList;
    VirtualTransmitter transmitter;
    // Each Connection adds itself on construction and erases itself in detach, so the list holds
    // only attached connections, in opening order.
    std::vector<Connection*> connections;
    std::vector<OutputReport> written;
    std::optional<std::array<std::uint8_t, kConfigFrameSize>> configFrame;
    ReplyFilter filter;
    std::function<void()> listener;

    void changed() const {
        if (listener)
            listener();
    }
    void send(std::vector<std::uint8_t> report);
    void answer(std::span<const std::uint8_t> report);
};

class SimulatedProgrammer::Connection : public HidDevice {
public:
    Connection(std::shared_ptr<State> state, HidDeviceHandlers handlers)
        : m_state(std::move(state)), m_handlers(std::move(handlers)) {
        // Registering here is what makes every later reply reach this connection as well.
        m_state->connections.push_back(this);
    }
    ~Connection() override { detach(); }

    Status write(std::span<const std::uint8_t> report) override {
        // After remove() or unplugging, writes fail instead of reaching the state.
        if (!m_attached)
            return makeError("The programmer simulator is unplugged.");
        m_state->answer(report);
        return {};
    }
    std::size_t inputReportLength() const override { return kDefaultInputReportLength; }

    void deliver(const std::vector<std::uint8_t>& report) const {
        if (m_handlers.onReport)
            m_handlers.onReport(0, report);
    }
    void remove() {
        // Detaching before onRemoved means a handler that writes back gets the unplugged error
        // rather than a reply.
        detach();
        if (m_handlers.onRemoved)
            m_handlers.onRemoved();
    }

private:
    void detach() {
        if (!m_attached)
            return;
        m_attached = false;
        auto& list = m_state->connections;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }

    std::shared_ptr<State> m_state;
    HidDeviceHandlers m_handlers;
    bool m_attached = true;
};

void SimulatedProgrammer::State::send(std::vector<std::uint8_t> report) {
    // The filter may edit the report in place before any connection sees it, or drop it for all of
    // them.
    if (filter && !filter(report))
        return;
    // A handler may close its connection: deliver over a copy of the list.
    const std::vector<Connection*> targets = connections;
    // A connection destroyed by an earlier handler has already left the list and is skipped, so no
    // freed pointer is called.
    for (Connection* c : targets)
        if (std::find(connections.begin(), connections.end(), c) != connections.end())
            c->deliver(report);
}

void SimulatedProgrammer::State::answer(std::span<const std::uint8_t> report) {
    OutputReport copy{};
    // Every report is logged, even a malformed one: longer reports are cut to OutputReport size,
    // shorter ones zero-padded.
    std::copy_n(report.begin(), std::min(report.size(), copy.size()), copy.begin());
    written.push_back(copy);
    if (report.size() < kCommandHeaderSize)
        return;
    // Byte 2 gives the payload length, capped at kMaxCommandPayload; the payload is taken from the
    // padded copy.
    const auto payload = std::span<const std::uint8_t>(copy).subspan(
        kCommandHeaderSize, std::min<std::size_t>(copy[2], kMaxCommandPayload));

    // Byte 1 selects the command; any value not handled below falls out of the switch without a
    // reply.
    switch (static_cast<Command>(copy[1])) {
    case Command::SetMode:
        if (payload.empty())
            return;
        mode = payload[0];
        // Only the first payload byte becomes the mode and is echoed back.
        send(makeInputReport(ReplyCode::ModeEcho, payload.first(1)));
        changed();
        return;
    case Command::ReadStatus: {
        if (placement == Placement::Absent)
            return; // nothing to talk to: the programmer stays silent
        std::array<std::uint8_t, kStatusBlockSize> status{};
        const ProgrammingRecordBytes record = transmitter.record().toBytes();
        // Status bytes 0..3 are record bytes 2..5, while bytes 4..5 stay 0.
        std::copy_n(record.begin() + 2, 4, status.begin()); // serial bytes R2..R5
        std::fill(status.begin() + 6, status.begin() + 11, 0xFF);
        status[11] = placement == Placement::Ready ? 0 : 1;
        send(makeInputReport(ReplyCode::StatusBlock, status));
        return;
    }
    case Command::WriteRecord: {
        // A write to an absent or not-ready transmitter, or with a payload of the wrong length,
        // gets no echo.
        if (placement != Placement::Ready || payload.size() != kProgrammingRecordSize)
            return;
        if (strict && mode != kModeProgramming)
            return;
        ProgrammingRecordBytes bytes{};
        std::copy(payload.begin(), payload.end(), bytes.begin());
        if (strict && !acceptableRecord(bytes))
            return;
        // Strict mode recognises a read by zero slots 7 and 8; lenient mode defers to
        // isReadRequest.
        const bool readRequest = strict ? asksForTheStoredRecord(bytes) : isReadRequest(bytes);
        if (!readRequest) {
            auto record = ProgrammingRecord::fromBytes(bytes);
            // A record that fromBytes refuses is dropped silently, leaving the transmitter
            // unchanged.
            if (!record)
                return;
            transmitter.program(*record);
            // Echo what was written, byte for byte (checksums included).
            send(makeInputReport(ReplyCode::RecordEcho, bytes));
            changed();
            return;
        }
        // A read neither changes the transmitter nor calls the listener.
        send(makeInputReport(ReplyCode::RecordEcho, transmitter.record().toBytes()));
        return;
    }
    case Command::SendConfigFrame:
        if (payload.size() != kConfigFrameSize)
            return;
        configFrame.emplace();
        std::copy(payload.begin(), payload.end(), configFrame->begin());
        // Only the latest frame is kept; the acknowledgement carries no payload.
        send(makeInputReport(ReplyCode::ConfigAck, {}));
        changed();
        return;
    }
}

SimulatedProgrammer::SimulatedProgrammer(const ProgrammingRecord& transmitter)
    : m_state(std::make_shared<State>(transmitter)) {}

// Iterates a copy because remove() erases each connection from the list being walked.
SimulatedProgrammer::~SimulatedProgrammer() {
    // Connections that outlive the simulator only fail their writes.
    for (Connection* c : std::vector<Connection*>(m_state->connections))
        c->remove();
}

std::vector<HidDeviceInfo> SimulatedProgrammer::enumerate() {
    if (!m_state->plugged)
        return {};
    // A single device with both numeric identifiers 0, carrying the programmer's product string.
    return {HidDeviceInfo{kSimulatedPath, std::string(kProgrammerProductString), 0, 0}};
}

Result<std::unique_ptr<HidDevice>> SimulatedProgrammer::open(const HidDeviceInfo& device,
                                                             HidDeviceHandlers handlers) {
    if (!m_state->plugged || device.path != kSimulatedPath)
        return makeError("Cannot open " + device.path + ": no such device.");
    // Each open adds another connection, so two openings both receive every reply.
    std::unique_ptr<HidDevice> connection =
        std::make_unique<Connection>(m_state, std::move(handlers));
    return connection;
}

void SimulatedProgrammer::setPlugged(bool plugged) {
    // A repeated call changes nothing and does not notify the listener.
    if (m_state->plugged == plugged)
        return;
    m_state->plugged = plugged;
    if (!plugged) {
        m_state->mode = kModeReceiverList; // a fresh power-up next time
        for (Connection* c : std::vector<Connection*>(m_state->connections))
            c->remove();
    }
    m_state->changed();
}

bool SimulatedProgrammer::plugged() const {
    return m_state->plugged;
}

void SimulatedProgrammer::setStrict(bool strict) {
    m_state->strict = strict;
}

bool SimulatedProgrammer::strict() const {
    return m_state->strict;
}

void SimulatedProgrammer::setPlacement(Placement placement) {
    // Unlike setPlugged, this notifies even when the placement does not change.
    m_state->placement = placement;
    m_state->changed();
}

SimulatedProgrammer::Placement SimulatedProgrammer::placement() const {
    return m_state->placement;
}

bool SimulatedProgrammer::press(std::uint8_t buttons, int times) {
    // The transmitter sends whether or not anybody listens; its counter moves on.
    const ReceivedCodeBytes code = m_state->transmitter.press(buttons, times);
    // Placement is not checked: a transmitter outside the programmer is still heard in listening
    // mode.
    const bool heard = m_state->plugged && m_state->mode == kModeListening;
    if (heard)
        m_state->send(makeInputReport(ReplyCode::ReceivedCode, code));
    m_state->changed();
    return heard;
}

void SimulatedProgrammer::setButtonLayout(ButtonLayout layout) {
    m_state->transmitter.setLayout(layout);
    m_state->changed();
}

std::uint8_t SimulatedProgrammer::mode() const {
    return m_state->mode;
}

const VirtualTransmitter& SimulatedProgrammer::transmitter() const {
    return m_state->transmitter;
}

std::size_t SimulatedProgrammer::openConnections() const {
    return m_state->connections.size();
}

void SimulatedProgrammer::injectReport(const std::vector<std::uint8_t>& report) {
    m_state->send(report);
}

void SimulatedProgrammer::setReplyFilter(ReplyFilter filter) {
    // Changing the filter does not notify the listener.
    m_state->filter = std::move(filter);
}

std::optional<std::array<std::uint8_t, kConfigFrameSize>>
SimulatedProgrammer::lastConfigFrame() const {
    return m_state->configFrame;
}

const std::vector<OutputReport>& SimulatedProgrammer::writtenReports() const {
    return m_state->written;
}

void SimulatedProgrammer::setChangeListener(std::function<void()> listener) {
    m_state->listener = std::move(listener);
}

ProgrammingRecord factoryTransmitterRecord(const Key64& makerKey, std::uint32_t serial) {
    ProgrammingRecord r;
    // Same split as a local record: serial 0x1ABCDEF1 keeps the nibble 0x0A, then 0xBC, 0xDE,
    // 0xF1.
    r.serialByte2 = static_cast<std::uint8_t>((serial >> 24) & 0x0F);
    r.serialByte3 = static_cast<std::uint8_t>(serial >> 16);
    r.serialByte4 = static_cast<std::uint8_t>(serial >> 8);
    r.serialByte5 = static_cast<std::uint8_t>(serial);
    r.kind = static_cast<std::uint8_t>(TransmitterKind::Local);
    r.entrySlots.fill(kInactiveSlot);
    r.key = toRecordLayout(makerKey);
    return r;
}

std::uint8_t buttonValueForLetter(char letter) {
    // Each letter is one bit (D=1, A=2, B=4, C=8), so several buttons can be combined into one
    // press value; any other character gives 0.
    switch (letter) {
    case 'A':
        return 2;
    case 'B':
        return 4;
    case 'C':
        return 8;
    case 'D':
        return 1;
    default:
        return 0;
    }
}

} // namespace torvalink::programmer
