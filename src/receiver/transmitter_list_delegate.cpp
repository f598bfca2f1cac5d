#include "receiver/transmitter_list_delegate.h"

#include "receiver/link_icons.h"
#include "receiver/receiver_protocol.h"
#include "receiver/stored_text_edit.h"
#include "receiver/transmitter_list_model.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace torvalink::receiver {

namespace {

constexpr int kTextIndent = 5;
constexpr int kMarkIndent = 17;
constexpr int kCheckIndent = 30;
constexpr int kMarkSize = 16;

QStyle* styleOf(const QWidget* widget) {
    return widget ? widget->style() : QApplication::style();
}

} // namespace

TransmitterListDelegate::TransmitterListDelegate(QObject* parent, const char* editorName)
    : QStyledItemDelegate(parent), m_editorName(editorName) {}

QWidget* TransmitterListDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                               const QModelIndex& index) const {
    if (static_cast<ColumnKind>(index.data(TransmitterListModel::ColumnKindRole).toInt()) !=
        ColumnKind::Name)
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setObjectName(QLatin1String(m_editorName));
    showAsStored(editor, kNameLength);
    return editor;
}

void TransmitterListDelegate::updateEditorGeometry(QWidget* editor,
                                                   const QStyleOptionViewItem& option,
                                                   const QModelIndex&) const {
    editor->setGeometry(option.rect); // the whole cell, frame included
}

bool TransmitterListDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // At once, not queued: the name is in the table when the key has gone.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            emit commitData(editor);
            emit closeEditor(editor, NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

QRect TransmitterListDelegate::checkBoxRect(const QRect& cell, const QWidget* widget) {
    QStyleOptionButton probe;
    const QStyle* style = styleOf(widget);
    const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, &probe, widget);
    const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, &probe, widget);
    return QRect(cell.left() + kCheckIndent, cell.top() + (cell.height() - h) / 2, w, h);
}

void TransmitterListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    const QWidget* widget = option.widget;
    const auto* view = qobject_cast<const QAbstractItemView*>(widget);
    const bool current =
        view && view->currentIndex().isValid() && view->currentIndex().row() == index.row();
    const QPalette& palette = option.palette;
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    QColor fill = palette.color(QPalette::Base);
    QColor ink = palette.color(QPalette::Text);
    if (current) {
        fill = dark ? palette.color(QPalette::Highlight) : QColor(166, 202, 240);
        ink = dark ? palette.color(QPalette::HighlightedText) : QColor(Qt::black);
    }
    painter->save();
    painter->fillRect(option.rect, fill);
    const QRect cell = option.rect;
    const auto kind =
        static_cast<ColumnKind>(index.data(TransmitterListModel::ColumnKindRole).toInt());
    const QRect mark(cell.left() + kMarkIndent, cell.top() + (cell.height() - kMarkSize) / 2,
                     kMarkSize, kMarkSize);
    switch (kind) {
    case ColumnKind::Blocked: {
        QStyleOptionButton box;
        box.rect = checkBoxRect(cell, widget);
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        box.palette = palette;
        styleOf(widget)->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        break;
    }
    case ColumnKind::Remote:
        if (index.data().toString().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            paintRemoteMark(*painter, mark, palette);
        break;
    case ColumnKind::Delete:
        paintDeleteMark(*painter, mark, palette);
        break;
    default: {
        const QRect text = cell.adjusted(kTextIndent, 0, -2, 0);
        painter->setPen(ink);
        painter->setFont(option.font);
        const QString elided =
            option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width());
        painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, elided);
        break;
    }
    }
    // Grid lines are drawn by the view.
    painter->restore();
}

QSize TransmitterListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(kRowHeight);
    return size;
}

} // namespace torvalink::receiver
