// torvalink-cli programmer: the USB programmer for support staff, on the
// programming view's own operation (status read, same-transmitter check,
// record, write, echo, database entry) and the reading view's identification.
// --simulate-programmer puts the program's programmer simulator in place of
// the device, with a transmitter placed in it and a script of button presses.

#include "cli.h"
#include "database/receiver_database.h"
#include "programmer/cipher_buffers.h"
#include "programmer/hidapi_transport.h"
#include "programmer/programmer_link.h"
#include "programmer/programming_operation.h"
#include "programmer/record_building.h"
#include "programmer/serial_generator.h"
#include "programmer/simulated_programmer.h"
#include "programmer_cli_support.h"
#include "receiver_cli_support.h"
#include "ui/entry_date.h"
#include "ui/wait.h"

#include <QDateTime>
#include <QEventLoop>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

namespace torvalink::cli {

namespace {

namespace fs = std::filesystem;
using namespace programmer;

int runProgrammer(const Args& args, Streams io);

} // namespace

extern const CommandGroup kProgrammerGroup;
const CommandGroup kProgrammerGroup{
    "programmer",
    "  programmer status [--settings FILE] [SIMULATION]\n"
    "  programmer read [--settings FILE] [--db FILE] [--layout two|four] [SIMULATION]\n"
    "  programmer program --kind 0|1|2 [--receiver NUMBER] [--position P] [--layout two|four]\n"
    "                     [--entries CB1,...,CB8] [--settings FILE] [--db FILE] [SIMULATION]\n"
    "  programmer listen [--settings FILE] [--db FILE] [--count N] [SIMULATION]\n"
    "    listen prints each identified press until interrupted, after N presses, or\n"
    "    with the simulator when its presses are done\n"
    "    SIMULATION: --simulate-programmer [--transmitter HEX54]\n"
    "                [--placement ready|not-ready|absent] [--press BUTTONS[xN]]...\n"
    "    the simulated transmitter starts as HEX54 (a factory transmitter by default);\n"
    "    --press presses buttons A..D (AB: together; xN: N times on two buttons)\n",
    &runProgrammer};

namespace {

// A transmitter of the simulator that no real one is likely to share.
constexpr std::uint32_t kSimulatedTransmitterSerial = 0x0A1B2C3;
// How long a press may take to come back from the simulator.
constexpr int kPressWaitMs = 2000;

struct Press {
    std::uint8_t buttons = 0;
    int times = 1;
};

struct ProgrammerCommandLine {
    std::string command;
    std::optional<fs::path> settings;
    std::optional<fs::path> database;
    ButtonLayout layout = ButtonLayout::FourButton;
    std::optional<int> kind;
    std::optional<std::string> receiver;
    std::optional<int> position;
    std::optional<EntrySelectors> entries;
    std::optional<std::uint64_t> count;
    bool simulate = false;
    std::optional<std::string> transmitter;
    SimulatedProgrammer::Placement placement = SimulatedProgrammer::Placement::Ready;
    std::vector<Press> presses;
};

Result<Press> parsePress(const std::string& text) {
    Press press;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'x'; ++i) {
        const std::uint8_t value = buttonValueForLetter(text[i]);
        if (value == 0)
            return makeError("--press takes the buttons A..D, then xN for N presses");
        press.buttons |= value;
    }
    if (press.buttons == 0)
        return makeError("--press needs a button");
    if (i < text.size()) {
        const auto times = parseDecimal(std::string_view(text).substr(i + 1), 4, "the presses");
        if (!times || *times == 0)
            return makeError("--press takes xN with N from 1 to 4");
        press.times = static_cast<int>(*times);
    }
    return press;
}

// Options each command takes; the rest is refused.
bool allowed(const std::string& command, const std::string& option) {
    const bool simulation = option == "--simulate-programmer" || option == "--transmitter" ||
                            option == "--placement" || option == "--press";
    if (simulation || option == "--settings")
        return true;
    if (command == "status")
        return false;
    if (option == "--db")
        return true;
    if (command == "read")
        return option == "--layout";
    if (command == "listen")
        return option == "--count";
    return option == "--kind" || option == "--receiver" || option == "--position" ||
           option == "--layout" || option == "--entries";
}

std::optional<ProgrammerCommandLine> parseProgrammerArgs(const Args& args, std::string& problem) {
    if (args.empty() ||
        (args[0] != "status" && args[0] != "read" && args[0] != "program" && args[0] != "listen")) {
        problem = args.empty() ? "programmer: a command is needed"
                               : "programmer: unknown command '" + args[0] + "'";
        return std::nullopt;
    }
    ProgrammerCommandLine line;
    line.command = args[0];
    const std::string where = "programmer " + line.command + ": ";
    const auto fail = [&](const std::string& text) {
        problem = where + text;
        return std::nullopt;
    };
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (!allowed(line.command, option))
            return fail("unexpected '" + option + "'");
        if (option == "--simulate-programmer") {
            line.simulate = true;
            continue;
        }
        if (i + 1 >= args.size())
            return fail("'" + option + "' needs a value");
        const std::string& value = args[++i];
        if (option == "--settings") {
            line.settings = fs::path(value);
        } else if (option == "--db") {
            line.database = fs::path(value);
        } else if (option == "--layout") {
            if (value != "two" && value != "four")
                return fail("--layout is two or four");
            line.layout = value == "two" ? ButtonLayout::TwoButton : ButtonLayout::FourButton;
        } else if (option == "--kind") {
            const auto k = parseDecimal(value, kKindIndexWithPosition, "--kind");
            if (!k)
                return fail(k.error());
            line.kind = static_cast<int>(*k);
        } else if (option == "--receiver") {
            if (value.size() != 8 || receiverNumberValue(value) < 0)
                return fail("--receiver is a receiver number of eight digits");
            line.receiver = value;
        } else if (option == "--position") {
            const auto p = parseDecimal(value, kMaxPosition, "--position");
            if (!p || *p == 0)
                return fail("--position must be a number from 1 to " +
                            std::to_string(kMaxPosition));
            line.position = static_cast<int>(*p);
        } else if (option == "--entries") {
            const auto e = parseEntries(value);
            if (!e)
                return fail(e.error());
            line.entries = *e;
        } else if (option == "--count") {
            const auto n = parseDecimal(value, 1'000'000, "--count");
            if (!n || *n == 0)
                return fail("--count must be a number from 1 to 1000000");
            line.count = *n;
        } else if (option == "--transmitter") {
            line.transmitter = value;
        } else if (option == "--placement") {
            using Placement = SimulatedProgrammer::Placement;
            if (value != "ready" && value != "not-ready" && value != "absent")
                return fail("--placement is ready, not-ready or absent");
            line.placement = value == "ready"       ? Placement::Ready
                             : value == "not-ready" ? Placement::NotReady
                                                    : Placement::Absent;
        } else if (option == "--press") {
            const auto press = parsePress(value);
            if (!press)
                return fail(press.error());
            line.presses.push_back(*press);
        }
    }
    const bool simulationOptions = line.transmitter || !line.presses.empty() ||
                                   line.placement != SimulatedProgrammer::Placement::Ready;
    if (simulationOptions && !line.simulate)
        return fail("--transmitter, --placement and --press go with --simulate-programmer");
    if (!line.presses.empty() && line.command != "listen")
        return fail("--press is for listen");
    if (line.command == "program") {
        if (!line.kind)
            return fail("--kind is needed");
        if (*line.kind != kKindIndexLocal && !line.receiver)
            return fail("a remote transmitter needs --receiver");
        if (*line.kind == kKindIndexLocal && line.receiver)
            return fail("a local transmitter belongs to no receiver");
        if (*line.kind == kKindIndexWithPosition && !line.position)
            return fail("a transmitter with position number needs --position");
    }
    return line;
}

