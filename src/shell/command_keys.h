#pragma once
// The keys of the form's buttons, of 新命盤 and of the frame's two hour-step tools. The keys work
// anywhere in the frame; each button's or tool's tool tip names its command and its keys
// ("輸入（F2）"), and the commands that also stand in a menu show them there.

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

// The menu item of a form button's command, with its mnemonic ("輸入(&I)…"); empty for a command
// that stands on the form alone.
QString CommandMenuText(int commandId);

// Gives `frame` an action for each of the view's form buttons, bound to that button's keys and
// issuing its command, and gives the two hour-step tools their keys; the tool tips say them. The
// action of a button is named "key" and the command number; it carries CommandMenuText, so a menu
// can show it.
void AddCommandKeys(QWidget& frame, CTarnwickfoldView& view, QAction& hourStepBack, QAction& hourStepForward);

}  // namespace twf
