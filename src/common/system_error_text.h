#pragma once

// Text of an operating-system error code (errno on POSIX, GetLastError on
// Windows), for the messages of the device layer.

#include <string>

namespace torvalink {

std::string systemErrorText(int code);

// The calling thread's last operating-system error code.
int lastSystemError();

} // namespace torvalink
