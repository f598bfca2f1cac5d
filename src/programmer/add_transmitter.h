#pragma once

// What the add-transmitter dialog decides: which transmitter a received code
// belongs to (for one receiver), where it should go in the offline table, and
// how "Dodaj" changes the table. The dialog only shows and asks.

#include "offline/offline_file.h"
#include "programmer/cipher_buffers.h"
#include "programmer/received_code.h"
#include "programmer/transmitter_identification.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace torvalink::programmer {

enum class HeardKind { Local, OwnFormat, RemoteFirstFree, RemoteWithPosition };

struct HeardTransmitter {
    HeardKind kind = HeardKind::Local;
    std::uint32_t serial = 0; // 28 bits; 20 bits for remote transmitters
    std::uint16_t counter = 0;
    std::uint8_t buttons = 0;              // button value of a local code (1..15)
    std::optional<std::uint16_t> position; // carried by a remote-with-position code

    bool remote() const {
        return kind == HeardKind::RemoteFirstFree || kind == HeardKind::RemoteWithPosition;
    }
    // One button held (1, 2, 4 or 8): only then does a local code name one mask bit.
    bool singleButton() const;
};

// A repeat of the previous code (fewer than two bytes differ) is not heard again.
bool isNewCode(const ReceivedCodeBytes& previous, const ReceivedCodeBytes& code);

// Local (kind 0 under the maker key), else the own format; then the remote
// test with this receiver's key only (kinds 1 and 3), which wins when it
// recognises the code. Manager codes and unknown codes give nothing.
std::optional<HeardTransmitter> identifyForReceiver(CipherBuffers& buffers,
                                                    const ReceivedCodeBytes& code,
                                                    std::int32_t receiverNumber);

// Whether a remote code heard for one receiver is certain to be its: the rule
// of identifyTransmitter with that receiver first and then `database` (the
// present receivers, whose logs confirm). `otherFits` are the indexes into
// database.receivers of the other receivers the code fits, best first.
struct ReceiverCheck {
    bool certain = true;
    std::vector<std::size_t> otherFits;
};
ReceiverCheck checkReceiver(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                            std::int32_t receiverNumber, const DatabaseCandidates& database);

struct PositionProposal {
    enum class Kind { Free, Listed, Full } kind = Kind::Free;
    std::int32_t lp = 0;
    std::string nazwa; // the listed transmitter's name
};

// znajdz_numer: the transmitter's own position when its serial is listed,
// else the lowest free position (1..1001), else Full.
PositionProposal znajdz_numer(const std::vector<offline::Trecord_offline>& table,
                              std::uint32_t serial);

// The mask of a local transmitter's button on relay 1 or 2; 0 for remote ones.
std::int32_t maskFor(const HeardTransmitter& heard, int relay);

enum class AddOutcome {
    NoPosition,     // position empty or zero: nothing changed
    SeveralButtons, // a local code of several buttons names no mask bit: nothing changed
    AlreadyListed,  // a remote transmitter with this serial is listed: nothing changed
    Merged,         // local transmitter already listed: counter, name, relay bit OR-ed in
    Replaced,       // the position held another transmitter: it was replaced
    Appended,
};

struct AddRequest {
    HeardTransmitter heard;
    std::string position; // the digits typed (or proposed)
    std::string nazwa;
    int relay = 1;
};

struct AddResult {
    AddOutcome outcome = AddOutcome::NoPosition;
    std::size_t index = 0; // the record changed or appended
};

AddResult dodaj(std::vector<offline::Trecord_offline>& table, const AddRequest& request);

} // namespace torvalink::programmer
