// Screen readers, through Qt's accessibility: what the program draws itself becomes objects a
// reader can name and press. A client area lists its child controls and then the areas the
// program described (SetAccessibleArea), row by row; a key is a push button whose press posts
// the key's message, as a click on it does. The program's Static controls are labels whose value
// is their text; a list box is a list whose lines are its items, the selected one reported as
// it moves. Dialog controls without a text of their own are named after the text before them.
//
// The objects of areas and lines are made when a reader first asks for them and dropped when
// their window goes or their line does; nothing here runs while no reader listens.

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "win/qt/backend.h"
#include "win/qt/listbox.h"

namespace win {

namespace qt {

namespace {

// The objects made for the parts of one widget, by key, dropped with the widget.
template <typename Key>
class ChildIds {
  public:
    explicit ChildIds(QObject* owner) : ids_(std::make_shared<std::map<Key, QAccessible::Id>>()) {
        QObject::connect(owner, &QObject::destroyed, [ids = ids_] {
            for (const auto& [key, id] : *ids) QAccessible::deleteAccessibleInterface(id);
            ids->clear();
        });
    }
    template <typename Make>
    QAccessibleInterface* Get(const Key& key, Make&& make) {
        const auto it = ids_->find(key);
        if (it != ids_->end()) {
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(it->second)) {
                return known;
            }
            ids_->erase(it);
        }
        QAccessibleInterface* made = make();
        ids_->emplace(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    template <typename Stale>
    void DropIf(Stale&& stale) {
        for (auto it = ids_->begin(); it != ids_->end();) {
            if (stale(it->first)) {
                QAccessible::deleteAccessibleInterface(it->second);
                it = ids_->erase(it);
            } else {
                ++it;
            }
        }
    }

  private:
    std::shared_ptr<std::map<Key, QAccessible::Id>> ids_;
};

// The update handler of a reader inside the process, or none: Qt hands such a handler every
// event, in place of the platform's bridge.
QAccessible::UpdateHandler InProcessReader() {
    const QAccessible::UpdateHandler handler = QAccessible::installUpdateHandler(nullptr);
    QAccessible::installUpdateHandler(handler);
    return handler;
}

void Send(QAccessibleEvent& event) {
    if (QAccessible::isActive()) {
        QAccessible::updateAccessibility(&event);
    } else if (const QAccessible::UpdateHandler reader = InProcessReader()) {
        // A platform with no bridge (offscreen) makes Qt tell nobody: told as Qt would tell it.
        reader(&event);
    }
}

void Tell(QAccessibleInterface* iface, QAccessible::Event type) {
    if (!iface || !ReaderListens()) return;
    QAccessibleEvent event(iface, type);
    Send(event);
}

QString NameOf(const std::string& windowsBytes) {
    return ToQString(windowsBytes);
}

// A part of a widget that is no widget itself (an area drawn on a client, a list line, a menu
// item): it lives in its owner's window and answers to it as its parent; it has no children
// unless it says otherwise.
template <class Owner>
class LeafAccessible : public QAccessibleInterface {
  public:
    explicit LeafAccessible(Owner* owner) : owner_(owner) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return owner_ ? owner_->window()->windowHandle() : nullptr; }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
        QAccessible::Relation) const override {
        return {};
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return owner_ ? QAccessible::queryAccessibleInterface(owner_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

  protected:
    QPointer<Owner> owner_;
};

// ---- Areas of a client -------------------------------------------------------------------

class AreaAccessible : public LeafAccessible<ClientWidget>, public QAccessibleActionInterface {
  public:
    AreaAccessible(HWND hwnd, UINT id, ClientWidget* client)
        : LeafAccessible(client), hwnd_(hwnd), id_(id) {}

    bool isValid() const override { return owner_ && Area(); }
    QString text(QAccessible::Text t) const override {
        const AccessibleArea* area = Area();
        if (!area) return QString();
        if (t == QAccessible::Name) return NameOf(area->name);
        // A label's value is its description too, which every reader shows.
        if ((t == QAccessible::Value || t == QAccessible::Description) && area->message == 0) {
            return NameOf(area->value);
        }
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        const AccessibleArea* area = Area();
        if (!area || !owner_) return QRect();
        return QRect(owner_->mapToGlobal(area->rect.topLeft()), area->rect.size());
    }
    QAccessible::Role role() const override {
        const AccessibleArea* area = Area();
        return area && area->message != 0 ? QAccessible::Button : QAccessible::StaticText;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!owner_ || !owner_->isVisible()) s.invisible = true;
        if (role() == QAccessible::StaticText) s.readOnly = true;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ActionInterface && role() == QAccessible::Button) {
            return static_cast<QAccessibleActionInterface*>(this);
        }
        return nullptr;
    }

