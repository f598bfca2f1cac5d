#pragma once

// What a transfer did, step by step, for the result list the installer can
// keep: written, deleted, left unchanged, failed, and what was never sent
// because the transfer stopped.

#include "offline/transfer_plan.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace torvalink::offline {

enum class StepOutcome {
    NotSent,      // the transfer stopped before this step
    Confirmed,    // the receiver answered
    Sent,         // written; the receiver gives no answer to it (service code)
    NotConfirmed, // every attempt went unanswered or was refused
    LinkLost,     // the port closed while waiting
};

enum class ResultKind {
    Deleted,
    Written,
    SettingsWritten,
    ServiceCodeSent,
    Skipped, // left unchanged by the installer
    Failed,
    LinkLost,
    NotSent,
};

struct TransferResultRow {
    ResultKind kind;
    const char* command = ""; // "delete", "write", "settings", "service-code", "" for skipped
    std::int32_t position = 0;
    std::int32_t serial = 0;
    std::string name{};
};

// One row per planned step in plan order, then one per skipped entry.
// `outcomes` holds one outcome per step of the plan.
std::vector<TransferResultRow> transferResults(std::span<const Trecord_zestawienie> summary,
                                               const TransferPlan& plan,
                                               std::span<const StepOutcome> outcomes);

// True when every step was confirmed (or sent, where no answer comes).
bool transferComplete(std::span<const StepOutcome> outcomes);

const char* commandName(const TransferCommand& command);

} // namespace torvalink::offline