// The programmer the command talks to: the device, or the simulator.
struct Programmer {
    std::shared_ptr<HidTransport> transport;
    std::shared_ptr<SimulatedProgrammer> simulator;
};

Result<Programmer> choosePlace(const ProgrammerCommandLine& line,
                               const InstallationSettings* settings) {
    if (!line.simulate)
        return Programmer{std::make_shared<HidapiTransport>(), nullptr};
    // Without installation settings the transmitter has a zero key, as in the program.
    ProgrammingRecord record = factoryTransmitterRecord(settings ? settings->makerKey : Key64{},
                                                        kSimulatedTransmitterSerial);
    if (line.transmitter) {
        const auto bytes =
            parseHexBytes(*line.transmitter, kProgrammingRecordSize, "--transmitter");
        if (!bytes)
            return Error{bytes.error()};
        const auto parsed = ProgrammingRecord::fromBytes(*bytes);
        if (!parsed)
            return Error{parsed.error()};
        record = *parsed;
    }
    auto simulator = std::make_shared<SimulatedProgrammer>(record);
    // As strict as the real device.
    simulator->setStrict(true);
    simulator->setPlacement(line.placement);
    simulator->setButtonLayout(line.layout);
    return Programmer{simulator, simulator};
}

const char* statusText(ProgrammingStatus status) {
    switch (status) {
    case ProgrammingStatus::Done:
        return "ready";
    case ProgrammingStatus::NotReady:
        return "no transmitter ready in the programmer";
    case ProgrammingStatus::NoAnswer:
        return "the programmer did not answer";
    case ProgrammingStatus::RecordRefused:
    case ProgrammingStatus::UnknownReceiver:
    case ProgrammingStatus::NotRecorded:
        break;
    }
    return "failed";
}

