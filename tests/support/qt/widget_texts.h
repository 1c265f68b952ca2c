#pragma once
// Every text a window shows, walked as a reader would find it: the titles, the captions, items and
// empty fields' hints of its visible widgets, the texts and tips of its actions and menus. Each
// text comes with where it was found, so a failing check can name it.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

#include <string>
#include <vector>

namespace twf::test {

struct ShownWidgetText {
    std::string where;  // "QLabel birthMoment text"
    QString text;
};

inline std::string Where(const QObject* object, const char* what)
{
    return std::string(object->metaObject()->className()) + " " + object->objectName().toStdString() + " " + what;
}

// The texts of `root` and of everything under it that is visible (menus always, and the actions of
// menus, of the window and of its visible widgets).
inline std::vector<ShownWidgetText> WidgetTexts(const QWidget& root)
{
    std::vector<ShownWidgetText> texts;
    const auto add = [&](const QObject* object, const char* what, const QString& text) {
        if (!text.isEmpty()) texts.push_back({Where(object, what), text});
    };
    // What MarkTyped marked shows the user's own texts (names), as typed.
    const auto typed = [](const QObject* o) {
        for (; o; o = o->parent())
            if (o->property("twfTyped").toBool()) return true;
        return false;
    };
    std::vector<const QWidget*> widgets{&root};
    for (const QWidget* child : root.findChildren<QWidget*>()) widgets.push_back(child);
    for (const QWidget* w : widgets) {
        const bool menu = qobject_cast<const QMenu*>(w) != nullptr;
        if (!menu && w != &root && !w->isVisibleTo(&root)) continue;
        if (typed(w)) continue;
        if (w->isWindow() || qobject_cast<const QDockWidget*>(w)) add(w, "windowTitle", w->windowTitle());
        add(w, "toolTip", w->toolTip());
        add(w, "statusTip", w->statusTip());
        if (const auto* label = qobject_cast<const QLabel*>(w)) add(w, "text", label->text());
        if (const auto* button = qobject_cast<const QAbstractButton*>(w)) add(w, "text", button->text());
        // A widget of the program's own that shows a text (the panel's lines).
        if (!qobject_cast<const QLabel*>(w) && !qobject_cast<const QAbstractButton*>(w) &&
            !qobject_cast<const QLineEdit*>(w) && w->metaObject()->indexOfProperty("text") >= 0 &&
            QByteArray(w->metaObject()->className()).startsWith("twf::"))
            add(w, "text", w->property("text").toString());
        if (const auto* line = qobject_cast<const QLineEdit*>(w)) add(w, "placeholderText", line->placeholderText());
        if (const auto* group = qobject_cast<const QGroupBox*>(w)) add(w, "title", group->title());
        if (const auto* m = qobject_cast<const QMenu*>(w)) add(w, "title", m->title());
        if (const auto* combo = qobject_cast<const QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) add(w, "item", combo->itemText(i));
        if (const auto* list = qobject_cast<const QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) add(w, "item", list->item(i)->text());
        if (const auto* table = qobject_cast<const QTableWidget*>(w)) {
            for (int r = 0; r < table->rowCount(); ++r)
                for (int c = 0; c < table->columnCount(); ++c)
                    if (const QTableWidgetItem* item = table->item(r, c)) add(w, "cell", item->text());
            for (int c = 0; c < table->columnCount(); ++c)
                if (const QTableWidgetItem* item = table->horizontalHeaderItem(c)) add(w, "heading", item->text());
        }
        if (const auto* tree = qobject_cast<const QTreeWidget*>(w)) {
            for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
                for (int c = 0; c < tree->columnCount(); ++c) add(w, "item", (*it)->text(c));
        }
        // A view of a model of the program's own (the flight table, the search's runs).
        const auto* view = qobject_cast<const QAbstractItemView*>(w);
        if (view && view->model() && !qobject_cast<const QListWidget*>(w) && !qobject_cast<const QTableWidget*>(w) &&
            !qobject_cast<const QTreeWidget*>(w) && !qobject_cast<const QComboBox*>(w->parentWidget())) {
            const QAbstractItemModel& model = *view->model();
            for (int c = 0; c < model.columnCount(); ++c)
                add(w, "heading", model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
            for (int r = 0; r < model.rowCount(); ++r)
                for (int c = 0; c < model.columnCount(); ++c) {
                    add(w, "cell", model.data(model.index(r, c), Qt::DisplayRole).toString());
                    add(w, "cell tip", model.data(model.index(r, c), Qt::ToolTipRole).toString());
                }
        }
        if (const auto* tabs = qobject_cast<const QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i) add(w, "tab", tabs->tabText(i));
    }
    for (const QAction* action : root.findChildren<QAction*>()) {
        // An action belongs to a menu, to the window, or to a widget it is shown from (a context menu).
        const auto* owner = qobject_cast<const QWidget*>(action->parent());
        if (owner && owner != &root && !qobject_cast<const QMenu*>(owner) && !owner->isVisibleTo(&root)) continue;
        add(action, "text", action->text());
        add(action, "toolTip", action->toolTip());
        add(action, "statusTip", action->statusTip());
    }
    return texts;
}

}  // namespace twf::test
