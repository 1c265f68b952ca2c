#include "shell/command_keys.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <array>

#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

struct CommandKey {
    int commandId;
    std::array<QKeyCombination, 2> keys;  // an unknown key ends the list
};

constexpr QKeyCombination kNone{Qt::Key_unknown};

// One key a command, two where a second is as commonly expected (F2 beside Ctrl+N for a new input).
const std::array<CommandKey, 9> kCommandKeys{{
    {kCommandHelp, {QKeyCombination(Qt::Key_F1), kNone}},
    {kCommandSettings, {QKeyCombination(Qt::CTRL, Qt::Key_Comma), kNone}},
    {kCommandRecords, {QKeyCombination(Qt::CTRL, Qt::Key_O), kNone}},
    {kCommandElements, {QKeyCombination(Qt::CTRL, Qt::Key_E), kNone}},
    {kCommandBoardMode, {QKeyCombination(Qt::CTRL, Qt::Key_B), kNone}},
    {kCommandNow, {QKeyCombination(Qt::Key_F5), kNone}},
    {kCommandInput, {QKeyCombination(Qt::CTRL, Qt::Key_N), QKeyCombination(Qt::Key_F2)}},
    {kCommandHourStepBack, {QKeyCombination(Qt::ALT, Qt::Key_Left), kNone}},
    {kCommandHourStepForward, {QKeyCombination(Qt::ALT, Qt::Key_Right), kNone}},
}};

QString ButtonName(int commandId, const QString& caption)
{
    return commandId == kCommandHelp ? QStringLiteral("說明") : caption;
}

}  // namespace

QList<QKeySequence> CommandKeys(int commandId)
{
    QList<QKeySequence> keys;
    for (const CommandKey& entry : kCommandKeys) {
        if (entry.commandId != commandId) continue;
        for (const QKeyCombination key : entry.keys)
            if (key != kNone) keys.push_back(QKeySequence(key));
    }
    return keys;
}

QString WithKeys(const QString& name, const QList<QKeySequence>& keys)
{
    QStringList texts;
    for (const QKeySequence& key : keys) texts << key.toString(QKeySequence::NativeText);
    return texts.isEmpty() ? name : QStringLiteral("%1（%2）").arg(name, texts.join(QStringLiteral("，")));
}

void AddCommandKeys(QWidget& frame, CTarnwickfoldView& view, QAction& hourStepBack, QAction& hourStepForward)
{
    for (const FormButton& b : kFormButtons) {
        QPushButton* button = view.Button(b.id);
        if (!button) continue;
        auto* action = new QAction(&frame);
        action->setObjectName(QStringLiteral("key%1").arg(b.id));
        action->setShortcuts(CommandKeys(b.id));
        action->setShortcutContext(Qt::WindowShortcut);
        const int id = b.id;
        QObject::connect(action, &QAction::triggered, &view, [&view, id] { view.IssueCommand(id); });
        frame.addAction(action);
        button->setToolTip(WithKeys(ButtonName(b.id, button->text()), action->shortcuts()));
    }
    for (QAction* tool : {&hourStepBack, &hourStepForward}) {
        tool->setShortcuts(CommandKeys(tool->data().toInt()));
        tool->setShortcutContext(Qt::WindowShortcut);
        tool->setToolTip(WithKeys(tool->text(), tool->shortcuts()));
        frame.addAction(tool);
    }
}

}  // namespace twf
