// The list of torvalink-cli's command groups. A new group declares its
// CommandGroup object here and adds it to kGroups.

#include "cli.h"

#include <ostream>

namespace torvalink::cli {

namespace {

int runVersion(const Args& args, Streams io) {
    if (!args.empty())
        return kExitUsage;
    io.out << "torvalink-cli 1.3\n";
    return kExitOk;
}

const CommandGroup kVersionGroup{"version", "  version\n", &runVersion};

} // namespace

extern const CommandGroup kDbGroup;
extern const CommandGroup kKeeloqGroup;
extern const CommandGroup kCodeGroup;
extern const CommandGroup kRecordGroup;
extern const CommandGroup kFrameGroup;
extern const CommandGroup kTvlGroup;
extern const CommandGroup kConfigGroup;
#ifdef TORVALINK_CLI_LINKS
extern const CommandGroup kReceiverGroup;
extern const CommandGroup kProgrammerGroup;
#endif

const CommandGroup* const kGroups[] = {
    &kVersionGroup,  &kDbGroup,         &kKeeloqGroup, &kCodeGroup,
    &kRecordGroup,   &kFrameGroup,      &kTvlGroup,    &kConfigGroup,
#ifdef TORVALINK_CLI_LINKS
    &kReceiverGroup, &kProgrammerGroup,
#endif
};
const std::size_t kGroupCount = sizeof(kGroups) / sizeof(kGroups[0]);

} // namespace torvalink::cli
