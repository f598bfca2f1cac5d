/*
 * Turns a transfer plan and the outcome of each of its steps into result rows. Each step gives one
 * row, in plan order, naming its command and the summary entry it touched. Rows for the entries
 * the transfer skipped follow. transferComplete tells whether every step succeeded.
 */
#include "offline/transfer_report.h"

#include <algorithm>

namespace torvalink::offline {

// Indexes by the variant's alternative, so the names follow TransferCommand's order: delete,
// write, settings, service-code.
const char* commandName(const TransferCommand& command) {
    static constexpr const char* kNames[] = {"delete", "write", "settings", "service-code"};
    return kNames[command.index()];
}

namespace {

// Uses the same alternative order as commandName, so a write step that was done gives Written and
// a settings step gives SettingsWritten.
ResultKind doneKind(const TransferCommand& command) {
    static constexpr ResultKind kKinds[] = {ResultKind::Deleted, ResultKind::Written,
                                            ResultKind::SettingsWritten,
                                            ResultKind::ServiceCodeSent};
    return kKinds[command.index()];
}

// Confirmed and Sent both count as done; NotSent, and any value outside the switch, give NotSent.
ResultKind kindOf(const TransferStep& step, StepOutcome outcome) {
    switch (outcome) {
    case StepOutcome::Confirmed:
    case StepOutcome::Sent:
        return doneKind(step.command);
    case StepOutcome::NotConfirmed:
        return ResultKind::Failed;
    case StepOutcome::LinkLost:
        return ResultKind::LinkLost;
    case StepOutcome::NotSent:
        break;
    }
    return ResultKind::NotSent;
}

} // namespace

std::vector<TransferResultRow> transferResults(std::span<const Trecord_zestawienie> summary,
                                               const TransferPlan& plan,
                                               std::span<const StepOutcome> outcomes) {
    std::vector<TransferResultRow> rows;
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const TransferStep& step = plan.steps[i];
        // Steps past the end of outcomes were never reached, so a plan of five steps with three
        // outcomes ends in two NotSent rows.
        const StepOutcome outcome = i < outcomes.size() ? outcomes[i] : StepOutcome::NotSent;
        TransferResultRow row{kindOf(step, outcome), commandName(step.command)};
        // A step with no entry, or with an index outside the summary, keeps position and serial 0
        // and an empty name.
        if (step.entry && *step.entry < summary.size()) {
            const Trecord_zestawienie& e = summary[*step.entry];
            row.position = e.lp;
            if (e.tmp == kReplaced &&
                std::holds_alternative<receiver::DeleteTransmitter>(step.command)) {
                // The deletion removes the receiver's transmitter; its name is not in the summary.
                row.serial = e.serial_stary;
            } else {
                row.serial = e.serial;
                row.name = e.nazwa;
            }
        }
        rows.push_back(std::move(row));
    }
    // Skipped rows carry no command. An entry whose tmp is kUnchanged is listed only when it is
    // itself left unchanged.
    for (const Trecord_zestawienie& e : summary) {
        // An entry whose position's first entry is left unchanged stays too.
        if (isLeftUnchanged(e) ||
            (e.tmp != kUnchanged && isLeftUnchanged(summary[firstAtPosition(summary, e.lp)])))
            rows.push_back({ResultKind::Skipped, "", e.lp, e.serial, e.nazwa});
    }
    return rows;
}

bool transferComplete(std::span<const StepOutcome> outcomes) {
    // An empty outcome list counts as complete.
    return std::all_of(outcomes.begin(), outcomes.end(), [](StepOutcome o) {
        return o == StepOutcome::Confirmed || o == StepOutcome::Sent;
    });
}

} // namespace torvalink::offline
