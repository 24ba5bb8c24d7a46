#include "app/qt/services/modalcloser.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

namespace {

bool IsModalDialog(const QObject* object)
{
    const auto* dialog = qobject_cast<const QDialog*>(object);
    return dialog != nullptr && dialog->isModal();
}

} // namespace

TmodalCloser::~TmodalCloser()
{
    Stop();
}

void TmodalCloser::Start()
{
    if (!active_ && qApp != nullptr) {
        qApp->installEventFilter(this);
        active_ = true;
    }
    CloseOpen();
}

void TmodalCloser::Stop()
{
    if (!active_)
        return;
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
    active_ = false;
}

void TmodalCloser::CloseOpen()
{
    // In any order: each rejected dialog's loop ends once the stack unwinds to it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && IsModalDialog(window))
            static_cast<QDialog*>(window)->reject();
}

bool TmodalCloser::eventFilter(QObject* watched, QEvent* event)
{
    // A dialog rejected while it shows would hide before its loop starts, and the loop would never end:
    // the rejection waits for the loop.
    if (event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && IsModalDialog(watched))
        QMetaObject::invokeMethod(static_cast<QDialog*>(watched), &QDialog::reject, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}
