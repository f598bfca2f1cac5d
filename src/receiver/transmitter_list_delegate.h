#pragma once

// Draws the rows of a transmitter table list: the current row highlighted,
// texts cut with an ellipsis, the blocked check box, the remote mark and the
// delete mark. Works with any model that answers ColumnKindRole.

#include <QStyledItemDelegate>

namespace torvalink::receiver {

class TransmitterListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kRowHeight = 21;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the check box of a blocked cell sits, for hit tests.
    static QRect checkBoxRect(const QRect& cell, const QWidget* widget);
};

} // namespace torvalink::receiver
