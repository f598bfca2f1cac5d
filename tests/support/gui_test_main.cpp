// GoogleTest main for window tests: every test runs inside one QApplication
// on the offscreen platform (unless a platform was chosen explicitly), with
// every item model of the program under the model tester.

#include "support/item_model_checks.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("TorvaLink"));
    torvalink::test::checkItemModels(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
