#pragma once

// Draws the rows of a transmitter table list: the current row highlighted,
// texts cut with an ellipsis, the blocked check box, the remote mark and the
// delete mark. Works with any model that answers ColumnKindRole. A name cell
// the model lets edit gets a field that shows the name as the receiver will
// store it; Enter and Esc both end the edit and keep the text.

#include <QStyledItemDelegate>

namespace torvalink::receiver {

class TransmitterListDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `editorName`: the object name of the name field.
    explicit TransmitterListDelegate(QObject* parent = nullptr, const char* editorName = nullptr);

    static constexpr int kRowHeight = 21;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Where the check box of a blocked cell sits, for hit tests.
    static QRect checkBoxRect(const QRect& cell, const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const char* m_editorName;
};

} // namespace torvalink::receiver
