#pragma once

// Building the list of serial ports offered to the user.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace torvalink::receiver {

// Sorts as text without regard to case, so COM10 comes before COM2.
void sortPortNames(std::vector<std::string>& names);

// The serial devices under devDir (ttyS with a real UART behind it, ttyUSB,
// ttyACM, rfcomm) as full paths, plus the colon-separated names of
// extraPorts (the TORVALINK_EXTRA_PORTS variable, for a simulator's
// pseudo-terminal), without repeats, sorted.
std::vector<std::string> listSerialDevices(const std::filesystem::path& devDir,
                                           const std::filesystem::path& sysClassTty,
                                           std::string_view extraPorts);

} // namespace torvalink::receiver
