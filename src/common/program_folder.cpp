#include "common/program_folder.h"

#include "common/system_error_text.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace torvalink {

Result<std::filesystem::path> programFolder() {
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return makeError("cannot find the program's folder: " +
                             systemErrorText(lastSystemError()));
        if (length < buffer.size()) {
            buffer.resize(length);
            return std::filesystem::path(buffer).parent_path();
        }
        buffer.resize(buffer.size() * 2);
    }
#else
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return makeError("cannot find the program's folder: /proc/self/exe: " + ec.message());
    return exe.parent_path();
#endif
}

} // namespace torvalink
