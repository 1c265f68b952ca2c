#include "platform/qt/modal_run.h"

#include <QDialog>

#include <utility>

namespace twf {
namespace {

ModalAnswerer& Answerer()
{
    static ModalAnswerer answerer;
    return answerer;
}

ModalPreparer& Preparer()
{
    static ModalPreparer preparer;
    return preparer;
}

}  // namespace

int RunModal(QDialog& dialog)
{
    if (const ModalPreparer& prepare = Preparer()) prepare(dialog);
    // A copy, so an answerer that sets another one (for a dialog opened from this one) stays alive.
    if (const ModalAnswerer answerer = Answerer()) return answerer(dialog);
    return dialog.exec();
}

ModalAnswerer SetModalAnswerer(ModalAnswerer answerer) { return std::exchange(Answerer(), std::move(answerer)); }

ModalPreparer SetModalPreparer(ModalPreparer preparer) { return std::exchange(Preparer(), std::move(preparer)); }

}  // namespace twf
