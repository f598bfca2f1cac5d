// Serial ports through the Windows communication functions: \\.\COMn opened
// unshared, 512-byte driver queues, 8-N-1 at the chosen rate, everything else
// as the driver has it; the port list comes from HARDWARE\DEVICEMAP\SERIALCOMM.

#ifdef _WIN32

#include "common/system_error_text.h"
#include "receiver/serial_backend.h"
#include "receiver/serial_port_list.h"

#include <atomic>
#include <windows.h>

namespace torvalink::receiver {

namespace {

std::wstring widen(const std::string& text) {
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                        length);
    return wide;
}

std::string narrow(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                        nullptr, nullptr);
    return text;
}

class Win32SerialBackend final : public SerialBackend {
public:
    ~Win32SerialBackend() override { purgeAndClose(); }

    std::string_view portPrefix() const override { return "COM"; }

    Status open(const std::string& port, std::uint32_t bitRate) override {
        purgeAndClose();
        const std::wstring device = L"\\\\.\\" + widen(port);
        HANDLE handle = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return failure(port, "cannot open", nullptr);
        SetupComm(handle, 512, 512);
        DCB dcb{};
        dcb.DCBlength = sizeof(dcb);
        if (!GetCommState(handle, &dcb))
            return failure(port, "cannot read the line settings", handle);
        dcb.BaudRate = bitRate;
        dcb.ByteSize = 8;
        dcb.Parity = NOPARITY;
        dcb.StopBits = ONESTOPBIT;
        if (!SetCommState(handle, &dcb))
            return failure(port, "cannot set the line settings", handle);
        m_handle = handle;
        m_lost.store(false);
        return {};
    }

    bool isOpen() const override { return m_handle != INVALID_HANDLE_VALUE; }

    std::size_t queuedInput() override {
        if (!isOpen())
            return 0;
        DWORD errors = 0;
        COMSTAT status{};
        // On an open handle this fails only when the device has gone away.
        if (!ClearCommError(m_handle, &errors, &status)) {
            m_lost.store(true);
            return 0;
        }
        return status.cbInQue;
    }

    std::size_t read(std::span<std::uint8_t> into) override {
        DWORD got = 0;
        if (!isOpen() || into.empty())
            return 0;
        if (!ReadFile(m_handle, into.data(), static_cast<DWORD>(into.size()), &got, nullptr)) {
            noteError(GetLastError());
            return 0;
        }
        return got;
    }

    bool waitUntilSent() override {
        if (!isOpen() || m_lost.load())
            return false;
        if (FlushFileBuffers(m_handle))
            return true;
        noteError(GetLastError());
        return false;
    }

    bool write(std::span<const std::uint8_t> bytes) override {
        DWORD put = 0;
        if (!isOpen())
            return false;
        if (bytes.empty())
            return true;
        if (!WriteFile(m_handle, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr)) {
            noteError(GetLastError());
            return false;
        }
        return put == bytes.size();
    }

    bool deviceLost() const override { return m_lost.load(); }

    void purgeAndClose() override {
        if (!isOpen())
            return;
        PurgeComm(m_handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR);
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

    std::vector<std::string> availablePorts() override {
        std::vector<std::string> names;
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ,
                          &key) != ERROR_SUCCESS)
            return names;
        for (DWORD index = 0;; ++index) {
            wchar_t valueName[256];
            DWORD valueNameLength = 256;
            wchar_t data[256];
            DWORD dataBytes = sizeof(data);
            DWORD type = 0;
            if (RegEnumValueW(key, index, valueName, &valueNameLength, nullptr, &type,
                              reinterpret_cast<LPBYTE>(data), &dataBytes) != ERROR_SUCCESS)
                break;
            if (type != REG_SZ)
                continue;
            std::wstring name(data, dataBytes / sizeof(wchar_t));
            while (!name.empty() && name.back() == L'\0')
                name.pop_back();
            names.push_back(narrow(name));
        }
        RegCloseKey(key);
        sortPortNames(names);
        return names;
    }

private:
    // Errors a serial handle gives once its adapter has been pulled out.
    void noteError(DWORD code) {
        if (code == ERROR_ACCESS_DENIED || code == ERROR_BAD_COMMAND ||
            code == ERROR_DEVICE_REMOVED || code == ERROR_GEN_FAILURE ||
            code == ERROR_INVALID_HANDLE)
            m_lost.store(true);
    }

    static Error failure(const std::string& port, const char* what, HANDLE handle) {
        const int code = lastSystemError();
        if (handle != nullptr)
            CloseHandle(handle);
        return makeError(port + ": " + what + ": " + systemErrorText(code));
    }

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    std::atomic<bool> m_lost{false};
};

} // namespace

std::unique_ptr<SerialBackend> makePlatformSerialBackend() {
    return std::make_unique<Win32SerialBackend>();
}

} // namespace torvalink::receiver

#endif
