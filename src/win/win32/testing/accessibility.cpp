// The program's windows as a screen reader walks them, through the system's accessibility:
// the objects found from a window (AccessibleObjectFromWindow) and their children, and the
// events a reader hooks from outside the program's context, which reach it as the test's
// thread takes its messages.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "win/testing.h"
#include "win/win.h"
#include "win/win32/backend.h"
// (after the system's headers)
#include <ole2.h>
#include <oleacc.h>

namespace win::testing {

namespace {

// A role outside the table is given as its decimal number, so it still shows in a tree. Walk and
// DoAccessibleAction compare these names, so renaming one changes what they match.
std::string RoleName(::LONG role) {
    struct Named {
        ::LONG role;
        const char* name;
    };
    static constexpr Named kRoles[] = {
        {ROLE_SYSTEM_PUSHBUTTON, "PushButton"},
        {ROLE_SYSTEM_STATICTEXT, "StaticText"},
        {ROLE_SYSTEM_LIST, "List"},
        {ROLE_SYSTEM_LISTITEM, "ListItem"},
        {ROLE_SYSTEM_CLIENT, "Client"},
        {ROLE_SYSTEM_COMBOBOX, "ComboBox"},
        {ROLE_SYSTEM_CHECKBUTTON, "CheckBox"},
        {ROLE_SYSTEM_GROUPING, "Grouping"},
        {ROLE_SYSTEM_SCROLLBAR, "ScrollBar"},
        {ROLE_SYSTEM_GRAPHIC, "Graphic"},
        {ROLE_SYSTEM_DIALOG, "Dialog"},
        {ROLE_SYSTEM_WINDOW, "Window"},
        {ROLE_SYSTEM_MENUBAR, "MenuBar"},
        {ROLE_SYSTEM_TITLEBAR, "TitleBar"},
        {ROLE_SYSTEM_TEXT, "EditableText"},
        {ROLE_SYSTEM_SPINBUTTON, "SpinBox"},
        {ROLE_SYSTEM_RADIOBUTTON, "RadioButton"},
        {ROLE_SYSTEM_MENUITEM, "MenuItem"},
        {ROLE_SYSTEM_MENUPOPUP, "PopupMenu"},
        {ROLE_SYSTEM_BUTTONDROPDOWN, "ButtonDropDown"},
        {ROLE_SYSTEM_SEPARATOR, "Separator"},
    };
    for (const Named& r : kRoles) {
        if (r.role == role) return r.name;
    }
    return std::to_string(role);
}

// As with roles, an event outside the table is recorded by its number rather than dropped.
std::string EventName(::DWORD event) {
    struct Named {
        ::DWORD event;
        const char* name;
    };
    static constexpr Named kEvents[] = {
        {EVENT_OBJECT_CREATE, "ObjectCreated"},
        {EVENT_OBJECT_DESTROY, "ObjectDestroyed"},
        {EVENT_OBJECT_SHOW, "ObjectShow"},
        {EVENT_OBJECT_HIDE, "ObjectHide"},
        {EVENT_OBJECT_REORDER, "ObjectReorder"},
        {EVENT_OBJECT_FOCUS, "Focus"},
        {EVENT_OBJECT_SELECTION, "Selection"},
        {EVENT_OBJECT_SELECTIONADD, "SelectionAdd"},
        {EVENT_OBJECT_SELECTIONREMOVE, "SelectionRemove"},
        {EVENT_OBJECT_SELECTIONWITHIN, "SelectionWithin"},
        {EVENT_OBJECT_STATECHANGE, "StateChanged"},
        {EVENT_OBJECT_LOCATIONCHANGE, "LocationChanged"},
        {EVENT_OBJECT_NAMECHANGE, "NameChanged"},
        {EVENT_OBJECT_DESCRIPTIONCHANGE, "DescriptionChanged"},
        {EVENT_OBJECT_VALUECHANGE, "ValueChanged"},
        {EVENT_OBJECT_PARENTCHANGE, "ParentChanged"},
        {EVENT_SYSTEM_FOREGROUND, "ForegroundChanged"},
        {EVENT_SYSTEM_MENUSTART, "MenuStart"},
        {EVENT_SYSTEM_MENUEND, "MenuEnd"},
        {EVENT_SYSTEM_MENUPOPUPSTART, "PopupMenuStart"},
        {EVENT_SYSTEM_MENUPOPUPEND, "PopupMenuEnd"},
        {EVENT_SYSTEM_DIALOGSTART, "DialogStart"},
        {EVENT_SYSTEM_DIALOGEND, "DialogEnd"},
    };
    for (const Named& e : kEvents) {
        if (e.event == event) return e.name;
    }
    return std::to_string(event);
}

// Measures first, then converts. The length comes from the BSTR itself, so no terminator is
// counted: a single "é" is one unit in and two bytes out. Null and empty text both give an empty
// string.
std::string Utf8(BSTR text) {
    if (!text) return "";
    const int length = static_cast<int>(SysStringLen(text));
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// The form in which IAccessible takes a child's number; CHILDID_SELF means the object itself. An
// integer variant owns nothing, so callers need not clear it.
VARIANT Child(::LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// An object, or an element of one, with the reference held.
struct Element {
    IAccessible* object = nullptr;
    ::LONG id = CHILDID_SELF;

    Element() = default;
    // Takes over the caller's reference without adding one. Whoever passes a pointer it wants to
    // keep must call AddRef first, as ChildrenOf does.
    Element(IAccessible* o, ::LONG i) : object(o), id(i) {}
    Element(const Element& e) : object(e.object), id(e.id) {
        if (object) object->AddRef();
    }
    Element& operator=(const Element& e) {
        // The copy holds its own reference before the swap, and the old object is released as the
        // copy goes, so assigning an element to itself works too.
        Element copy(e);
        std::swap(object, copy.object);
        std::swap(id, copy.id);
        return *this;
    }
    ~Element() {
        if (object) object->Release();
    }

    std::string Name() const { return Text(&IAccessible::get_accName); }
    std::string Value() const { return Text(&IAccessible::get_accValue); }
    std::string DefaultAction() const { return Text(&IAccessible::get_accDefaultAction); }
    // Any of the text getters, asked about this element. Only S_OK counts: an object without the
    // property answers with another code and gives an empty string. The object must not be null.
    std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) const {
        BSTR text = nullptr;
        const HRESULT hr = (object->*get)(Child(id), &text);
        std::string out = hr == S_OK ? Utf8(text) : "";
        SysFreeString(text);
        return out;
    }
    ::LONG Role() const {
        VARIANT v;
        VariantInit(&v);
        // A role may also come as a string, which the variant then owns; that, like a failure,
        // counts as 0, and the clearing below frees it.
        const ::LONG role =
            object->get_accRole(Child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : 0;
        VariantClear(&v);
        return role;
    }
    ::LONG State() const {
        VARIANT v;
        VariantInit(&v);
        // With no state to read, 0 leaves every flag that Walk tests unset.
        const ::LONG state =
            object->get_accState(Child(id), &v) == S_OK && v.vt == VT_I4 ? v.lVal : 0;
        VariantClear(&v);
        return state;
    }
};

// A child window is two objects to the system, its frame and its client; a reader goes on to
// the client, which is the control. (Wine's frame object has no role at all.)
Element ThroughFrame(IAccessible* object) {
    VARIANT role;
    VariantInit(&role);
    const HRESULT hasRole = object->get_accRole(Child(CHILDID_SELF), &role);
    const bool frame = hasRole == E_NOTIMPL ||
                       (hasRole == S_OK && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_WINDOW);
    VariantClear(&role);
    ::HWND window = nullptr;
    // Only child windows are replaced; a top-level window keeps its frame object.
    if (frame && SUCCEEDED(WindowFromAccessibleObject(object, &window)) && window &&
        (GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD) != 0) {
        IAccessible* client = nullptr;
        if (SUCCEEDED(AccessibleObjectFromWindow(window, static_cast<::DWORD>(OBJID_CLIENT),
                                                 IID_IAccessible,
                                                 reinterpret_cast<void**>(&client))) &&
            client) {
            // The frame is let go only once the client is in hand, so a failure above still
            // returns a usable element.
            object->Release();
            return Element(client, CHILDID_SELF);
        }
    }
    return Element(object, CHILDID_SELF);
}

std::vector<Element> ChildrenOf(const Element& e) {
    std::vector<Element> out;
    // An element known only by its number within an object has no children of its own; asking the
    // object would list its siblings instead.
    if (e.id != CHILDID_SELF) return out;
    ::LONG count = 0;
    if (e.object->get_accChildCount(&count) != S_OK || count <= 0) return out;
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    ::LONG got = 0;
    if (FAILED(AccessibleChildren(e.object, 0, count, children.data(), &got))) return out;
    // The system may fill in fewer entries than the count promised, so only those it reports are
    // read.
    for (::LONG i = 0; i < got; ++i) {
        VARIANT& v = children[static_cast<std::size_t>(i)];
        // A child is either an object in its own right or a number within this one. QueryInterface
        // adds a reference for the new element, and the variant's own is released by the clearing
        // below.
        if (v.vt == VT_DISPATCH && v.pdispVal) {
            IAccessible* child = nullptr;
            if (SUCCEEDED(v.pdispVal->QueryInterface(IID_IAccessible,
                                                     reinterpret_cast<void**>(&child)))) {
                out.push_back(ThroughFrame(child));
            }
        } else if (v.vt == VT_I4) {
            // The new element shares the parent's object and will release it, so it needs a
            // reference of its own.
            e.object->AddRef();
            out.emplace_back(e.object, v.lVal);
        }
        VariantClear(&v);
    }
    return out;
}

// Copies the element and what lies under it into plain data, so the result holds no references to
// the system's objects.
AccessibleNode Walk(const Element& e, int depth) {
    AccessibleNode node;
    node.role = RoleName(e.Role());
    node.name = e.Name();
    node.value = e.Value();
    const ::LONG state = e.State();
    node.selected = (state & STATE_SYSTEM_SELECTED) != 0;
    node.focused = (state & STATE_SYSTEM_FOCUSED) != 0;
    node.checked = (state & STATE_SYSTEM_CHECKED) != 0;
    if (std::string action = e.DefaultAction(); !action.empty()) {
        node.actions.push_back(std::move(action));
    }
    node.keyBinding = e.Text(&IAccessible::get_accKeyboardShortcut);
    // Bounds the recursion. The top is at depth 0, so nodes down to depth 17 are listed, the last
    // of them without their children.
    if (depth > 16) return node;
    const std::vector<Element> children = ChildrenOf(e);
    // A spin button's arrows are how a reader increases and decreases it: its actions.
    if (node.role == "SpinBox") {
        // The arrows show up only as actions, after the spin button's own if it has one, and not
        // as children.
        for (const Element& arrow : children) node.actions.push_back(arrow.DefaultAction());
        return node;
    }
    for (const Element& child : children) node.children.push_back(Walk(child, depth + 1));
    return node;
}

// Searches depth first, each element before its children, and stops at the first match. The copy
// put in found has its own reference, so it outlives the lists made on the way. The depth limit is
// that of Walk, so both reach the same levels.
bool Find(const Element& e, const std::function<bool(const Element&)>& match, int depth,
          Element* found) {
    if (match(e)) {
        *found = e;
        return true;
    }
    if (depth > 16) return false;
    for (const Element& child : ChildrenOf(e)) {
        if (Find(child, match, depth + 1, found)) return true;
    }
    return false;
}

// The client of a top-level window or dialog, as a reader starts on it.
bool Top(HWND window, Element* top) {
    ::HWND real = win32::RealWindow(window);
    IAccessible* object = nullptr;
    // COM has to be started before the object is asked for, and the order of these tests sees to
    // it. On failure the caller's element is left as it was.
    if (!real || !win32::StartCom() ||
        FAILED(AccessibleObjectFromWindow(real, static_cast<::DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object))) ||
        !object) {
        return false;
    }
    *top = Element(object, CHILDID_SELF);
    return true;
}

// ---- Events --------------------------------------------------------------------------------

struct Listener {
    // Null if the system refused the hook; the listener then stays in place and simply hears
    // nothing.
    HWINEVENTHOOK hook = nullptr;
    std::vector<AccessibleEventRecord> events;
};

// From ListenAsScreenReader until the platform goes.
std::unique_ptr<Listener> listening;

void CALLBACK Hear(HWINEVENTHOOK, ::DWORD event, ::HWND hwnd, ::LONG objectId, ::LONG childId,
                   ::DWORD, ::DWORD) {
    // Without a listener there is nowhere to put a record.
    if (!listening) return;
    // The pointer and the caret are the system's, not the program's.
    if (objectId == OBJID_CURSOR || objectId == OBJID_CARET) return;
    AccessibleEventRecord record;
    record.type = EventName(event);
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    // The object is asked as the event is heard, not as it was raised, so name and value are those
    // of this moment. If it can no longer be reached, as after a window is destroyed, the record
    // keeps its type alone.
    if (hwnd &&
        SUCCEEDED(AccessibleObjectFromEvent(hwnd, static_cast<::DWORD>(objectId),
                                            static_cast<::DWORD>(childId), &object, &child)) &&
        object) {
        // The element takes over the reference just given. A child number picks out the part the
        // event was about, such as one item of a list.
        const Element e(object, child.vt == VT_I4 ? child.lVal : CHILDID_SELF);
        record.role = RoleName(e.Role());
        record.name = e.Name();
        record.value = e.Value();
    }
    VariantClear(&child);
    listening->events.push_back(std::move(record));
}

}  // namespace

// A window that can't be reached gives an empty node rather than an error.
AccessibleNode AccessibleTree(HWND window) {
    Element top;
    return Top(window, &top) ? Walk(top, 0) : AccessibleNode{};
}

// Acts on the first element, in the order of Find, whose role and name both match exactly. False
// if there is none, if it doesn't offer the action, or if the system reports that doing it failed.
bool DoAccessibleAction(HWND window, const std::string& role, const std::string& name,
                        const std::string& action) {
    Element top;
    if (!Top(window, &top)) return false;
    Element found;
    const auto match = [&](const Element& e) {
        return RoleName(e.Role()) == role && e.Name() == name;
    };
    if (!Find(top, match, 0, &found)) return false;
    if (found.DefaultAction() != action && found.Role() == ROLE_SYSTEM_SPINBUTTON) {
        // A spin button's action is the default action of one of its arrows.
        for (const Element& arrow : ChildrenOf(found)) {
            if (arrow.DefaultAction() == action)
                return SUCCEEDED(arrow.object->accDoDefaultAction(Child(arrow.id)));
        }
    }
    // The default action is the only one that can be carried out, so a different name is refused
    // rather than doing something else.
    if (found.DefaultAction() != action) return false;
    return SUCCEEDED(found.object->accDoDefaultAction(Child(found.id)));
}

void ListenAsScreenReader() {
    // A second call keeps the hook and the events heard so far.
    if (listening) return;
    win32::StartCom();
    // The listener exists before the hook is set, so Hear has somewhere to record from the first
    // event on.
    listening = std::make_unique<Listener>();
    // Limited to this process, but on all its threads, which the 0 stands for.
    listening->hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Hear, GetCurrentProcessId(), 0,
                                      WINEVENT_OUTOFCONTEXT);
}

// The reader goes with the platform it listened to.
void StopListening() {
    if (!listening) return;
    // Unhooked before the listener goes, since the handle is kept in it. The recorded events go
    // with it, so references from AccessibleEvents end here.
    if (listening->hook) UnhookWinEvent(listening->hook);
    listening.reset();
}

const std::vector<AccessibleEventRecord>& AccessibleEvents() {
    // Lets a reference be returned even when nobody is listening.
    static const std::vector<AccessibleEventRecord> none;
    // This is the live list, not a copy: it grows as more events are heard and empties on
    // ClearAccessibleEvents.
    return listening ? listening->events : none;
}

// Forgets what was heard but leaves the hook in place, so a test can look at the events of one
// step alone.
void ClearAccessibleEvents() {
    if (listening) listening->events.clear();
}

}  // namespace win::testing
