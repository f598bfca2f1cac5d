#pragma once

// Fixtures of the database tests: installation settings with values of their
// own (never the shipped ones) and a typical transmitter entry.

#include "common/installation_settings.h"
#include "database/receiver_records.h"

#include <string>

namespace torvalink::test {

inline const char* const kTestInstallationXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<installation>
  <scrambler key="QWERTYUIOPASDFGHJKLZXCVBNM"/>
  <new-database password="start12" pin="654321" ask="T"/>
  <keys maker="0102030405060708" receiver-masks="1112131415161718" own-format="2122232425262728"
        configuration-1="3132333435363738" configuration-2="4142434445464748"/>
  <own-format tag-a="3" tag-b="C"/>
</installation>
)";

inline InstallationSettings testInstallationSettings() {
    return parseInstallationSettings(kTestInstallationXml, "test settings").value();
}

inline TransmitterEntry sampleEntry(const std::string& serial, const std::string& note = {}) {
    TransmitterEntry e;
    e.kr = "2";
    e.cb = {"4", "3", "2", "1", "2", "4", "6", "8"};
    e.nrp = "17";
    e.kb = "0";
    e.data = "14.03.2015 09:05:12";
    e.serial = serial;
    e.note = note;
    return e;
}

} // namespace torvalink::test