const char* kindIndexName(int index) {
    switch (index) {
    case kKindIndexLocal:
        return "local";
    case kKindIndexFirstFree:
        return "remote, first free position";
    case kKindIndexWithPosition:
        return "remote with position number";
    default:
        return "none";
    }
}

std::string joinedEntries(const EntrySelectors& selectors) {
    std::string text;
    for (const int s : selectors)
        text += (text.empty() ? "" : ",") + std::to_string(s);
    return text;
}

std::string receiverNumberText(std::int64_t number) {
    char text[24];
    std::snprintf(text, sizeof text, "%08lld", static_cast<long long>(number));
    return text;
}

// What the programming view's form shows after the read-back.
void printFill(const ReadBackFill& fill, const std::vector<const Todbiornik*>& receivers,
               std::ostream& out) {
    out << "\nthe programming view fills:\n";
    if (fill.kindIndex)
        out << "kind: " << kindIndexName(*fill.kindIndex) << '\n';
    if (fill.receiverIndex && *fill.receiverIndex < receivers.size()) {
        const Todbiornik* r = receivers[*fill.receiverIndex];
        out << "receiver: " << r->numer << " : " << r->opis << '\n';
    }
    if (fill.position)
        out << "position: " << *fill.position << '\n';
    if (fill.selectors)
        out << "entries: " << joinedEntries(*fill.selectors) << '\n';
    if (fill.identity)
        out << "programming it again keeps its serial and counter\n";
}

// The command's session with the programmer.
class Session {
public:
    Session(const ProgrammerCommandLine& line, Streams io) : m_line(line), m_io(io) {}

