#pragma once
// The keys of the commands that have no menu item: the form's buttons and the frame's two
// hour-step tools. The keys work anywhere in the frame, and each button's or tool's tool tip names
// its command and its keys ("輸入（Ctrl+N，F2）").

#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QWidget;

namespace twf {

class CTarnwickfoldView;

// The keys of a command of the form or the tool bar (kCommand…), first the one a tool tip shows
// first; none for another command.
QList<QKeySequence> CommandKeys(int commandId);

// "名稱（鍵，鍵）", the keys in the platform's own notation.
QString WithKeys(const QString& name, const QList<QKeySequence>& keys);

// Gives `frame` an action for each of the view's form buttons, bound to that button's keys and
// issuing its command, and gives the two hour-step tools their keys; the tool tips say them.
void AddCommandKeys(QWidget& frame, CTarnwickfoldView& view, QAction& hourStepBack, QAction& hourStepForward);

}  // namespace twf
