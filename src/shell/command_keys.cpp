#include "shell/command_keys.h"

#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <array>

#include "model/qt/shown_text.h"
#include "view/qt/chart_form.h"
#include "view/qt/chart_view.h"

namespace twf {
namespace {

struct CommandKey {
    int commandId;
    std::array<QKeyCombination, 2> keys;  // an unknown key ends the list
};

constexpr QKeyCombination kNone{Qt::Key_unknown};

// One key a command: Ctrl+N starts a new chart, F2 edits the one shown.
const std::array<CommandKey, 10> kCommandKeys{{
    {kCommandHelp, {QKeyCombination(Qt::Key_F1), kNone}},
    {kCommandSettings, {QKeyCombination(Qt::CTRL, Qt::Key_Comma), kNone}},
    {kCommandRecords, {QKeyCombination(Qt::CTRL, Qt::Key_O), kNone}},
    {kCommandElements, {QKeyCombination(Qt::CTRL, Qt::Key_E), kNone}},
    {kCommandBoardMode, {QKeyCombination(Qt::CTRL, Qt::Key_B), kNone}},
    {kCommandNow, {QKeyCombination(Qt::Key_F5), kNone}},
    {kCommandInput, {QKeyCombination(Qt::Key_F2), kNone}},
    {kCommandNewChart, {QKeyCombination(Qt::CTRL, Qt::Key_N), kNone}},
    {kCommandHourStepBack, {QKeyCombination(Qt::ALT, Qt::Key_Left), kNone}},
    {kCommandHourStepForward, {QKeyCombination(Qt::ALT, Qt::Key_Right), kNone}},
}};

QString ButtonName(int commandId, const QString& caption)
{
    return commandId == kCommandHelp ? QStringLiteral("說明") : caption;
}

struct CommandMenuItem {
    int commandId;
    const char16_t* text;
    const char16_t* tip;  // the status bar's line while the item is highlighted
};

// The form's commands that also stand in a menu.
const std::array<CommandMenuItem, 4> kCommandMenuItems{{
    {kCommandInput, u"輸入(&I)…", u"修改這張命盤的日期、時間、性別及出生地"},
    {kCommandRecords, u"紀錄(&R)…", u"開啟紀錄，存取人物的出生資料"},
    {kCommandSettings, u"設定(&P)…", u"修改四化、閏月、廟旺等系統設定"},
    {kCommandHelp, u"說明(&H)", u"按鍵、滑鼠及命盤各部分的說明"},
}};

const CommandMenuItem* MenuItemOf(int commandId)
{
    for (const CommandMenuItem& item : kCommandMenuItems)
        if (item.commandId == commandId) return &item;
    return nullptr;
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

QString CommandMenuText(int commandId)
{
    const CommandMenuItem* item = MenuItemOf(commandId);
    return item ? QString::fromUtf16(item->text) : QString();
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
        if (const CommandMenuItem* item = MenuItemOf(b.id)) {
            SetShownText(action, "text", item->text);
            SetShownText(action, "statusTip", item->tip);
        }
        const int id = b.id;
        QObject::connect(action, &QAction::triggered, &view, [&view, id] { view.IssueCommand(id); });
        frame.addAction(action);
        SetShownText(button, "toolTip", WithKeys(ButtonName(b.id, KeptText(button, "text")), action->shortcuts()));
    }
    for (QAction* tool : {&hourStepBack, &hourStepForward}) {
        tool->setShortcuts(CommandKeys(tool->data().toInt()));
        tool->setShortcutContext(Qt::WindowShortcut);
        SetShownText(tool, "toolTip", WithKeys(KeptText(tool, "text"), tool->shortcuts()));
        frame.addAction(tool);
    }
}

}  // namespace twf