    int run() {
        if (needsSettings()) {
            auto settings = loadSettingsFor(m_line.settings);
            if (!settings) {
                m_io.err << "torvalink-cli: " << settings.error() << '\n';
                return kExitFailure;
            }
            m_settings = std::move(*settings);
            m_cipher.emplace(cipherKeysFrom(*m_settings));
            m_db.emplace(*m_settings);
            if (m_line.database) {
                // Loaded, not locked: a programming takes seconds and the
                // program may be saving meanwhile; the entry is saved as the
                // program saves it, again on what the file holds then.
                m_db->setDBfile(*m_line.database);
                if (const Status status = m_db->wczytaj_dane(*m_line.database); !status) {
                    m_io.err << "torvalink-cli: " << status.error() << '\n';
                    return kExitFailure;
                }
            }
        } else if (m_line.simulate) {
            // The simulated transmitter's key needs them; without them it has a zero key.
            if (auto settings = loadSettingsFor(m_line.settings))
                m_settings = std::move(*settings);
        }
        if (const int refused = refuseBeforeWriting(); refused != kExitOk)
            return refused;

        const auto app = ensureCoreApplication();
        auto place = choosePlace(m_line, m_settings ? &*m_settings : nullptr);
        if (!place) {
            m_io.err << "torvalink-cli: " << place.error() << '\n';
            return kExitUsage;
        }
        m_programmer = std::move(*place);
        ProgrammerLink link(m_programmer.transport, ProgrammerLink::Owner::MainWindow);
        link.start();
        if (!link.present()) {
            m_io.err << "torvalink-cli: no programmer found";
            if (!link.lastOpenError().empty())
                m_io.err << " (" << link.lastOpenError() << ")";
            m_io.err << '\n';
            return kExitFailure;
        }
        ProgrammingOperation::Services services;
        services.link = &link;
        services.cipher = m_cipher ? &*m_cipher : nullptr;
        services.timeSerial = [] {
            return SerialGenerator::serialAt(localCivilTime(), SerialGenerator::kDivisor);
        };
        services.dateText = [] {
            return ui::entryDateText(QDateTime::currentDateTime()).toStdString();
        };
        if (m_line.database)
            services.record = [this](ProgrammedTransmitter programmed) {
                return m_recorder.record(*m_db, std::move(programmed));
            };
        ProgrammingOperation operation(std::move(services));
        const int code = dispatch(link, operation);
        link.release();
        return code;
    }

private:
    bool needsSettings() const { return m_line.command != "status"; }

    // What can be refused is refused before anything reaches the transmitter.
    int refuseBeforeWriting() {
        if (m_line.command != "program" || !m_line.receiver || !m_line.database)
            return kExitOk;
        for (const Todbiornik& r : m_db->baza())
            if (r.jest && r.numer == *m_line.receiver)
                return kExitOk;
        m_io.err << "torvalink-cli: receiver " << *m_line.receiver << " is not in "
                 << m_line.database->string() << "; nothing was written\n";
        return kExitFailure;
    }

    int dispatch(ProgrammerLink& link, ProgrammingOperation& operation) {
        if (m_line.command == "status") {
            const ProgrammingStatus status = operation.readStatus();
            (status == ProgrammingStatus::Done ? m_io.out : m_io.err)
                << (status == ProgrammingStatus::Done ? "" : "torvalink-cli: ")
                << statusText(status) << '\n';
            return status == ProgrammingStatus::Done ? kExitOk : kExitFailure;
        }
        if (m_line.command == "read")
            return read(operation);
        if (m_line.command == "program")
            return program(operation);
        return listen(link);
    }

    std::vector<const Todbiornik*> presentReceivers() const {
        std::vector<const Todbiornik*> present;
        if (m_line.database)
            for (const Todbiornik& r : m_db->baza())
                if (r.jest)
                    present.push_back(&r);
        return present;
    }

    int read(ProgrammingOperation& operation) {
        operation.enterProgrammingMode();
        const std::vector<const Todbiornik*> receivers = presentReceivers();
        std::vector<std::int32_t> numbers;
        for (const Todbiornik* r : receivers)
            numbers.push_back(receiverNumberValue(r->numer));
        const ReadResult result = operation.readBack(m_line.layout, numbers);
        if (result.status != ProgrammingStatus::Done &&
            result.status != ProgrammingStatus::UnknownReceiver) {
            m_io.err << "torvalink-cli: " << statusText(result.status) << '\n';
            return kExitFailure;
        }
        const auto record = ProgrammingRecord::fromBytes(result.record);
        printRecord(*record, result.record, cipherKeysFrom(*m_settings), m_io.out);
        printFill(result.fill, receivers, m_io.out);
        if (result.status == ProgrammingStatus::UnknownReceiver) {
            m_io.err << "torvalink-cli: receiver " << receiverNumberText(result.fill.receiverNumber)
                     << " stored in the transmitter is not "
                     << (m_line.database ? "in the database" : "known without --db") << '\n';
            return kExitFailure;
        }
        return kExitOk;
    }

