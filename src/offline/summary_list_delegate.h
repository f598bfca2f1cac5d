#pragma once

// Rows of the summary lists: drawn as the transmitter lists are, plus the
// "Nie zmieniaj" cell, red, with its check box while a transfer is offered.

#include "receiver/transmitter_list_delegate.h"

namespace torvalink::offline {

class SummaryListDelegate : public receiver::TransmitterListDelegate {
    Q_OBJECT

public:
    using TransmitterListDelegate::TransmitterListDelegate;

    void setTransferMode(bool transfer) { m_transfer = transfer; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The leave check box sits a little further in than the blocked one.
    static constexpr int kLeaveExtraIndent = 5;

private:
    bool m_transfer = false;
};

} // namespace torvalink::offline
