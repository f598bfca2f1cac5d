#pragma once

// Puts every item model of the program under QAbstractItemModelTester while the
// window tests run, so each insert, removal, reset and data change the tests
// cause is checked against the model contract (a broken one aborts the test).

class QCoreApplication;

namespace torvalink::test {

// Watches for objects getting a parent; the program's own models found that
// way are checked from the next pass of the event loop on.
void checkItemModels(QCoreApplication& application);

} // namespace torvalink::test
