#include "support/item_model_checks.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QChildEvent>
#include <QCoreApplication>
#include <QPointer>

namespace torvalink::test {
namespace {

bool isProgramModel(const QAbstractItemModel& model) {
    return QByteArray(model.metaObject()->className()).startsWith("torvalink::");
}

class ModelCheckAttacher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        (void)watched;
        if (event->type() != QEvent::ChildAdded)
            return false;
        // The child is still being constructed: look at it once it is whole.
        QPointer<QObject> child = static_cast<QChildEvent*>(event)->child();
        QMetaObject::invokeMethod(
            this,
            [child] {
                auto* model = qobject_cast<QAbstractItemModel*>(child.data());
                if (!model || !isProgramModel(*model) ||
                    model->findChild<QAbstractItemModelTester*>(QString(),
                                                                Qt::FindDirectChildrenOnly))
                    return;
                new QAbstractItemModelTester(
                    model, QAbstractItemModelTester::FailureReportingMode::Fatal, model);
            },
            Qt::QueuedConnection);
        return false;
    }
};

} // namespace

void checkItemModels(QCoreApplication& application) {
    application.installEventFilter(new ModelCheckAttacher(&application));
}

} // namespace torvalink::test