    QStringList actionNames() const override {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        const AccessibleArea* area = Area();
        if (!area || area->message == 0 || name != pressAction()) return;
        PostMessage(hwnd_, area->message, area->wParam, area->lParam);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    UINT Id() const { return id_; }

  private:
    const AccessibleArea* Area() const {
        if (!runningPlatform) return nullptr;
        const Window* window = LookupWindow(hwnd_);
        if (!window || window->client != owner_) return nullptr;
        for (const AccessibleArea& area : window->areas) {
            if (area.id == id_) return &area;
        }
        return nullptr;
    }

    HWND hwnd_;
    UINT id_;
};

class ClientAccessible : public QAccessibleWidget {
  public:
    explicit ClientAccessible(ClientWidget* client)
        : QAccessibleWidget(client, QAccessible::Client), areas_(client) {}

    int childCount() const override {
        const std::vector<AccessibleArea>* areas = Areas();
        return QAccessibleWidget::childCount() + (areas ? static_cast<int>(areas->size()) : 0);
    }
    QAccessibleInterface* child(int index) const override {
        const int controls = QAccessibleWidget::childCount();
        if (index < controls) return QAccessibleWidget::child(index);
        const std::vector<AccessibleArea>* areas = Areas();
        const auto at = static_cast<std::size_t>(index - controls);
        if (!areas || at >= areas->size()) return nullptr;
        return AreaInterface((*areas)[at].id);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* area = dynamic_cast<const AreaAccessible*>(child);
        if (!area) return QAccessibleWidget::indexOfChild(child);
        const std::vector<AccessibleArea>* areas = Areas();
        for (std::size_t i = 0; areas && i < areas->size(); ++i) {
            if ((*areas)[i].id == area->Id()) {
                return QAccessibleWidget::childCount() + static_cast<int>(i);
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = Client()->mapFromGlobal(QPoint(x, y));
        if (const std::vector<AccessibleArea>* areas = Areas()) {
            for (const AccessibleArea& area : *areas) {
                if (area.rect.contains(local)) return AreaInterface(area.id);
            }
        }
        return QAccessibleWidget::childAt(x, y);
    }

    QAccessibleInterface* AreaInterface(UINT id) const {
        ClientWidget* client = Client();
        return areas_.Get(id, [&] { return new AreaAccessible(client->Hwnd(), id, client); });
    }
    void DropArea(UINT id) {
        areas_.DropIf([id](UINT key) { return key == id; });
    }

  private:
    ClientWidget* Client() const { return static_cast<ClientWidget*>(widget()); }
    const std::vector<AccessibleArea>* Areas() const {
        const Window* window = runningPlatform ? LookupWindow(Client()->Hwnd()) : nullptr;
        return window ? &window->areas : nullptr;
    }

    mutable ChildIds<UINT> areas_;
};

// ---- The program's Static controls ---------------------------------------------------------

class StaticAccessible : public QAccessibleWidget {
  public:
    explicit StaticAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name || t == QAccessible::Value) {
            return static_cast<QLabel*>(widget())->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }
};

// ---- List boxes ----------------------------------------------------------------------------

class ItemAccessible : public LeafAccessible<ListBox> {
  public:
    ItemAccessible(ListBox* list, int index) : LeafAccessible(list), index_(index) {}

    bool isValid() const override { return owner_ && index_ < owner_->Count(); }
    // A Tape line is blanks, the text and its symbol: the reader is given the text.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !owner_) return QString();
        const std::optional<std::string_view> line = owner_->Line(index_);
        return line ? ToQString(*line).trimmed() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!owner_) return QRect();
        const QRect row = owner_->RowRect(index_);
        return QRect(owner_->viewport()->mapToGlobal(row.topLeft()), row.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!owner_) return s;
        s.selectable = true;
        s.focusable = true;
        s.readOnly = true;
        s.selected = owner_->Selection() == index_;
        // The selected line is where a person browsing the Tape is, whichever window has the
        // keys.
        s.focused = s.selected && owner_->window()->isActiveWindow();
        if (index_ < owner_->Top() || index_ >= owner_->Top() + owner_->VisibleLines()) {
            s.offscreen = true;
        }
        return s;
    }

