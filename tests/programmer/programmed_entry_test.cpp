#include "programmer/programmed_entry.h"

#include <gtest/gtest.h>

namespace torvalink::programmer {
namespace {

TEST(ProgrammedEntry, WhatTheDatabaseGetsForEachKind) {
    ProgrammingRecord record;
    record.serialByte2 = 0x80; // the first-free marker is no part of the serial
    record.serialByte3 = 0x0C;
    record.serialByte4 = 0xDE;
    record.serialByte5 = 0xF1;
    const std::string serial = std::to_string(0x0CDEF1);
    struct Case {
        int kindIndex;
        int position;
        bool recorded;
        const char* kr;
        const char* nrp;
    };
    for (const Case c :
         {Case{kKindIndexLocal, 5, false, "", ""}, Case{kKindIndexFirstFree, 7, true, "1", "7"},
          Case{kKindIndexWithPosition, 999, true, "2", "999"}}) {
        SCOPED_TRACE(c.kindIndex);
        ProgrammingForm form;
        form.kindIndex = c.kindIndex;
        form.receiverNumber = "12345678";
        form.position = c.position;
        form.selectors = {4, 3, 0, 1, 99, 0, 0, 8};
        const auto entry = programmedEntry(form, record, "15.12.2026 13:44:32");
        ASSERT_EQ(entry.has_value(), c.recorded);
        if (!entry)
            continue;
        EXPECT_EQ(entry->numer, "12345678");
        EXPECT_EQ(entry->entry.kr, c.kr);
        EXPECT_EQ(entry->entry.nrp, c.nrp);
        EXPECT_EQ(entry->entry.kb, "0");
        EXPECT_EQ(entry->entry.data, "15.12.2026 13:44:32");
        EXPECT_EQ(entry->entry.serial, serial);
        EXPECT_EQ(entry->entry.note, "");
        const std::array<std::string, 8> cb{"4", "3", "0", "1", "99", "0", "0", "8"};
        EXPECT_EQ(entry->entry.cb, cb);
    }
}

} // namespace
} // namespace torvalink::programmer
