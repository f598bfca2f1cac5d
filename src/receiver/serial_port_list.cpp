#include "receiver/serial_port_list.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace torvalink::receiver {

namespace fs = std::filesystem;

namespace {

// Names equal but for case keep a fixed order, so repeats end up side by side.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), lower))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), lower))
        return false;
    return a < b;
}

bool hasSerialPrefix(const std::string& name) {
    for (std::string_view prefix : {"ttyS", "ttyUSB", "ttyACM", "rfcomm"}) {
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0)
            return true;
    }
    return false;
}

// The kernel creates ttyS0..ttyS31 whether or not a UART is there; the
// serial core reports port type 0 for the empty ones.
bool isEmptyUartSlot(const std::string& name, const fs::path& sysClassTty) {
    if (name.rfind("ttyS", 0) != 0)
        return false;
    std::ifstream typeFile(sysClassTty / name / "type");
    int type = -1;
    return typeFile >> type && type == 0;
}

} // namespace

void sortPortNames(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), lessIgnoringCase);
}

std::vector<std::string> listSerialDevices(const fs::path& devDir, const fs::path& sysClassTty,
                                           std::string_view extraPorts) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(devDir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (hasSerialPrefix(name) && !isEmptyUartSlot(name, sysClassTty))
            names.push_back((devDir / name).string());
    }
    while (!extraPorts.empty()) {
        const std::size_t colon = extraPorts.find(':');
        const std::string_view port = extraPorts.substr(0, colon);
        if (!port.empty())
            names.emplace_back(port);
        extraPorts =
            colon == std::string_view::npos ? std::string_view{} : extraPorts.substr(colon + 1);
    }
    sortPortNames(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

} // namespace torvalink::receiver
