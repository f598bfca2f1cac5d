#pragma once

// Installation settings for tests: values of their own, never the shipped ones.

#include "common/installation_settings.h"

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

} // namespace torvalink::test
