// Menu bars from the menu resources, item states by command id, the keys that open the bar,
// and accelerator tables.
//
// Qt draws and runs the menus; our own record of each item's state is what the program reads
// back, so that grayed and disabled (which Qt cannot tell apart) keep their classic values.
// QActions never get Qt shortcuts: every key of our windows goes through the program's queue,
// and accelerators are the program's to translate.

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <vector>

#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;
constexpr UINT kByPosition = 0x0400;

struct Item {
    QPointer<QAction> action;
    UINT state = 0;  // MF_GRAYED, MF_DISABLED, MF_CHECKED
};

struct Menu {
    HWND window{};
    QPointer<QMenuBar> bar;
    std::vector<QPointer<QMenu>> popups;  // the bar's own popups, left to right
    std::map<UINT, Item> items;           // by command id, from the whole tree
};

struct Menus : Part {
    HandleTable<Menu> menus;
    std::vector<const AccelTable*> accelerators;  // handle - 1
};

Menus& menus() {
    return CurrentPlatform().Get<Menus>(PartId::Menus);
}

Menu* MenuOf(HMENU menu) {
    return menus().menus.Get(static_cast<WORD>(menu));
}

void Apply(const Item& item) {
    if (!item.action) return;
    item.action->setEnabled((item.state & (MF_GRAYED | MF_DISABLED)) == 0);
    // Checkable only while checked: an unchecked item shows no empty box beside its text.
    const bool checked = (item.state & MF_CHECKED) != 0;
    item.action->setCheckable(checked);
    item.action->setChecked(checked);
}

// The letter after a single "&", upper case; none for a text without one.
QChar Mnemonic(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return QChar();
}

void AddItems(Menu& menu, HMENU handle, QMenu* into, const MenuItem* items, int count) {
    for (int i = 0; i < count; ++i) {
        const MenuItem& res = items[i];
        if ((res.flags & MF_SEPARATOR) || !res.text) {
            into->addSeparator();
            continue;
        }
        const QString text = ToQString(res.text);
        if (res.flags & MF_POPUP) {
            QMenu* sub = into->addMenu(text);
            sub->menuAction()->setEnabled((res.flags & MF_GRAYED) == 0);
            AddItems(menu, handle, sub, res.popup, res.popupCount);
            continue;
        }
        // Qt shows the text after a tab as the item's key, in the shortcut column.
        QAction* action = into->addAction(text);
        const UINT id = res.id;
        Item& item = menu.items[id];
        item.action = action;
        item.state = res.flags & kStateBits;
        Apply(item);
        const HWND window = menu.window;
        QObject::connect(action, &QAction::triggered, action, [handle, id, window] {
            // Qt flips a checkable item by itself; the program says what its check is.
            Menu* m = MenuOf(handle);
            if (!m) return;
            const auto it = m->items.find(id);
            if (it != m->items.end()) Apply(it->second);
            PostMessage(window, WM_COMMAND, id, 0);
        });
    }
}

Item* ItemOf(HMENU menu, UINT id, UINT flags) {
    Menu* m = MenuOf(menu);
    if (!m || (flags & kByPosition)) return nullptr;
    const auto it = m->items.find(id);
    return it == m->items.end() ? nullptr : &it->second;
}

// As a person opens it: the window hears WM_INITMENU first (from aboutToShow).
bool OpenPopup(Menu& menu, int index) {
    if (!menu.bar || index < 0 || index >= static_cast<int>(menu.popups.size())) return false;
    QMenu* popup = menu.popups[static_cast<std::size_t>(index)];
    if (!popup || !popup->menuAction()->isEnabled()) return false;
    menu.bar->setActiveAction(popup->menuAction());
    return popup->isVisible();
}

}  // namespace

void BuildMenuBar(Window& window, const std::string& menuName) {
    const MenuResource* res = CurrentPlatform().resources.FindMenu(menuName.c_str());
    if (!res || !window.menuBar) return;
    auto record = std::make_unique<Menu>();
    record->window = window.handle;
    record->bar = window.menuBar;
    const WORD handle = menus().menus.Add(std::move(record));
    if (handle == 0) return;
    const HMENU hmenu{handle};
    Menu& menu = *MenuOf(hmenu);
    for (int i = 0; i < res->count; ++i) {
        const MenuItem& res_item = res->items[i];
        if (!(res_item.flags & MF_POPUP) || !res_item.text) continue;
        QMenu* popup = window.menuBar->addMenu(ToQString(res_item.text));
        popup->menuAction()->setEnabled((res_item.flags & MF_GRAYED) == 0);
        AddItems(menu, hmenu, popup, res_item.popup, res_item.popupCount);
        const HWND hwnd = window.handle;
        QObject::connect(popup, &QMenu::aboutToShow, popup, [hwnd, hmenu] {
            SendMessage(hwnd, WM_INITMENU, static_cast<WORD>(hmenu), 0);
        });
        menu.popups.emplace_back(popup);
    }
    window.menu = hmenu;
}

void ReleaseMenu(HMENU menu) {
    menus().menus.Take(static_cast<WORD>(menu));
}