    int Index() const { return index_; }

  private:
    int index_;
};

// Blank lines before the first line with a text are padding (a new Tape's lead-in, which puts
// its newest line at the bottom): a reader is not given them, and the list starts at the first
// line that says something.
int LeadIn(const ListBox& list) {
    const int count = list.Count();
    int blank = 0;
    for (; blank < count; ++blank) {
        const std::optional<std::string_view> line = list.Line(blank);
        if (line && line->find_first_not_of(' ') != std::string_view::npos) break;
    }
    return blank;
}

class ListAccessible : public QAccessibleWidget {
  public:
    explicit ListAccessible(ListBox* list)
        : QAccessibleWidget(list, QAccessible::List), items_(list) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            if (!widget()->accessibleName().isEmpty()) return widget()->accessibleName();
            const Window* window = runningPlatform ? LookupWindow(HwndOfObject(widget())) : nullptr;
            return window ? NameOf(window->text) : QString();
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return static_cast<int>(List()->Count()) - LeadIn(*List()); }
    QAccessibleInterface* child(int index) const override { return Line(index + LeadIn(*List())); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const ItemAccessible*>(child);
        if (!item || !item->isValid()) return -1;
        const int at = item->Index() - LeadIn(*List());
        return at >= 0 ? at : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        ListBox* list = List();
        const QPoint local = list->viewport()->mapFromGlobal(QPoint(x, y));
        if (!list->viewport()->rect().contains(local)) return nullptr;
        for (int i = list->Top(); i < list->Top() + list->VisibleLines(); ++i) {
            if (list->RowRect(i).contains(local)) return Line(i);
        }
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int selected = static_cast<int>(List()->Selection());
        return selected >= 0 && List()->hasFocus() ? Line(selected) : nullptr;
    }

    // The object of the line at that index of the list box; none for a blank lead-in line.
    QAccessibleInterface* Line(int index) const {
        ListBox* list = List();
        if (index < LeadIn(*list) || index >= list->Count()) return nullptr;
        return items_.Get(index, [&] { return new ItemAccessible(list, index); });
    }

    // Objects of lines no longer there go.
    void DropGoneLines() {
        const int count = List()->Count();
        items_.DropIf([count](int index) { return index >= count; });
    }

  private:
    ListBox* List() const { return static_cast<ListBox*>(widget()); }

    mutable ChildIds<int> items_;
};

// ---- Windows and dialogs, group boxes -------------------------------------------------------

// The main window is a frame and a dialog a dialog, each named by its caption.
class TopAccessible : public QAccessibleWidget {
  public:
    TopAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

// ---- A dialog's scroll bar: a spin button ----------------------------------------------------

// Named by its text, its value what the program says it sets; increasing it is a press on its
// upper arrow, decreasing one on its lower arrow.
class SpinAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
  public:
    explicit SpinAccessible(QWidget* bar) : QAccessibleWidget(bar, QAccessible::SpinBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            const Window* window = Record();
            return window ? NameOf(window->accessibleValue) : QString();
        }
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QStringList actionNames() const override {
        return {increaseAction(), decreaseAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == increaseAction()) {
            Step(SB_LINEUP);
        } else if (name == decreaseAction()) {
            Step(SB_LINEDOWN);
        } else {
            QAccessibleWidget::doAction(name);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (name == increaseAction()) return {QStringLiteral("Up")};
        if (name == decreaseAction()) return {QStringLiteral("Down")};
        return {};
    }

    // The value is a number where the text is one.
    QVariant currentValue() const override {
        const QString value = text(QAccessible::Value).trimmed();
        bool number = false;
        const int n = value.toInt(&number);
        return number ? QVariant(n) : QVariant(value);
    }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return {}; }
    QVariant minimumValue() const override { return {}; }
    QVariant minimumStepSize() const override { return 1; }

