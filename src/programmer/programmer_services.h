#pragma once

// What the views and dialogs use of the program: handed in by the window
// set-up, so that none of them needs the main window. The main window owns
// everything named here and outlives the views.

#include "ui/language.h"

#include <QString>
#include <memory>

namespace torvalink {
class ReceiverDatabase;
struct InstallationSettings;
} // namespace torvalink
namespace torvalink::ui {
class LanguageService;
}

namespace torvalink::programmer {

class CipherBuffers;
class HidTransport;
class ProgrammerLink;
class SerialGenerator;

struct ProgrammerServices {
    ReceiverDatabase* database = nullptr; // null without installation settings
    ProgrammerLink* link = nullptr;       // the main window's link to the USB programmer
    CipherBuffers* cipher = nullptr;      // null without installation settings
    SerialGenerator* serials = nullptr;   // time-based serials of new transmitters
    ui::LanguageService* language = nullptr;
    // Null when installation.xml was not read.
    const InstallationSettings* installation = nullptr;
    // For dialogs that open the programmer with a link of their own.
    std::shared_ptr<HidTransport> transport;
    QString programFolder; // lng.xml, installation.xml and the helper programs live here
};

} // namespace torvalink::programmer