bool MenuKey(HWND topLevel, UINT msg, WPARAM wParam) {
    const Window* window = LookupWindow(topLevel);
    if (!window) return false;
    Menu* menu = MenuOf(window->menu);
    if (!menu) return false;
    if (msg == WM_SYSCHAR) {
        const QChar letter = ToQString(std::string(1, static_cast<char>(wParam))).at(0).toUpper();
        for (std::size_t i = 0; i < menu->popups.size(); ++i) {
            const QMenu* popup = menu->popups[i];
            if (popup && Mnemonic(popup->title()) == letter) {
                return OpenPopup(*menu, static_cast<int>(i));
            }
        }
        return false;
    }
    const bool f10 = msg == WM_SYSKEYDOWN && wParam == VK_F1 + 9;
    const bool altAlone = msg == WM_SYSKEYUP && wParam == VK_MENU;
    if (f10 || altAlone) return OpenPopup(*menu, 0);
    return false;
}

std::unique_ptr<Part> NewMenusPart() {
    return std::make_unique<Menus>();
}

void CloseMenus() {
    // A popup left open would take the keys of the next platform's windows.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
}

QMenu* MenuPopup(HWND window, int index) {
    const Menu* menu = MenuOf(GetMenu(window));
    if (!menu || index < 0 || index >= static_cast<int>(menu->popups.size())) return nullptr;
    return menu->popups[static_cast<std::size_t>(index)];
}

bool OpenMenuPopup(HWND window, int index) {
    Menu* menu = MenuOf(GetMenu(window));
    return menu && OpenPopup(*menu, index);
}

QAction* MenuItemAction(HMENU menu, UINT id) {
    Item* item = ItemOf(menu, id, MF_BYCOMMAND);
    return item ? item->action.data() : nullptr;
}

}  // namespace qt

using namespace qt;

// ---- Menus ---------------------------------------------------------------------------------

HMENU GetMenu(HWND hwnd) {
    const Window* window = LookupWindow(hwnd);
    return window ? window->menu : HMENU{};
}

DWORD CheckMenuItem(HMENU menu, UINT id, UINT flags) {
    Item* item = ItemOf(menu, id, flags);
    if (!item) return static_cast<DWORD>(-1);
    const DWORD previous = item->state & MF_CHECKED;
    item->state = (item->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    Apply(*item);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags) {
    const Item* item = ItemOf(menu, id, flags);
    return item ? item->state : static_cast<UINT>(-1);
}

int EnableMenuItem(HMENU menu, UINT id, UINT flags) {
    Item* item = ItemOf(menu, id, flags);
    if (!item) return -1;
    const int previous = static_cast<int>(item->state & (MF_GRAYED | MF_DISABLED));
    item->state = (item->state & MF_CHECKED) | (flags & (MF_GRAYED | MF_DISABLED));
    Apply(*item);
    return previous;
}

// ---- Accelerators --------------------------------------------------------------------------

HACCEL LoadAccelerators(HINSTANCE, const char* name) {
    const AccelTable* table = CurrentPlatform().resources.FindAccelerators(name);
    if (!table) return HACCEL{};
    auto& tables = menus().accelerators;
    for (std::size_t i = 0; i < tables.size(); ++i) {
        if (tables[i] == table) return HACCEL{static_cast<WORD>(i + 1)};
    }
    tables.push_back(table);
    return HACCEL{static_cast<WORD>(tables.size())};
}

int TranslateAccelerator(HWND hwnd, HACCEL accel, MSG* msg) {
    const auto& tables = menus().accelerators;
    const auto index = static_cast<std::size_t>(static_cast<WORD>(accel));
    if (!msg || index == 0 || index > tables.size() || !IsWindow(hwnd)) return FALSE;
    const AccelTable& table = *tables[index - 1];
    const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    const bool character = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
    if (!keyDown && !character) return FALSE;
    constexpr WORD kModifiers = FALT | FCONTROL | FSHIFT;
    for (int i = 0; i < table.count; ++i) {
        const AccelEntry& entry = table.entries[i];
        if (entry.flags & FVIRTKEY) {
            if (!keyDown || entry.key != msg->wParam) continue;
            if ((entry.flags & kModifiers) != (msg->keyState & kModifiers)) continue;
        } else if (!character || entry.key != msg->wParam) {
            continue;
        }
        const UINT cmd = entry.cmd;
        const HMENU bar = GetMenu(hwnd);
        if (GetMenuState(bar, cmd, MF_BYCOMMAND) != static_cast<UINT>(-1)) {
            // The program decides the item's state now, as before its menu opens.
            SendMessage(hwnd, WM_INITMENU, static_cast<WORD>(bar), 0);
            const UINT state = GetMenuState(bar, cmd, MF_BYCOMMAND);
            if (state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED))) return TRUE;
        }
        if (IsWindow(hwnd)) SendMessage(hwnd, WM_COMMAND, cmd, MAKELONG(0, 1));
        return TRUE;
    }
    return FALSE;
}

}  // namespace win
