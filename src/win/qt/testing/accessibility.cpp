// The program's windows as a screen reader walks them, through Qt's accessibility.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMetaEnum>
#include <QWidget>
#include <functional>

#include "win/qt/backend.h"
#include "win/testing.h"

namespace win::testing {

using namespace win::qt;

// Copies the accessibility tree that Qt builds for a window into plain nodes, and performs an
// action on an object found by role and name. Both ways in start at the top-level widget that
// holds the handle's own widget, so the handle of a control gives its whole window. Both spell
// roles with the same function, so a role read from a node can be passed back to find its object.
// A role outside the switch takes the key of Qt's enum, or its number where there is none.
std::string RoleName(int role) {
    switch (role) {
        case QAccessible::Button:
            return "PushButton";
        case QAccessible::StaticText:
            return "StaticText";
        case QAccessible::List:
            return "List";
        case QAccessible::ListItem:
            return "ListItem";
        case QAccessible::Client:
            return "Client";
        case QAccessible::ComboBox:
            return "ComboBox";
        case QAccessible::CheckBox:
            return "CheckBox";
        case QAccessible::Grouping:
            return "Grouping";
        case QAccessible::ScrollBar:
            return "ScrollBar";
        case QAccessible::Graphic:
            return "Graphic";
        case QAccessible::Dialog:
            return "Dialog";
        case QAccessible::Window:
            return "Window";
        case QAccessible::MenuBar:
            return "MenuBar";
        case QAccessible::MenuItem:
            return "MenuItem";
        case QAccessible::PopupMenu:
            return "PopupMenu";
        case QAccessible::SpinBox:
            return "SpinBox";
        case QAccessible::Separator:
            return "Separator";
        default: {
            const char* key = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
            return key ? key : std::to_string(role);
        }
    }
}

// A value that Qt's enum has no key for comes back as its decimal number, so the result is not
// empty.
std::string EventName(int type) {
    const char* key = QMetaEnum::fromType<QAccessible::Event>().valueToKey(type);
    return key ? key : std::to_string(type);
}

namespace {

QAccessibleInterface* TopInterface(HWND window) {
    const Window* w = LookupWindow(window);
    // Null here makes AccessibleTree return an empty node and DoAccessibleAction return false.
    if (!w || !w->widget) return nullptr;
    return QAccessible::queryAccessibleInterface(w->widget->window());
}

AccessibleNode Walk(QAccessibleInterface* iface, int depth) {
    AccessibleNode node;
    node.role = RoleName(iface->role());
    node.name = iface->text(QAccessible::Name).toStdString();
    node.value = iface->text(QAccessible::Value).toStdString();
    const QAccessible::State state = iface->state();
    node.selected = state.selected;
    node.focused = state.focused;
    node.checked = state.checked;
    if (QAccessibleActionInterface* actions = iface->actionInterface()) {
        for (const QString& a : actions->actionNames()) node.actions.push_back(a.toStdString());
        if (!actions->actionNames().isEmpty()) {
            // Just the first key of the first action is kept, though all the action names are.
            const QStringList keys = actions->keyBindingsForAction(actions->actionNames().first());
            if (!keys.isEmpty()) node.keyBinding = keys.first().toStdString();
        }
    }
    // The top is depth 0, so an object at depth 17 is still recorded, but without its children.
    // This bounds the recursion.
    if (depth > 16) return node;
    for (int i = 0; i < iface->childCount(); ++i) {
        // Null and invalid children are left out, so an index into node.children can be lower than
        // Qt's child index.
        if (QAccessibleInterface* child = iface->child(i); child && child->isValid()) {
            node.children.push_back(Walk(child, depth + 1));
        }
    }
    return node;
}

// Tests an object before its children, and one child's whole subtree before the next child, so the
// first match in the order of Walk wins.
QAccessibleInterface* Find(QAccessibleInterface* iface,
                           const std::function<bool(QAccessibleInterface*)>& match, int depth) {
    if (match(iface)) return iface;
    // The same limit as in Walk: an object at depth 17 is matched, but nothing below it.
    if (depth > 16) return nullptr;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (!child || !child->isValid()) continue;
        if (QAccessibleInterface* found = Find(child, match, depth + 1)) return found;
    }
    return nullptr;
}

}  // namespace

AccessibleNode AccessibleTree(HWND window) {
    QAccessibleInterface* top = TopInterface(window);
    return top ? Walk(top, 0) : AccessibleNode{};
}

bool DoAccessibleAction(HWND window, const std::string& role, const std::string& name,
                        const std::string& action) {
    QAccessibleInterface* top = TopInterface(window);
    if (!top) return false;
    QAccessibleInterface* found = Find(
        top,
        [&](QAccessibleInterface* i) {
            return RoleName(i->role()) == role && i->text(QAccessible::Name).toStdString() == name;
        },
        0);
    QAccessibleActionInterface* actions = found ? found->actionInterface() : nullptr;
    // Only the first match counts: if it lacks the action the answer is false, even if a later
    // object of the same role and name has it. doAction returns nothing, so true means that the
    // action was offered and asked for.
    if (!actions || !actions->actionNames().contains(QString::fromStdString(action))) return false;
    actions->doAction(QString::fromStdString(action));
    return true;
}

}  // namespace win::testing
