#pragma once

// The four result panels of the reading view, built once by buildReadingPanel;
// every control carries its design name as objectName and its design caption.

class QGroupBox;
class QWidget;

namespace torvalink::programmer {

struct ReadingPanel {
    QWidget* view = nullptr;
    QGroupBox* PilotLokalnyPanel = nullptr;
    QGroupBox* PilotZarzadzajacyPanel = nullptr;
    QGroupBox* PilotAutomatycznyPanel = nullptr;
    QGroupBox* PilotVelmoraPanel = nullptr;
};

// The line under the remote panel naming the other receivers a code fits.
inline constexpr const char* kOtherReceiversLabel = "Label8PilotAutomatycznyWartosc";

ReadingPanel buildReadingPanel(QWidget* parent);

} // namespace torvalink::programmer
