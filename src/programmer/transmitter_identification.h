#pragma once

// Identifying a received code as the reading view does: the maker key (local and
// manager transmitters), then the maker's own format, and always the remote test
// that tries the key of every candidate receiver. Windows and the CLI call this;
// none of them parses code bytes themselves.
//
// The remote test is 12 check bits plus the kind, so about one wrong receiver
// key in 33,000 accepts a code by chance: among thousands of receivers a code
// often fits more than one. Every fitting receiver is therefore collected, and
// the programming log decides which one is meant when it can.

#include "database/receiver_records.h"
#include "programmer/cipher_buffers.h"
#include "programmer/own_format.h"
#include "programmer/received_code.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink {
class ReceiverDatabase;
}

namespace torvalink::programmer {

// A local (kind 0) or manager (kind 2) transmitter under the maker key.
struct MakerKeyTransmitter {
    TransmitterKind kind = TransmitterKind::Local;
    std::uint32_t serialNumber = 0; // 28 bits (the manager number for a manager)
    std::string buttons;            // Klawisze of b7
    std::uint16_t counter = 0;
};

// A remote transmitter (kind 1 or 3) under one candidate receiver's key.
struct RemoteTransmitter {
    std::size_t receiverIndex = 0; // into the candidate list: the first receiver with that number
    std::int32_t receiverNumber = 0;
    TransmitterKind kind = TransmitterKind::RemoteFirstFree;
    std::uint32_t serialNumber = 0; // 20 bits
    std::uint8_t assignmentCode = 0;
    std::uint8_t buttonValue = 0;
    std::string entry;                     // okresl_br: empty when the button opens nothing shown
    std::optional<std::uint16_t> position; // kind 3 only; kind 1 takes the first free position
    std::uint16_t counter = 0;
};

// A receiver under whose key the code is a valid remote code.
struct RemoteCandidate {
    RemoteTransmitter transmitter;
    bool confirmed = false; // its programming log holds this transmitter
};

// The programming log of the candidate at this index of the receiver numbers;
// asked only of receivers whose key fits the code.
using CandidateLog = std::function<std::vector<TransmitterEntry>(std::size_t index)>;

struct TransmitterIdentification {
    std::optional<MakerKeyTransmitter> makerKey;
    std::optional<OwnFormatTransmitter> ownFormat;
    std::optional<RemoteTransmitter> remote; // the best of `remotes`
    // Every fitting receiver, one per number: confirmed ones first, then in
    // the order of the receiver list.
    std::vector<RemoteCandidate> remotes;
    // Whether `remote` may be named as the transmitter's receiver: exactly one
    // candidate is confirmed by its log, or none is and the code fits one
    // receiver and nothing else (no maker-key or own-format reading).
    bool remoteCertain = false;

    bool recognised() const { return makerKey || ownFormat || remote; }
    // The fitting receivers besides `remote`.
    std::size_t otherRemotes() const { return remotes.empty() ? 0 : remotes.size() - 1; }
};

// A receiver number as the program reads one from text: its value, or -1 when
// the text is not a decimal number that fits.
std::int32_t receiverNumberValue(std::string_view text);

// Maker key; only kinds 0 and 2 count.
std::optional<MakerKeyTransmitter> decodeWithMakerKey(CipherBuffers& buffers,
                                                      const ReceivedCodeBytes& code);

// Every candidate whose key makes the code valid and of kind 1 or 3, in list
// order; negative numbers are skipped, a number given twice counts once (at its
// first index).
std::vector<RemoteTransmitter> fittingReceivers(CipherBuffers& buffers,
                                                const ReceivedCodeBytes& code,
                                                std::span<const std::int32_t> receiverNumbers);

// The first of fittingReceivers.
std::optional<RemoteTransmitter>
OdczytPilotaAutomatycznego(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                           std::span<const std::int32_t> receiverNumbers);

// A log entry with this transmitter's serial, programmed as the same kind (and,
// for a transmitter with a position, at that position) shows it was programmed
// for the log's receiver.
bool logConfirms(const std::vector<TransmitterEntry>& log, const RemoteTransmitter& transmitter);

// The present receivers of a database as candidates, in list order, with their
// programming logs. Valid until the database changes.
struct DatabaseCandidates {
    std::vector<std::int32_t> numbers;
    std::vector<const Todbiornik*> receivers; // same order as numbers
    CandidateLog log;
};
DatabaseCandidates presentCandidates(const ReceiverDatabase& db);

// The whole identification; the own format is tried only when the maker key did
// not recognise the code, the remote test always. Without a log nothing is
// confirmed.
TransmitterIdentification identifyTransmitter(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                                              std::span<const std::int32_t> receiverNumbers,
                                              const CandidateLog& log = {});

} // namespace torvalink::programmer
