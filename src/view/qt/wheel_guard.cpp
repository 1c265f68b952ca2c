#include "view/qt/wheel_guard.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace twf {
namespace {

// Stops a wheel event at the field it watches while that field is without the focus.
class WheelGuard final : public QObject {
public:
    explicit WheelGuard(QWidget* field) : QObject(field), field_(field) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == field_ && event->type() == QEvent::Wheel && !field_->hasFocus()) {
            event->ignore();  // on to the panel, which scrolls
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* field_;
};

}  // namespace

void TurnByWheelOnlyWithFocus(QWidget* field)
{
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelGuard(field));
}

}  // namespace twf