  private:
    const Window* Record() const {
        return runningPlatform ? LookupWindow(HwndOfObject(widget())) : nullptr;
    }
    // As a click on the arrow: the step, then the end of the scroll.
    void Step(WPARAM code) {
        const Window* window = Record();
        if (!window || !AcceptsInput(window->handle)) return;
        const LPARAM from = MAKELONG(0, HandleWord(window->handle));
        PostMessage(window->parent, WM_VSCROLL, code, from);
        PostMessage(window->parent, WM_VSCROLL, SB_ENDSCROLL, from);
    }
};

// ---- Drop-down lists, rules ------------------------------------------------------------------

// Named by its label, its value the entry it shows; its child is the list it drops.
class ComboAccessible : public QAccessibleWidget {
  public:
    explicit ComboAccessible(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == Box()->view() ? 0 : -1;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->view()->isVisible();
        return s;
    }
    QStringList actionNames() const override {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString& name) override {
        if (name == showMenuAction() || name == pressAction()) {
            if (Box()->view()->isVisible()) {
                Box()->hidePopup();
            } else {
                Box()->showPopup();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

  private:
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

// A rule between parts of a dialog: a separator, with nothing to say.
class RuleAccessible : public QAccessibleWidget {
  public:
    explicit RuleAccessible(QWidget* rule) : QAccessibleWidget(rule, QAccessible::Separator) {}

    QString text(QAccessible::Text) const override { return QString(); }
};

class GroupAccessible : public QAccessibleWidget {
  public:
    explicit GroupAccessible(QWidget* box) : QAccessibleWidget(box, QAccessible::Grouping) {}
};

// ---- Menu items ------------------------------------------------------------------------------

// A menu item's text is its name, "&" marks and all taken out, up to the tab; what follows the
// tab is the key that chooses it, which is its key binding rather than part of its name.
QString MenuItemName(const QString& text) {
    QString name = text.section(QLatin1Char('\t'), 0, 0);
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        if (name[i] == QLatin1Char('&') && i + 1 < name.size()) ++i;
        out += name[i];
    }
    return out;
}

QString MenuItemKey(const QString& text) {
    return text.contains(QLatin1Char('\t')) ? text.section(QLatin1Char('\t'), 1) : QString();
}

class MenuItemAccessible : public LeafAccessible<QWidget>, public QAccessibleActionInterface {
  public:
    MenuItemAccessible(QAction* action, QWidget* owner) : LeafAccessible(owner), action_(action) {}

    bool isValid() const override { return action_ && owner_; }
    QObject* object() const override { return action_; }
    int childCount() const override { return action_ && action_->menu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override {
        if (index != 0 || !action_ || !action_->menu()) return nullptr;
        return QAccessible::queryAccessibleInterface(action_->menu());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && action_ && child->object() == action_->menu() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        if (!action_) return QString();
        if (t == QAccessible::Name) return MenuItemName(action_->text());
        if (t == QAccessible::Accelerator) return MenuItemKey(action_->text());
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        auto* menu = qobject_cast<QMenu*>(owner_.data());
        if (!menu || !action_) return QRect();
        const QRect at = menu->actionGeometry(action_);
        return QRect(menu->mapToGlobal(at.topLeft()), at.size());
    }
    QAccessible::Role role() const override {
        return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!action_ || !owner_) return s;
        if (!action_->isEnabled()) s.disabled = true;
        if (action_->isCheckable()) s.checkable = true;
        if (action_->isChecked()) s.checked = true;
        if (action_->menu()) s.hasPopup = true;
        s.focusable = true;
        if (!owner_->isVisible()) s.invisible = true;
        if (auto* menu = qobject_cast<QMenu*>(owner_.data());
            menu && menu->activeAction() == action_) {
            s.focused = true;
            s.hotTracked = true;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        if (!action_ || action_->isSeparator() || !action_->isEnabled()) return {};
        return {action_->menu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override {
        if (!action_ || !action_->isEnabled()) return;
        auto* menu = qobject_cast<QMenu*>(owner_.data());
        if (name == pressAction() && !action_->menu()) {
            action_->trigger();
            if (menu) menu->hide();
        } else if (name == showMenuAction() && menu) {
            menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        if (!action_ || name != pressAction()) return {};
        const QString key = MenuItemKey(action_->text());
        return key.isEmpty() ? QStringList{} : QStringList{key};
    }

  private:
    QPointer<QAction> action_;
};

// The menu an item of the program's menus lies in.
QMenu* MenuOf(QAction* action) {
    for (QObject* o : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) return menu;
    }
    return nullptr;
}

// ---- The factory ---------------------------------------------------------------------------

// A Static of the program's own windows (a dialog's texts are Qt's plain labels).
bool IsProgramStatic(QLabel* label) {
    const Window* window = LookupWindow(HwndOfObject(label));
    if (!window || window->kind != Kind::Static || window->label != label) return false;
    const Window* parent = LookupWindow(window->parent);
    return parent && parent->kind == Kind::Custom;
}

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!runningPlatform || !object) return nullptr;
    // An item whose text carries its key.
    if (auto* action = qobject_cast<QAction*>(object)) {
        QMenu* menu = MenuOf(action);
        if (!menu || !action->text().contains(QLatin1Char('\t'))) return nullptr;
        return new MenuItemAccessible(action, menu);
    }
    if (!object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if (auto* client = dynamic_cast<ClientWidget*>(widget)) return new ClientAccessible(client);
    if (auto* list = dynamic_cast<ListBox*>(widget)) return new ListAccessible(list);
    if (auto* label = qobject_cast<QLabel*>(widget); label && IsProgramStatic(label)) {
        return new StaticAccessible(label);
    }
    if (IsGroupBox(widget)) return new GroupAccessible(widget);
    const Window* window = LookupWindow(HwndOfObject(widget));
    if (!window || window->widget != widget) return nullptr;
    if (window->kind == Kind::ScrollBar) return new SpinAccessible(widget);
    if (auto* box = qobject_cast<QComboBox*>(widget); box && window->kind == Kind::ComboBox) {
        return new ComboAccessible(box);
    }
    if (window->kind == Kind::Control && qobject_cast<QFrame*>(widget) &&
        !qobject_cast<QLabel*>(widget)) {
        return new RuleAccessible(widget);
    }
    if (window->kind == Kind::Dialog) return new TopAccessible(widget, QAccessible::Dialog);
    if (window->kind == Kind::Custom && window->IsTopLevel()) {
        return new TopAccessible(widget, QAccessible::Window);
    }
    return nullptr;
}

struct Accessibility : Part {
    Accessibility() { QAccessible::installFactory(Factory); }
    ~Accessibility() override { QAccessible::removeFactory(Factory); }
};

ClientAccessible* ClientInterface(const Window& window) {
    if (!window.client) return nullptr;
    return dynamic_cast<ClientAccessible*>(QAccessible::queryAccessibleInterface(window.client));
}

// Marks a control whose name NameDialogControls gave.
constexpr const char* kNamedHere = "hourmillNamedAfterText";

QString StaticText(const Window& c) {
    if (c.kind != Kind::Static) return QString();
    return QString(ToQString(c.text)).remove(QLatin1Char('&')).trimmed();
}

// The static that names the control at `at`: one it lies over (a spin's arrows over the time
// they change), else the nearest before it in the dialog's order, else the nearest after it.
const Window* NamingStatic(const std::vector<Window*>& controls, std::size_t at) {
    const QRect place = controls[at]->widget->geometry();
    for (const Window* c : controls) {
        if (c == controls[at] || !c->widget || !c->widget->geometry().intersects(place)) continue;
        if (!StaticText(*c).isEmpty()) return c;
    }
    for (std::size_t i = at; i-- > 0;) {
        if (!StaticText(*controls[i]).isEmpty()) return controls[i];
    }
    for (std::size_t i = at + 1; i < controls.size(); ++i) {
        if (!StaticText(*controls[i]).isEmpty()) return controls[i];
    }
    return nullptr;
}

}  // namespace

// A reader listens through the platform's bridge, or from inside the process.
bool ReaderListens() {
    return QAccessible::isActive() || InProcessReader() != nullptr;
}

std::unique_ptr<Part> NewAccessibilityPart() {
    return std::make_unique<Accessibility>();
}

void ListLinesChanged(ListBox& list) {
    if (!ReaderListens()) return;
    auto* iface = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(&list));
    if (!iface) return;
    iface->DropGoneLines();
    Tell(iface, QAccessible::ObjectReorder);
}

void ListSelectionMoved(ListBox& list, int index) {
    auto* iface = dynamic_cast<ListAccessible*>(QAccessible::queryAccessibleInterface(&list));
    if (!iface || index < 0) return;
    QAccessibleInterface* item = iface->Line(index);
    if (!item) return;
    Tell(item, QAccessible::Selection);
    if (list.window()->isActiveWindow()) Tell(item, QAccessible::Focus);
}

void StaticTextChanged(QLabel& label) {
    if (!ReaderListens()) return;
    QAccessibleValueChangeEvent event(&label, label.text());
    Send(event);
}

void ControlValueChanged(QWidget& control, const std::string& value) {
    if (!ReaderListens()) return;
    QAccessibleValueChangeEvent event(&control, NameOf(value));
    Send(event);
}

void NameDialogControls(HWND dialog) {
    const std::vector<Window*> controls = ChildrenOf(dialog);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        QWidget* w = controls[i]->widget;
        // A name given elsewhere is kept; one given here follows the texts.
        if (!w || (!w->accessibleName().isEmpty() && !w->property(kNamedHere).toBool())) continue;
        // A static's name is what it shows, whatever the dialog writes into it later.
        if (controls[i]->kind == Kind::Static) continue;
        // A control with a text of its own (a button, a group box's title) is named by it; an
        // icon's text is its resource's name, which says nothing to a person.
        const bool icon = qobject_cast<QLabel*>(w) != nullptr;
        QString name =
            icon ? QString() : QString(ToQString(controls[i]->text)).remove(QLatin1Char('&'));
        if (name.trimmed().isEmpty()) {
            const Window* naming = NamingStatic(controls, i);
            name = naming ? StaticText(*naming) : QString();
            // A drop-down list is read by its entry; its label is the static that names it.
            if (naming && naming->label && qobject_cast<QComboBox*>(w)) naming->label->setBuddy(w);
        }
        // An icon with nothing beside it is named by its resource.
        if (name.isEmpty()) name = ToQString(controls[i]->text);
        if (name != w->accessibleName()) w->setAccessibleName(name);
        w->setProperty(kNamedHere, true);
    }
}

}  // namespace qt

using namespace qt;

BOOL SetAccessibleValue(HWND control, const char* value) {
    Window* window = LookupWindow(control);
    if (!window || !window->widget) return FALSE;
    const std::string next = value ? value : "";
    if (next == window->accessibleValue) return TRUE;
    window->accessibleValue = next;
    ControlValueChanged(*window->widget, next);
    return TRUE;
}

BOOL SetAccessibleArea(HWND hwnd, const ACCESSIBLEAREA* area) {
    Window* window = LookupWindow(hwnd);
    if (!window || !window->client || !area) return FALSE;
    std::vector<AccessibleArea>& areas = window->areas;
    const auto same = [id = area->id](const AccessibleArea& a) { return a.id == id; };
    const auto old = std::find_if(areas.begin(), areas.end(), same);
    const RECT& r = area->rect;
    const QRect rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    ClientAccessible* client = ReaderListens() ? ClientInterface(*window) : nullptr;
    if (rect.isEmpty()) {
        if (old == areas.end()) return TRUE;
        areas.erase(old);
        if (client) {
            client->DropArea(area->id);
            Tell(client, QAccessible::ObjectReorder);
        }
        return TRUE;
    }
    AccessibleArea next;
    next.id = area->id;
    next.rect = rect;
    next.name = area->name ? area->name : "";
    next.value = area->value ? area->value : "";
    next.message = area->message;
    next.wParam = area->wParam;
    next.lParam = area->lParam;
    if (old != areas.end() && old->rect == rect) {
        const bool renamed = old->name != next.name;
        const bool revalued = old->value != next.value;
        *old = std::move(next);
        if (client) {
            QAccessibleInterface* iface = client->AreaInterface(area->id);
            if (renamed) Tell(iface, QAccessible::NameChanged);
            if (revalued) Tell(iface, QAccessible::ValueChanged);
        }
        return TRUE;
    }
    if (old != areas.end()) areas.erase(old);
    // Reading order: row by row, left to right.
    const auto before = [](const AccessibleArea& a, const AccessibleArea& b) {
        return std::tuple(a.rect.top(), a.rect.left(), a.id) <
               std::tuple(b.rect.top(), b.rect.left(), b.id);
    };
    areas.insert(std::upper_bound(areas.begin(), areas.end(), next, before), std::move(next));
    if (client) Tell(client, QAccessible::ObjectReorder);
    return TRUE;
}

}  // namespace win
