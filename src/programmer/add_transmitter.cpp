/*
 * Decides, for one receiver, which transmitter a code from the programmer comes from, and how
 * adding it changes the offline table. identifyForReceiver tries the local and own formats first,
 * then lets the remote test win. checkReceiver widens the remote test to the receiver database to
 * say whether the code is certainly this receiver's. znajdz_numer proposes a position and maskFor
 * gives a local button's relay bit. dodaj checks the typed position first, then merges, replaces
 * or appends a record.
 */
#include "programmer/add_transmitter.h"

#include "common/hex.h"
#include "programmer/own_format.h"
#include "programmer/transmitter_identification.h"

#include <algorithm>

namespace torvalink::programmer {

bool HeardTransmitter::singleButton() const {
    // Exactly one of the low four bits must be set; a value such as 3 (two buttons) fails.
    return buttons == 1 || buttons == 2 || buttons == 4 || buttons == 8;
}

bool isNewCode(const ReceivedCodeBytes& previous, const ReceivedCodeBytes& code) {
    // Counts the differing bytes. A code that differs from the previous one in one byte counts as
    // a repeat; two or more make it new.
    int differing = 0;
    for (std::size_t i = 0; i < code.size(); ++i)
        differing += previous[i] != code[i];
    return differing >= 2;
}

namespace {

std::uint8_t buttonValue(const std::string& klawisze) {
    // Only a single hex digit gives a value. "8" gives 8, while an empty or two-character string
    // gives 0, which singleButton rejects.
    const int value = klawisze.size() == 1 ? hexDigitValue(klawisze[0]) : -1;
    return value < 0 ? 0 : static_cast<std::uint8_t>(value);
}

} // namespace

std::optional<HeardTransmitter> identifyForReceiver(CipherBuffers& buffers,
                                                    const ReceivedCodeBytes& code,
                                                    std::int32_t receiverNumber) {
    std::optional<HeardTransmitter> heard;
    // A maker-key decode of any other kind falls through to the own format.
    if (const auto local = decodeWithMakerKey(buffers, code);
        local && local->kind == TransmitterKind::Local) {
        heard = HeardTransmitter{HeardKind::Local, local->serialNumber, local->counter,
                                 buttonValue(local->buttons), std::nullopt};
    } else {
        if (const auto own = DekodujPilotaVelmora(buffers, code))
            heard = HeardTransmitter{HeardKind::OwnFormat, own->serialNumber, own->counter,
                                     buttonValue(own->buttons), std::nullopt};
    }
    // The remote test runs even after a local code was found, and replaces it when it matches. Its
    // only candidate is this receiver's number, and remote codes carry no buttons.
    const std::int32_t candidates[] = {receiverNumber};
    if (const auto remote = OdczytPilotaAutomatycznego(buffers, code, candidates)) {
        const bool withPosition = remote->kind == TransmitterKind::RemoteWithPosition;
        heard = HeardTransmitter{withPosition ? HeardKind::RemoteWithPosition
                                              : HeardKind::RemoteFirstFree,
                                 remote->serialNumber, remote->counter, 0, remote->position};
    }
    return heard;
}

ReceiverCheck checkReceiver(CipherBuffers& buffers, const ReceivedCodeBytes& code,
                            std::int32_t receiverNumber, const DatabaseCandidates& database) {
    // This receiver is candidate 0 and the database receivers follow, so candidate i > 0 is
    // database entry i - 1.
    std::vector<std::int32_t> numbers{receiverNumber};
    numbers.insert(numbers.end(), database.numbers.begin(), database.numbers.end());
    const auto inDatabase =
        std::find(database.numbers.begin(), database.numbers.end(), receiverNumber);
    const CandidateLog log = [&](std::size_t index) {
        if (index > 0)
            return database.log(index - 1);
        // Index 0 uses the log of this receiver's own database entry when it has one, else an
        // empty log.
        if (inDatabase == database.numbers.end())
            return std::vector<TransmitterEntry>{};
        return database.log(static_cast<std::size_t>(inDatabase - database.numbers.begin()));
    };
    const auto id = identifyTransmitter(buffers, code, numbers, log);
    ReceiverCheck check;
    // Certain only when the best remote match is this receiver and the identification calls it
    // certain; with no remote match it is false.
    check.certain = id.remote && id.remote->receiverNumber == receiverNumber && id.remoteCertain;
    for (const RemoteCandidate& c : id.remotes)
        if (c.transmitter.receiverNumber != receiverNumber)
            check.otherFits.push_back(c.transmitter.receiverIndex - 1);
    return check;
}

PositionProposal znajdz_numer(const std::vector<offline::Trecord_offline>& table,
                              std::uint32_t serial) {
    // Walks the table once per candidate, as the list is unsorted.
    std::int32_t candidate = 1;
    // Each candidate position from 1 gets a full scan. Free is returned only after a scan meets no
    // record with the serial, so a listed serial is reported before any free position. With
    // positions 1, 2 and 4 taken and the serial absent, the result is Free 3.
    for (;;) {
        bool taken = false;
        for (const offline::Trecord_offline& r : table) {
            if (static_cast<std::uint32_t>(r.serial) == serial)
                return {PositionProposal::Kind::Listed, r.lp, r.nazwa};
            if (r.lp == candidate) {
                taken = true;
                break;
            }
        }
        if (!taken)
            return {PositionProposal::Kind::Free, candidate, {}};
        // Beyond kMaxOfflinePosition there is no free position.
        if (candidate >= offline::kMaxOfflinePosition)
            return {PositionProposal::Kind::Full, 0, {}};
        ++candidate;
    }
}

std::int32_t maskFor(const HeardTransmitter& heard, int relay) {
    if (heard.remote() || !heard.singleButton())
        return 0;
    // The button value itself is the bit number, moved up 16 for relay 2; any other relay counts
    // as relay 1. Button 4 on relay 2 gives 1 << 20.
    return std::int32_t{1} << (heard.buttons + (relay == 2 ? 16 : 0));
}

namespace {

std::optional<std::int32_t> positionValue(const std::string& text) {
    // Only one to four digits pass, so stoi cannot overflow; "0012" reads as 12.
    if (text.empty() || text.size() > 4 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const std::int32_t value = std::stoi(text);
    // Only a position the receiver's table has, so a saved file loads back.
    return value == 0 || value > offline::kMaxOfflinePosition ? std::nullopt : std::optional(value);
}

} // namespace

AddResult dodaj(std::vector<offline::Trecord_offline>& table, const AddRequest& request) {
    const auto lp = positionValue(request.position);
    if (!lp)
        return {AddOutcome::NoPosition};
    const HeardTransmitter& heard = request.heard;
    // The checks run in order, position first, so a bad position is reported even for a
    // several-buttons code.
    if (!heard.remote() && !heard.singleButton())
        return {AddOutcome::SeveralButtons};
    const auto serial = static_cast<std::int32_t>(heard.serial);
    const std::int32_t mask = maskFor(heard, request.relay);

    const auto listed =
        std::find_if(table.begin(), table.end(),
                     [&](const offline::Trecord_offline& r) { return r.serial == serial; });
    // A listed serial keeps its own position, and the typed one is ignored.
    if (listed != table.end()) {
        if (heard.remote())
            return {AddOutcome::AlreadyListed};
        // One transmitter may drive several relays with several buttons.
        listed->licznik = heard.counter;
        listed->nazwa = request.nazwa;
        listed->maska |= mask;
        return {AddOutcome::Merged, static_cast<std::size_t>(listed - table.begin())};
    }
    const auto occupied = std::find_if(
        table.begin(), table.end(), [&](const offline::Trecord_offline& r) { return r.lp == *lp; });
    // The new transmitter takes over the record in place. Its mask replaces the old one instead of
    // being OR-ed in, and zabl is cleared.
    if (occupied != table.end()) {
        occupied->serial = serial;
        occupied->licznik = heard.counter;
        occupied->nazwa = request.nazwa;
        occupied->zabl = false;
        occupied->zdal = heard.remote();
        occupied->maska = mask;
        return {AddOutcome::Replaced, static_cast<std::size_t>(occupied - table.begin())};
    }
    offline::Trecord_offline r;
    r.serial = serial;
    r.lp = *lp;
    r.licznik = heard.counter;
    r.maska = mask;
    r.nazwa = request.nazwa;
    r.zdal = heard.remote();
    table.push_back(std::move(r));
    return {AddOutcome::Appended, table.size() - 1};
}

} // namespace torvalink::programmer