    int program(ProgrammingOperation& operation) {
        ProgrammingForm form;
        form.kindIndex = *m_line.kind;
        form.receiverNumber = m_line.receiver.value_or(std::string());
        form.position = m_line.position.value_or(1);
        form.selectors = m_line.entries.value_or(defaultSelectors(m_line.layout));
        operation.enterProgrammingMode();
        const ProgramResult result = operation.program(form, m_line.layout);
        if (!result.record) {
            m_io.err << "torvalink-cli: "
                     << (result.status == ProgrammingStatus::RecordRefused
                             ? result.refusal
                             : std::string(statusText(result.status)) + "; nothing was programmed")
                     << '\n';
            return kExitFailure;
        }
        const ProgrammingRecordBytes bytes = result.record->toBytes();
        m_io.out << "programmed; the echo matches what was written\n";
        printRecord(*result.record, bytes, cipherKeysFrom(*m_settings), m_io.out);
        if (!result.entry)
            return kExitOk;
        if (!m_line.database) {
            m_io.out << "not recorded: no --db\n";
            return kExitOk;
        }
        if (result.status == ProgrammingStatus::NotRecorded) {
            m_io.err << "torvalink-cli: the transmitter is programmed but NOT recorded in "
                     << m_line.database->string() << ": " << describe(result.recorded) << '\n';
            return kExitFailure;
        }
        m_io.out << "recorded for receiver " << result.entry->numer << " in "
                 << m_line.database->string() << '\n';
        return kExitOk;
    }

    int listen(ProgrammerLink& link) {
        std::uint64_t identified = 0;
        ReceivedCodeBytes previous{};
        CipherBuffers* buffers = m_cipher ? &*m_cipher : nullptr;
        CodeCandidates candidates;
        if (m_line.database)
            candidates.addDatabase(*m_db);
        QEventLoop loop;
        QObject::connect(&link, &ProgrammerLink::codeReceived, &loop,
                         [&](const ReceivedCodeBytes& code) {
                             const bool repeat = isRepeatOf(code, previous);
                             previous = code;
                             if (repeat)
                                 return;
                             ++identified;
                             m_io.out << "code\t";
                             for (const std::uint8_t b : code) {
                                 char pair[3];
                                 std::snprintf(pair, sizeof pair, "%02X", b);
                                 m_io.out << pair;
                             }
                             m_io.out << '\n';
                             candidates.identifyAndPrint(*buffers, code, m_io.out);
                             m_io.out << std::endl;
                             if (m_line.count && identified >= *m_line.count)
                                 loop.quit();
                         });
        QObject::connect(&link, &ProgrammerLink::presenceChanged, &loop, [&](bool present) {
            if (!present) {
                m_io.err << "torvalink-cli: the programmer is gone\n";
                loop.exit(kExitFailure);
            }
        });
        link.WyslijTrybProgramatora(kModeListening);
        if (m_programmer.simulator) {
            // The script: each press comes back before the next one is made.
            for (const Press& press : m_line.presses) {
                if (m_line.count && identified >= *m_line.count)
                    break;
                const std::uint64_t before = identified;
                const ReceivedCodeBytes previousBefore = previous;
                if (!m_programmer.simulator->press(press.buttons, press.times))
                    break;
                ui::processEventsUntil(
                    [&] { return identified > before || previous != previousBefore; },
                    ui::scaledInterval(kPressWaitMs));
            }
            return kExitOk;
        }
        return loop.exec();
    }

    const ProgrammerCommandLine& m_line;
    Streams m_io;
    std::optional<InstallationSettings> m_settings;
    std::optional<CipherBuffers> m_cipher;
    std::optional<ReceiverDatabase> m_db;
    TransmitterRecorder m_recorder;
    Programmer m_programmer;
};

int runProgrammer(const Args& args, Streams io) {
    std::string problem;
    const auto line = parseProgrammerArgs(args, problem);
    if (!line)
        return usageError(kProgrammerGroup, io, problem);
    return Session(*line, io).run();
}

} // namespace

} // namespace torvalink::cli
