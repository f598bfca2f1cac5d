/*
 * Paints the cells of the summary lists. Every column but Leave goes to the transmitter list
 * delegate. The Leave cell, recognised by the model's kLeaveKind column kind, is always filled
 * red, and only in transfer mode it also carries a style-drawn check box showing the cell's check
 * state.
 */
#include "offline/summary_list_delegate.h"

#include "offline/summary_list_model.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace torvalink::offline {

void SummaryListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.data(receiver::TransmitterListModel::ColumnKindRole).toInt() !=
        SummaryListModel::kLeaveKind) {
        TransmitterListDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    painter->fillRect(option.rect, QColor(255, 128, 128));
    if (m_transfer) {
        QStyleOptionButton box;
        // The box sits kLeaveExtraIndent pixels further right than checkBoxRect would place it in
        // the bare cell.
        box.rect = checkBoxRect(option.rect.adjusted(kLeaveExtraIndent, 0, 0, 0), option.widget);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        box.palette = option.palette;
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    }
    painter->restore();
}

} // namespace torvalink::offline
