#pragma once

// What the receiver commands share: a Qt event loop for the connection, and
// opening a port and waiting for the receiver's whole table.

#include "cli.h"

#include <QCoreApplication>
#include <memory>
#include <string>

namespace torvalink::receiver {
class ReceiverConnection;
class TableDownload;
} // namespace torvalink::receiver

namespace torvalink::cli {

// The connection runs on Qt's event loop; a plain command line has none yet.
std::unique_ptr<QCoreApplication> ensureCoreApplication();

// Opens the port and waits for the download; on failure prints why and
// returns false. The port stays open on success.
bool openAndDownload(const std::string& port, Streams io, receiver::ReceiverConnection& connection,
                     receiver::TableDownload& table);

// Says that the receiver sent fewer transmitters than it announced.
void reportIncomplete(const std::string& port, const receiver::TableDownload& table, Streams io);

} // namespace torvalink::cli
