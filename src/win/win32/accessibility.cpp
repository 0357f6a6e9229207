// Screen readers, through the system's accessibility (MSAA): what the program draws itself
// becomes objects a reader can name and press. A program window's client lists its child
// windows and then the areas the program described (SetAccessibleArea), row by row; a key is a
// push button whose default action posts the key's message, as a click on it does. The
// program's Static controls are labels whose value is their text; its list boxes are named by
// their window text and give a line's text without the blanks around it. Everything else is
// the system's own objects, which these stand in front of.

#include <algorithm>
#include <atomic>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "win/win.h"
#include "win/win32/backend.h"
// (after the system's headers)
#include <ole2.h>
#include <oleacc.h>

namespace win::win32 {

namespace {

::LONG ObjectId(::LPARAM lParam) {
    // Object ids such as OBJID_CLIENT are negative 32-bit numbers, and in a 64-bit process lParam
    // may carry one with its upper half either zero or all ones. Cutting to 32 bits first makes
    // both forms compare equal to the constant.
    return static_cast<::LONG>(static_cast<::DWORD>(lParam));
}

// The program's texts are in the Windows character set.
constexpr ::UINT kCharset = 1252;

BSTR Bstr(const std::string& text) {
    // The first call measures and the second one fills. The length is passed explicitly, so the
    // count leaves out a terminator; SysAllocStringLen adds its own. An empty text gives n = 0 and
    // so an empty BSTR, not a null one.
    const int n =
        MultiByteToWideChar(kCharset, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    BSTR out = SysAllocStringLen(nullptr, static_cast<::UINT>(n));
    // A failed allocation goes back to the caller as null, which Text below turns into
    // E_OUTOFMEMORY.
    if (out && n > 0) {
        MultiByteToWideChar(kCharset, 0, text.data(), static_cast<int>(text.size()), out, n);
    }
    return out;
}

std::string WindowTextOf(::HWND real) {
    // One character more than the reported length leaves room for the terminator that
    // GetWindowTextA writes. The reported length may be larger than the text, so the string is
    // then cut to the number of characters really copied; a window with no text, or a failed call,
    // ends as an empty string.
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(real)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(real, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string Trimmed(const std::string& s) {
    // Only spaces count as blanks here, not tabs. With "  7.5 " the first non-blank is at 2 and
    // the last at 4, so 4 - 2 + 1 = 3 characters are kept: "7.5". A text of nothing but blanks has
    // no first one and gives "".
    const std::size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The id a VARIANT names, or -1 for one that names none.
::LONG ChildOf(const VARIANT& v) {
    // The value -1 is neither CHILDID_SELF, which is 0, nor an element's id, which starts at 1.
    // The range checks of the proxies therefore turn it away without a test of their own.
    return v.vt == VT_I4 ? v.lVal : -1;
}

// The BSTR written here belongs to whoever called the accessible object, who has to free it. An
// empty text is still an answer and gives S_OK.
HRESULT Text(BSTR* out, const std::string& text) {
    if (!out) return E_POINTER;
    *out = Bstr(text);
    return *out ? S_OK : E_OUTOFMEMORY;
}

// One of the program's objects, in front of the system's own object for the same window,
// which answers whatever this one leaves to it.
class Proxy : public IAccessible, public IOleWindow {
  public:
    // Takes over the reference to the system's object that the creator holds, without adding one
    // of its own; the creator must not release it as well. The destructor gives it back.
    Proxy(::HWND hwnd, IAccessible* system) : hwnd_(hwnd), system_(system) {}
    virtual ~Proxy() {
        if (system_) system_->Release();
    }
    // A copy would hold the same system reference without having counted it, and both destructors
    // would release it.
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // There are two bases that each derive from IUnknown, so the cast has to pick one.
        // IUnknown is answered through the IAccessible base each time, because COM compares
        // IUnknown pointers to tell whether two interfaces belong to one object. The IOleWindow
        // cast gives another address, that of the second base.
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
            IsEqualIID(riid, IID_IAccessible)) {
            *out = static_cast<IAccessible*>(this);
        } else if (IsEqualIID(riid, IID_IOleWindow)) {
            *out = static_cast<IOleWindow*>(this);
        } else {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The new count is kept in a local, because refs_ is gone once the object has deleted
        // itself and the result still has to be returned.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(::HWND* out) override {
        if (!out) return E_POINTER;
        *out = hwnd_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IDispatch: readers call the object itself.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(::UINT* count) override {
        // Zero says that there is no type information. Together with the refusals below, it leaves
        // late-bound calls by name or number without an answer: a reader has to call the methods
        // of IAccessible directly.
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(::UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, ::UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     ::UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the system's answers, unless a kind of proxy has its own.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        // This and the forwarding methods below share one pattern: Gone is asked first, and a
        // reader holding the object of a closed window gets CO_E_OBJNOTCONNECTED instead of a call
        // into the system's object. Derived proxies override the ones they answer themselves and
        // repeat that test.
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accParent(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(::LONG* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accChildCount(out);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accRole(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, ::LONG* topic) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accFocus(out);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accSelection(out);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(::LONG flags, VARIANT child) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(::LONG* x, ::LONG* y, ::LONG* w, ::LONG* h,
                                          VARIANT child) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->accLocation(x, y, w, h, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(::LONG dir, VARIANT start, VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->accNavigate(dir, start, out);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(::LONG x, ::LONG y, VARIANT* out) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return Gone() ? CO_E_OBJNOTCONNECTED : system_->accDoDefaultAction(child);
    }
    // Names and values are set by the program alone, so a reader's attempt to write one is refused
    // here and does not reach the system's object.
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

  protected:
    // A reader may keep an object after its window, or the whole platform, has gone.
    bool Gone() const { return Running() == nullptr || !::IsWindow(hwnd_); }

    ::HWND hwnd_;
    // An owned reference, held until the destructor. The derived proxies use it for whatever they
    // do not answer.
    IAccessible* system_;

  private:
    // Starts at 1, which is the creator's own reference. Answer gives that one up after handing
    // the object over, so from then on the object lives as long as others hold it.
    std::atomic<ULONG> refs_{1};
};

// ---- A program window's client: its child windows, then its areas ------------------------

class ClientProxy : public Proxy {
  public:
    using Proxy::Proxy;

    HRESULT STDMETHODCALLTYPE get_accChildCount(::LONG* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = static_cast<::LONG>(Windows().size() + Areas().size());
        return S_OK;
    }
    // Ids outside the range are refused, and so is CHILDID_SELF: its Part has neither a window nor
    // an area, so it ends in E_INVALIDARG too. A child window is handed out as an object of its
    // own, with a reference that the caller has to release.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = nullptr;
        const Part part = PartOf(ChildOf(child));
        if (part.window) {
            return AccessibleObjectFromWindow(part.window, static_cast<::DWORD>(OBJID_WINDOW),
                                              IID_IDispatch, reinterpret_cast<void**>(out));
        }
        // An area is an element of this object, with no object of its own.
        return part.area ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return AreaText(
            child, out, [](const AccessibleArea& a) { return &a.name; }, &IAccessible::get_accName);
    }
    // A key has no value: LabelValue gives null for it and the reader gets DISP_E_MEMBERNOTFOUND,
    // while a label with an empty value gets an empty text.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        return AreaText(child, out, LabelValue, &IAccessible::get_accValue);
    }
    // A label's value is its description too, which every reader shows.
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return AreaText(child, out, LabelValue, &IAccessible::get_accDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        // Static because the function below returns its address, and AreaText reads the text after
        // that function has returned.
        static const std::string press = "Press";
        return AreaText(
            child, out, [](const AccessibleArea& a) { return a.message != 0 ? &press : nullptr; },
            &IAccessible::get_accDefaultAction);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return AreaText(child, out, Nothing, &IAccessible::get_accHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return AreaText(child, out, Nothing, &IAccessible::get_accKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        // What is not an area is either the client itself, which the system describes, or
        // something this object does not answer for. A child window's id falls in the second
        // group, since its role comes from the window's own object.
        if (!part.area) return part.self ? system_->get_accRole(child, out) : E_INVALIDARG;
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        // A message of 0 is the mark of a label throughout this class: it decides the role, the
        // read-only state, whether there is a value and whether there is something to press. A new
        // kind of area would have to be told apart in all of these places.
        out->lVal = part.area->message != 0 ? ROLE_SYSTEM_PUSHBUTTON : ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        if (!part.area) return part.self ? system_->get_accState(child, out) : E_INVALIDARG;
        if (!out) return E_POINTER;
        ::LONG state = part.area->message != 0 ? 0 : STATE_SYSTEM_READONLY;
        // An area has no visibility of its own, so it takes that of the window. IsWindowVisible
        // also fails when a parent is hidden, which makes the areas of a hidden parent's client
        // invisible too.
        if (!IsWindowVisible(hwnd_)) state |= STATE_SYSTEM_INVISIBLE;
        out->vt = VT_I4;
        out->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(::LONG* x, ::LONG* y, ::LONG* w, ::LONG* h,
                                          VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        if (!part.area) return part.self ? system_->accLocation(x, y, w, h, child) : E_INVALIDARG;
        if (!x || !y || !w || !h) return E_POINTER;
        const AccessibleArea& a = *part.area;
        // The stored rectangle is put through ToDevice with the window's DPI before its corner is
        // moved to the screen. Width and height come from the converted rectangle, so they are on
        // the same scale as the corner. accHitTest goes the other way, and the two must stay
        // inverse to each other.
        const ::RECT r =
            ToDevice(RECT{a.rect.left, a.rect.top, a.rect.right, a.rect.bottom}, DpiOf(hwnd_));
        ::POINT origin{r.left, r.top};
        ClientToScreen(hwnd_, &origin);
        *x = origin.x;
        *y = origin.y;
        *w = r.right - r.left;
        *h = r.bottom - r.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(::LONG x, ::LONG y, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        ::POINT at{x, y};
        // The reverse of accLocation: from the screen to the client first, then through ToClient
        // to the scale the areas are stored in. Swapping the two steps would scale the window's
        // position on the screen as well as the point.
        ScreenToClient(hwnd_, &at);
        const UINT dpi = DpiOf(hwnd_);
        at = ::POINT{ToClient(at.x, dpi), ToClient(at.y, dpi)};
        const std::vector<AccessibleArea>& areas = Areas();
        for (std::size_t i = 0; i < areas.size(); ++i) {
            // PtInRect leaves out the right and bottom edges, so of two areas that touch, just one
            // claims the shared edge. Where areas overlap, the first in reading order wins. With
            // two child windows the area at index 0 is answered as id 3.
            if (PtInRect(&areas[i].rect, at)) {
                out->vt = VT_I4;
                out->lVal = FirstAreaId() + static_cast<::LONG>(i);
                return S_OK;
            }
        }
        // A point on no area, such as one over a child window or on the bare client, is left to
        // the system's object.
        return system_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(::LONG dir, VARIANT start, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        const ::LONG id = ChildOf(start);
        // Children run from 1 to count, windows first and areas after them. With a count of 5,
        // next from 5 gives 6, which is set back to 0, and previous from 1 gives 0 directly; both
        // mean that there is no such neighbour. The other directions, and a start that names
        // nothing, go to the system.
        const ::LONG count = static_cast<::LONG>(Windows().size() + Areas().size());
        ::LONG to = 0;
        if (id == CHILDID_SELF && dir == NAVDIR_FIRSTCHILD) {
            to = count > 0 ? 1 : 0;
        } else if (id == CHILDID_SELF && dir == NAVDIR_LASTCHILD) {
            to = count;
        } else if (id > 0 && (dir == NAVDIR_NEXT || dir == NAVDIR_PREVIOUS)) {
            to = id + (dir == NAVDIR_NEXT ? 1 : -1);
            if (to > count) to = 0;
        } else {
            return system_->accNavigate(dir, start, out);
        }
        // Set before the early returns, so that a reader who gets S_FALSE finds an empty VARIANT
        // and not what was in it before.
        out->vt = VT_EMPTY;
        if (to <= 0) return S_FALSE;
        // A child window is returned as its own object, whose reference passes to the caller with
        // VT_DISPATCH. An area has none and is returned as a bare number, to be asked about
        // through this object.
        if (const Part part = PartOf(to); part.window) {
            IDispatch* object = nullptr;
            if (FAILED(AccessibleObjectFromWindow(part.window, static_cast<::DWORD>(OBJID_WINDOW),
                                                  IID_IDispatch,
                                                  reinterpret_cast<void**>(&object)))) {
                return S_FALSE;
            }
            out->vt = VT_DISPATCH;
            out->pdispVal = object;
            return S_OK;
        }
        out->vt = VT_I4;
        out->lVal = to;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        if (!part.area) return part.self ? system_->accDoDefaultAction(child) : E_INVALIDARG;
        // A label has nothing to press. For a key the stored message goes through the queue, so
        // the reader's call returns before the program acts on it. PostMessage is given the
        // program's own handle for the window, which OurWindow finds from the system's.
        if (part.area->message == 0) return DISP_E_MEMBERNOTFOUND;
        const AccessibleArea& a = *part.area;
        return PostMessage(OurWindow(hwnd_), a.message, a.wParam, a.lParam) ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accSelect(::LONG flags, VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        // An area can take neither focus nor selection. The client itself can, through the
        // system's object, and a child window is to be asked through its own.
        if (part.area) return DISP_E_MEMBERNOTFOUND;
        return part.self ? system_->accSelect(flags, child) : E_INVALIDARG;
    }

  private:
    // What a child id names: this object, one of its child windows or one of its areas.
    struct Part {
        bool self = false;
        ::HWND window = nullptr;
        // Points into the program's own list of areas and is not a copy. It holds good within one
        // call only: SetAccessibleArea may insert or erase and so move the elements. At most one
        // of the three members is set, and none of them for an id that names nothing.
        const AccessibleArea* area = nullptr;
    };
    // The child windows take the ids from 1 and the areas follow on. With 2 windows and 3 areas,
    // ids 1 and 2 are windows and 3 to 5 are areas; id 4 gives index 4 - 2 - 1 = 1, the second
    // area. AreaChildId further down counts the same way for the events, and the two must agree.
    Part PartOf(::LONG id) const {
        Part part;
        if (id == CHILDID_SELF) {
            part.self = true;
            return part;
        }
        const std::vector<::HWND> windows = Windows();
        const std::vector<AccessibleArea>& areas = Areas();
        if (id >= 1 && id <= static_cast<::LONG>(windows.size())) {
            part.window = windows[static_cast<std::size_t>(id - 1)];
        } else if (id > static_cast<::LONG>(windows.size()) &&
                   id <= static_cast<::LONG>(windows.size() + areas.size())) {
            part.area = &areas[static_cast<std::size_t>(id) - windows.size() - 1];
        }
        return part;
    }
    // Direct children only, in the system's order, hidden ones included. The list is read afresh
    // at each call, so the ids of the areas shift when a child window is created or destroyed.
    std::vector<::HWND> Windows() const {
        std::vector<::HWND> out;
        for (::HWND c = ::GetWindow(hwnd_, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            out.push_back(c);
        }
        return out;
    }
    ::LONG FirstAreaId() const { return static_cast<::LONG>(Windows().size()) + 1; }
    // Goes from the system's handle to the program's and from there to the window's record. It
    // uses find and not the index operator, so that a question does not create a record. The
    // static empty vector gives the reference something lasting to refer to when there is no
    // platform or no record.
    const std::vector<AccessibleArea>& Areas() const {
        static const std::vector<AccessibleArea> none;
        Platform* p = Running();
        if (!p) return none;
        const auto it = p->windowInfo.find(p->windows.Find(hwnd_));
        return it == p->windowInfo.end() ? none : it->second.areas;
    }

    // Returns a pointer and not a text, so that "has no value" (null) stays apart from "has an
    // empty value".
    static const std::string* LabelValue(const AccessibleArea& a) {
        return a.message == 0 ? &a.value : nullptr;
    }
    static const std::string* Nothing(const AccessibleArea&) { return nullptr; }

    // An area's text (none: the area has no such text), else the system's answer for this
    // object itself.
    template <typename Of>
    HRESULT AreaText(VARIANT child, BSTR* out, Of&& of,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*system)(VARIANT, BSTR*)) {
        // The shared path of the text getters above: of picks the text of an area, and system is
        // the getter to call for the client itself. A child window's id gives E_INVALIDARG. A null
        // from of means that the area has no such property, which is not the same as an empty
        // text, answered with S_OK.
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Part part = PartOf(ChildOf(child));
        if (!part.area) return part.self ? (system_->*system)(child, out) : E_INVALIDARG;
        if (!out) return E_POINTER;
        *out = nullptr;
        const std::string* text = of(*part.area);
        if (!text) return DISP_E_MEMBERNOTFOUND;
        return Text(out, *text);
    }
};

// ---- The program's Static controls: labels whose value is what they show -----------------

class StaticProxy : public Proxy {
  public:
    using Proxy::Proxy;

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return E_INVALIDARG;
        return Text(out, WindowTextOf(hwnd_));
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        // Name and value are the same text on purpose: a reader that announces just one of the two
        // still says what the label shows.
        return get_accName(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return E_INVALIDARG;
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        out->lVal = ROLE_SYSTEM_STATICTEXT;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        // The system fills in the state first and the flag is added to it. The order of the tests
        // matters: out is looked at only after a call that succeeded, so a failed answer is passed
        // on untouched.
        const HRESULT hr = system_->get_accState(child, out);
        if (hr == S_OK && out->vt == VT_I4) out->lVal |= STATE_SYSTEM_READONLY;
        return hr;
    }
};

// ---- The program's list boxes: a list of its lines ----------------------------------------

// The ids first..last, in turn: the elements a reader is given of an object.
class IdEnumerator : public IEnumVARIANT {
  public:
    // at_ counts from first and is not an id itself: the next id is first + at_. A range whose
    // last lies below its first is empty, and Next then gives nothing. The new object starts with
    // one reference, which belongs to whoever asked for it.
    IdEnumerator(::LONG first, ::LONG last, ::LONG at = 0) : first_(first), last_(last), at_(at) {}
    virtual ~IdEnumerator() = default;
    IdEnumerator(const IdEnumerator&) = delete;
    IdEnumerator& operator=(const IdEnumerator&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IEnumVARIANT)) {
            return E_NOINTERFACE;
        }
        *out = static_cast<IEnumVARIANT*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG n = 0;
        // Stops at the count asked for or at the end of the range, whichever comes first, and
        // tells the second case by S_FALSE. For the ids 3 to 5, Next(2) gives 3 and 4 with S_OK; a
        // second Next(2) gives just 5, sets fetched to 1 and returns S_FALSE.
        for (; n < count && first_ + at_ <= last_; ++n, ++at_) {
            VariantInit(&out[n]);
            out[n].vt = VT_I4;
            out[n].lVal = first_ + at_;
        }
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
        // What is left bounds the step. For the ids 3 to 5 with at_ at 1, room is 5 - 3 + 1 - 1 =
        // 2, so skipping 5 moves by 2 to the end and returns S_FALSE.
        const ::LONG room = std::max<::LONG>(0, last_ - first_ + 1 - at_);
        const ::LONG step = std::min<::LONG>(room, static_cast<::LONG>(count));
        at_ += step;
        return step == static_cast<::LONG>(count) ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) override {
        // The copy starts where this one stands and then moves on its own.
        if (!out) return E_POINTER;
        *out = new IdEnumerator(first_, last_, at_);
        return S_OK;
    }

  private:
    ::LONG first_;
    ::LONG last_;
    ::LONG at_;
    std::atomic<ULONG> refs_{1};
};

// A Tape line is blanks, the text and its symbol: the reader is given the text. The lines are
// elements of the list, numbered from 1 as the system numbers a list box's items (and tells
// of their selection). Blank lines before the first line with a text are padding (a new
// Tape's lead-in, which puts its newest line at the bottom): a reader is not given them.
class ListProxy : public Proxy {
  public:
    using Proxy::Proxy;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        // Each request gets a new enumerator with its own position, starting after the padding.
        // The ids need not start at 1: with 10 lines of which 3 are padding there are 7 children,
        // numbered 4 to 10. A reader that counted from 1 to 7 by itself would ask for the padding
        // and miss the last three.
        if (!IsEqualIID(riid, IID_IEnumVARIANT)) return Proxy::QueryInterface(riid, out);
        if (!out) return E_POINTER;
        *out = nullptr;
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        *out = static_cast<IEnumVARIANT*>(new IdEnumerator(LeadIn() + 1, Count()));
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE get_accChildCount(::LONG* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = Count() - LeadIn();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = nullptr;
        // A line is an element without an object, hence S_FALSE and null. CHILDID_SELF is not a
        // line, so it is refused like any unknown id.
        return IsLine(ChildOf(child)) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) {
            // The window's text is the list's name. Without one, the system's object may still
            // have a name to give.
            const std::string name = WindowTextOf(hwnd_);
            return name.empty() ? system_->get_accName(child, out) : Text(out, name);
        }
        if (!IsLine(id)) return E_INVALIDARG;
        const auto index = static_cast<::WPARAM>(id - 1);
        // LB_GETTEXTLEN leaves out the terminator, and an error is negative; either way the buffer
        // has at least the one byte that an empty line needs. LB_GETTEXT then returns the length
        // copied, or a negative number for an error, which becomes an empty text. Ids start at 1
        // and list box indexes at 0.
        const auto length = SendMessageA(hwnd_, LB_GETTEXTLEN, index, 0);
        std::string line(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
        const auto got =
            SendMessageA(hwnd_, LB_GETTEXT, index, reinterpret_cast<::LPARAM>(line.data()));
        line.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        return Text(out, Trimmed(line));
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (IsLine(ChildOf(child))) return DISP_E_MEMBERNOTFOUND;
        return system_->get_accValue(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        const ::LONG id = ChildOf(child);
        if (id != CHILDID_SELF && !IsLine(id)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = id == CHILDID_SELF ? ROLE_SYSTEM_LIST : ROLE_SYSTEM_LISTITEM;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->get_accState(child, out);
        if (!out) return E_POINTER;
        if (!IsLine(id)) return E_INVALIDARG;
        ::LONG state = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_READONLY;
        // Selected gives 0 when nothing is selected, and id is at least 1 here, so the two cannot
        // meet by accident. Focus is judged by whether the list's top-level window is in front,
        // not by whether the list box has the keyboard.
        if (id == Selected()) {
            state |= STATE_SYSTEM_SELECTED;
            // The selected line is where a person browsing the Tape is.
            if (GetForegroundWindow() == GetAncestor(hwnd_, GA_ROOT)) state |= STATE_SYSTEM_FOCUSED;
        }
        // A line is off the screen when it lies above the first one shown, when its rectangle
        // cannot be had, or when it starts at or below the bottom edge. With a top index of 4, id
        // 4 (index 3) is off and id 5 is on. A line cut by the bottom edge still counts as shown.
        const auto top = static_cast<::LONG>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0));
        ::RECT line{};
        ::RECT client{};
        GetClientRect(hwnd_, &client);
        if (id - 1 < top ||
            SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<::WPARAM>(id - 1),
                         reinterpret_cast<::LPARAM>(&line)) == LB_ERR ||
            line.top >= client.bottom) {
            state |= STATE_SYSTEM_OFFSCREEN;
        }
        out->vt = VT_I4;
        out->lVal = state;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (IsLine(ChildOf(child))) return DISP_E_MEMBERNOTFOUND;
        return system_->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        // An empty VARIANT with S_FALSE says that the focus is elsewhere. When the list box has
        // it, the answer is the selected line, or the list itself if none is selected. This is
        // stricter than the focused state of a line, which asks only for the window in front.
        if (::GetFocus() != hwnd_) {
            out->vt = VT_EMPTY;
            return S_FALSE;
        }
        out->vt = VT_I4;
        out->lVal = Selected() > 0 ? Selected() : CHILDID_SELF;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        // At most one line is selected, so the answer is a plain id and not an enumerator. A
        // selected padding line counts as none, because Selected leaves it out.
        if (Selected() <= 0) {
            out->vt = VT_EMPTY;
            return S_FALSE;
        }
        out->vt = VT_I4;
        out->lVal = Selected();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(::LONG* x, ::LONG* y, ::LONG* w, ::LONG* h,
                                          VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->accLocation(x, y, w, h, child);
        if (!x || !y || !w || !h) return E_POINTER;
        ::RECT line{};
        // IsLine comes first, so that no rectangle is asked for an id in the padding or past the
        // end. What comes back is in client coordinates; the corner is moved to the screen below,
        // and the size is taken as it is.
        if (!IsLine(id) || SendMessageA(hwnd_, LB_GETITEMRECT, static_cast<::WPARAM>(id - 1),
                                        reinterpret_cast<::LPARAM>(&line)) == LB_ERR) {
            return E_INVALIDARG;
        }
        ::POINT origin{line.left, line.top};
        ::ClientToScreen(hwnd_, &origin);
        *x = origin.x;
        *y = origin.y;
        *w = line.right - line.left;
        *h = line.bottom - line.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(::LONG x, ::LONG y, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        ::POINT at{x, y};
        ::ScreenToClient(hwnd_, &at);
        ::RECT client{};
        GetClientRect(hwnd_, &client);
        // LB_ITEMFROMPOINT names the nearest line even for a point outside, so the client area is
        // tested first and its high word, set for a point outside, afterwards. The low word is the
        // index: 6 becomes id 7. A point on the padding fails IsLine and goes to the system.
        if (::PtInRect(&client, at)) {
            const auto hit = static_cast<::DWORD>(
                SendMessageA(hwnd_, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y)));
            if (HIWORD(hit) == 0 && IsLine(static_cast<::LONG>(LOWORD(hit)) + 1)) {
                out->vt = VT_I4;
                out->lVal = static_cast<::LONG>(LOWORD(hit)) + 1;
                return S_OK;
            }
        }
        return system_->accHitTest(x, y, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(::LONG flags, VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->accSelect(flags, child);
        if (!IsLine(id)) return E_INVALIDARG;
        if (flags & SELFLAG_TAKEFOCUS) ::SetFocus(hwnd_);
        // LB_SETCURSEL replaces the selection, so adding a line comes to the same as taking it.
        // The focus is moved before the selection when both are asked for. Flags other than these
        // three change nothing and still give S_OK.
        if (flags & (SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION)) {
            SendMessageA(hwnd_, LB_SETCURSEL, static_cast<::WPARAM>(id - 1), 0);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(::LONG dir, VARIANT start, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        const ::LONG id = ChildOf(start);
        ::LONG to = 0;
        // Moves stay between the end of the padding and the last line. With 10 lines and 3 of
        // padding, the first child is 4 and the last 10; next from 10 and previous from 4 both
        // give 0, which is answered as empty with S_FALSE. An unknown start also leaves 0, while
        // other moves from the list itself go to the system.
        if (id == CHILDID_SELF && dir == NAVDIR_FIRSTCHILD) {
            to = Count() > LeadIn() ? LeadIn() + 1 : 0;
        } else if (id == CHILDID_SELF && dir == NAVDIR_LASTCHILD) {
            to = Count() > LeadIn() ? Count() : 0;
        } else if (IsLine(id) && (dir == NAVDIR_NEXT || dir == NAVDIR_DOWN)) {
            to = id < Count() ? id + 1 : 0;
        } else if (IsLine(id) && (dir == NAVDIR_PREVIOUS || dir == NAVDIR_UP)) {
            to = IsLine(id - 1) ? id - 1 : 0;
        } else if (id == CHILDID_SELF) {
            return system_->accNavigate(dir, start, out);
        }
        out->vt = to > 0 ? VT_I4 : VT_EMPTY;
        out->lVal = to;
        return to > 0 ? S_OK : S_FALSE;
    }

  private:
    ::LONG Count() const {
        // An error comes back as a negative number and is taken as an empty list.
        const auto n = SendMessageA(hwnd_, LB_GETCOUNT, 0, 0);
        return n < 0 ? 0 : static_cast<::LONG>(n);
    }
    // Both bounds are asked of the list box again at each call, so an answer follows lines added
    // since the last one. If all the lines are blank, LeadIn equals Count and no id passes.
    bool IsLine(::LONG id) const { return id > LeadIn() && id <= Count(); }
    // The selected line's id; 0 for none.
    ::LONG Selected() const {
        const auto index = SendMessageA(hwnd_, LB_GETCURSEL, 0, 0);
        const ::LONG id = index < 0 ? 0 : static_cast<::LONG>(index) + 1;
        return IsLine(id) ? id : 0;
    }
    ::LONG LeadIn() const {
        // Stops at the first line that has something other than blanks; blank lines after it are
        // ordinary lines and keep their ids. For the lines "", "  " and "5 +" the result is 2, and
        // the first id given out is 3. A line whose length is 0 or an error counts as blank.
        const ::LONG count = Count();
        ::LONG blank = 0;
        for (; blank < count; ++blank) {
            const auto index = static_cast<::WPARAM>(blank);
            const auto length = SendMessageA(hwnd_, LB_GETTEXTLEN, index, 0);
            if (length <= 0) continue;
            std::string line(static_cast<std::size_t>(length) + 1, '\0');
            const auto got =
                SendMessageA(hwnd_, LB_GETTEXT, index, reinterpret_cast<::LPARAM>(line.data()));
            line.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
            if (!Trimmed(line).empty()) break;
        }
        return blank;
    }
};

// ---- A dialog's controls: named after the texts beside them -----------------------------

std::string ControlText(::HWND control) {
    // The '&' marks a control's access key and is not part of what is shown: "&Start" becomes
    // "Start".
    std::string text = WindowTextOf(control);
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return Trimmed(text);
}

// A class name longer than the buffer is cut to 15 characters and so cannot match a short one by
// mistake. The mask takes the type out of the style, without flags such as the notify bit. A
// static control without text is not counted, since it could not name anything.
bool IsStaticText(::HWND control) {
    char name[16] = "";
    GetClassNameA(control, name, sizeof name);
    if (lstrcmpiA(name, "static") != 0) return false;
    const auto style = static_cast<::DWORD>(GetWindowLongPtrA(control, GWL_STYLE)) & SS_TYPEMASK;
    return style != SS_ICON && style != SS_BITMAP && !ControlText(control).empty();
}

// The static text that names a control: one it lies over (a spin's arrows over the time they
// change), else the nearest before it in the dialog's order, else the nearest after it.
std::string NamingText(::HWND control) {
    const ::HWND dialog = ::GetParent(control);
    std::vector<::HWND> controls;
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        controls.push_back(c);
    }
    // A control without a parent, or one no longer among its parent's children, is not found and
    // gets no name.
    const auto at = std::find(controls.begin(), controls.end(), control);
    if (at == controls.end()) return "";
    ::RECT place{};
    ::GetWindowRect(control, &place);
    for (::HWND c : controls) {
        ::RECT other{};
        ::RECT both{};
        // All rectangles are in screen coordinates, so they can be compared directly.
        // IntersectRect fails when two of them merely touch, so a label that ends where the
        // control begins is not taken here but by the order of the controls below.
        if (c != control && IsStaticText(c) && ::GetWindowRect(c, &other) &&
            ::IntersectRect(&both, &place, &other)) {
            return ControlText(c);
        }
    }
    // Walks back from the control. The step is taken before the read, so the control itself is
    // skipped and the loop ends at the first one. With the order "From", field, "To", the field is
    // named "From".
    for (auto it = at; it != controls.begin();) {
        if (IsStaticText(*--it)) return ControlText(*it);
    }
    for (auto it = at + 1; it != controls.end(); ++it) {
        if (IsStaticText(*it)) return ControlText(*it);
    }
    return "";
}

class DialogControlProxy : public Proxy {
  public:
    using Proxy::Proxy;

    // A control with a text of its own (a button, a group box's title) is named by it; an
    // icon's text is its resource's name, which says nothing to a person unless nothing else
    // names it; a rule is named by nothing.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return system_->get_accName(child, out);
        char name[16] = "";
        GetClassNameA(hwnd_, name, sizeof name);
        const auto style = static_cast<::DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
        const bool icon = lstrcmpiA(name, "static") == 0 && (style & SS_TYPEMASK) == SS_ICON;
        // A drop-down list's text is the entry it shows, its value: its label names it.
        std::string text = icon || Sort() == Role::Combo ? "" : ControlText(hwnd_);
        // A rule is answered with an empty text before the search below, which would otherwise
        // give it the name of a label nearby.
        if (Sort() == Role::Rule) return Text(out, "");
        // From the best name to the last resort: the control's own text, then a label near it,
        // then the raw window text. The last matters for controls whose own text was passed over
        // above: an icon with no label gets its resource's name after all, a drop-down list the
        // entry it shows.
        if (text.empty()) text = NamingText(hwnd_);
        if (text.empty()) text = WindowTextOf(hwnd_);
        return Text(out, text);
    }
    // A drop-down list's value is the entry it shows.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF || Sort() != Role::Combo) {
            return system_->get_accValue(child, out);
        }
        // With no entry chosen the index is negative, and the value is an empty text with S_OK.
        // Otherwise the entry is read in two steps, its length and then its text, with room for
        // the terminator and errors taken as empty.
        const auto index = SendMessageA(hwnd_, CB_GETCURSEL, 0, 0);
        std::string entry;
        if (index >= 0) {
            const auto length =
                SendMessageA(hwnd_, CB_GETLBTEXTLEN, static_cast<::WPARAM>(index), 0);
            entry.assign(length > 0 ? static_cast<std::size_t>(length) + 1 : 1, '\0');
            const auto got = SendMessageA(hwnd_, CB_GETLBTEXT, static_cast<::WPARAM>(index),
                                          reinterpret_cast<::LPARAM>(entry.data()));
            entry.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
        }
        return Text(out, entry);
    }
    // The roles the system gives these controls, where its own objects do not tell them.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Role sort = Sort();
        // What this class does not recognise is left to the system. That is why the case for Other
        // in the switch below has nothing to do: it cannot be reached.
        if (ChildOf(child) != CHILDID_SELF || sort == Role::Other) {
            return system_->get_accRole(child, out);
        }
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        switch (sort) {
            case Role::Button:
                out->lVal = ROLE_SYSTEM_PUSHBUTTON;
                break;
            case Role::Check:
                out->lVal = ROLE_SYSTEM_CHECKBUTTON;
                break;
            case Role::Group:
                out->lVal = ROLE_SYSTEM_GROUPING;
                break;
            case Role::Combo:
                out->lVal = ROLE_SYSTEM_COMBOBOX;
                break;
            case Role::Text:
                out->lVal = ROLE_SYSTEM_STATICTEXT;
                break;
            case Role::Graphic:
                out->lVal = ROLE_SYSTEM_GRAPHIC;
                break;
            case Role::Rule:
                out->lVal = ROLE_SYSTEM_SEPARATOR;
                break;
            case Role::Other:
                break;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        // The system's flags come first and the class adds to them. Nothing is added unless the
        // call succeeded, gave a number and was about the control itself, because out->lVal has no
        // meaning otherwise.
        const HRESULT hr = system_->get_accState(child, out);
        if (hr != S_OK || ChildOf(child) != CHILDID_SELF || !out || out->vt != VT_I4) return hr;
        const Role sort = Sort();
        if (sort == Role::Check && SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            out->lVal |= STATE_SYSTEM_CHECKED;
        }
        // Asks the button itself instead of reading its style at creation: the dialog moves the
        // default from button to button as the focus moves, and the reply to WM_GETDLGCODE tells
        // how it stands now.
        if (sort == Role::Button &&
            (SendMessageA(hwnd_, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON)) {
            out->lVal |= STATE_SYSTEM_DEFAULT;
        }
        if (sort == Role::Text || sort == Role::Graphic) out->lVal |= STATE_SYSTEM_READONLY;
        if (sort == Role::Combo && SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0)) {
            out->lVal |= STATE_SYSTEM_EXPANDED;
        } else if (sort == Role::Combo) {
            out->lVal |= STATE_SYSTEM_COLLAPSED;
        }
        return hr;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return system_->get_accDefaultAction(child, out);
        // The action is named after what it would do at this moment: a checked box offers
        // "Uncheck", an open list "Close". The name changes with the control and is not to be
        // kept.
        switch (Sort()) {
            case Role::Button:
                return Text(out, "Press");
            case Role::Check:
                return Text(out, SendMessageA(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED ? "Uncheck"
                                                                                       : "Check");
            case Role::Combo:
                return Text(out, SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0) ? "Close" : "Open");
            default:
                return system_->get_accDefaultAction(child, out);
        }
    }
    // As a click on it: posted, so that the reader is answered before the dialog acts.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const Role sort = Sort();
        if (ChildOf(child) != CHILDID_SELF) return system_->accDoDefaultAction(child);
        // Posting succeeds for a disabled control as well, so without this test the reader would
        // be told S_OK for a press that has no effect.
        if ((sort == Role::Button || sort == Role::Check || sort == Role::Combo) &&
            !::IsWindowEnabled(hwnd_)) {
            return E_FAIL;
        }
        switch (sort) {
            case Role::Button:
            case Role::Check:
                return ::PostMessageA(hwnd_, BM_CLICK, 0, 0) ? S_OK : E_FAIL;
            case Role::Combo: {
                // Toggles the list: its state is read now, and the opposite is asked for when the
                // posted message is handled.
                const bool open = SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0) != 0;
                return ::PostMessageA(hwnd_, CB_SHOWDROPDOWN, open ? FALSE : TRUE, 0) ? S_OK
                                                                                      : E_FAIL;
            }
            default:
                return system_->accDoDefaultAction(child);
        }
    }

  private:
    enum class Role { Button, Check, Group, Combo, Text, Graphic, Rule, Other };
    // Works the kind out from the class and style at each call and keeps nothing, so a control
    // whose style changes is seen as it is now. Class names are compared without regard to case.
    Role Sort() const {
        char name[16] = "";
        GetClassNameA(hwnd_, name, sizeof name);
        const auto style = static_cast<::DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
        if (lstrcmpiA(name, "button") == 0) {
            // The low four bits of a button's style are its type, and the higher ones are flags
            // that would make the comparison fail. Radio buttons and other types fall to Other and
            // so to the system's answers.
            switch (style & 0x0F) {
                case BS_PUSHBUTTON:
                case BS_DEFPUSHBUTTON:
                    return Role::Button;
                case BS_CHECKBOX:
                case BS_AUTOCHECKBOX:
                    return Role::Check;
                case BS_GROUPBOX:
                    return Role::Group;
                default:
                    return Role::Other;
            }
        }
        if (lstrcmpiA(name, "combobox") == 0) return Role::Combo;
        if (lstrcmpiA(name, "static") != 0) return Role::Other;
        switch (style & SS_TYPEMASK) {
            case SS_ICON:
            case SS_BITMAP:
                return Role::Graphic;
            case SS_BLACKRECT:
            case SS_GRAYRECT:
            case SS_WHITERECT:
            case SS_BLACKFRAME:
            case SS_GRAYFRAME:
            case SS_WHITEFRAME:
            case SS_ETCHEDHORZ:
            case SS_ETCHEDVERT:
            case SS_ETCHEDFRAME:
                return Role::Rule;
            default:
                return Role::Text;
        }
    }
};

// ---- A dialog's scroll bar: a spin button -------------------------------------------------

// Named by its text, its value what the program says it sets. Its two arrows are its elements
// (1 the upper, 2 the lower), each pressed as a click on it is.
class SpinProxy : public Proxy {
  public:
    using Proxy::Proxy;

    HRESULT STDMETHODCALLTYPE get_accChildCount(::LONG* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = 2;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = nullptr;
        return IsArrow(ChildOf(child)) ? S_FALSE : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return Text(out, ControlText(hwnd_));
        if (!IsArrow(id)) return E_INVALIDARG;
        return Text(out, Action(id));
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        // The text last given to SetAccessibleValue for this scroll bar. A window without a
        // record, or one for which nothing was said, gives an empty value with S_OK.
        const WindowInfo* info = InfoOf(OurWindow(hwnd_));
        return Text(out, info ? info->accessibleValue : std::string());
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        const ::LONG id = ChildOf(child);
        if (id != CHILDID_SELF && !IsArrow(id)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = id == CHILDID_SELF ? ROLE_SYSTEM_SPINBUTTON : ROLE_SYSTEM_PUSHBUTTON;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->get_accState(child, out);
        if (!out) return E_POINTER;
        if (!IsArrow(id)) return E_INVALIDARG;
        out->vt = VT_I4;
        out->lVal = ::IsWindowEnabled(hwnd_) ? 0 : STATE_SYSTEM_UNAVAILABLE;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        if (!IsArrow(id)) return E_INVALIDARG;
        return Text(out, Action(id));
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->get_accKeyboardShortcut(child, out);
        if (!IsArrow(id)) return E_INVALIDARG;
        return Text(out, id == kUpper ? "Up" : "Down");
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return DISP_E_MEMBERNOTFOUND;
        if (!IsArrow(id)) return E_INVALIDARG;
        if (!::IsWindowEnabled(hwnd_)) return E_FAIL;
        // As a click on the arrow: the step, then the end of the scroll.
        const ::HWND dialog = ::GetParent(hwnd_);
        // The dialog gets the scroll bar's handle in lParam, as it does when the control itself
        // reports a scroll; that is how it can tell several of them apart. The second message is
        // posted only if the first was, and the queue keeps their order.
        const auto from = reinterpret_cast<::LPARAM>(hwnd_);
        const ::WPARAM code = id == kUpper ? SB_LINEUP : SB_LINEDOWN;
        const bool posted = ::PostMessageA(dialog, WM_VSCROLL, code, from) &&
                            ::PostMessageA(dialog, WM_VSCROLL, SB_ENDSCROLL, from);
        return posted ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE accLocation(::LONG* x, ::LONG* y, ::LONG* w, ::LONG* h,
                                          VARIANT child) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        const ::LONG id = ChildOf(child);
        if (id == CHILDID_SELF) return system_->accLocation(x, y, w, h, child);
        if (!x || !y || !w || !h) return E_POINTER;
        if (!IsArrow(id)) return E_INVALIDARG;
        ::RECT r{};
        ::GetWindowRect(hwnd_, &r);
        // An arrow is as tall as the bar is wide, but at most half the bar's height. A bar 20 wide
        // and 60 tall has arrows of 20 at its top and bottom with a gap between; one 20 wide and
        // 30 tall has two of 15 that meet.
        const ::LONG arrow = std::min<::LONG>(r.right - r.left, (r.bottom - r.top) / 2);
        *x = r.left;
        *y = id == kUpper ? r.top : r.bottom - arrow;
        *w = r.right - r.left;
        *h = arrow;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(::LONG dir, VARIANT start, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        const ::LONG id = ChildOf(start);
        ::LONG to = 0;
        // The arrows lie one above the other, so down means the same as next and up the same as
        // previous. Going on from the lower or back from the upper gives an empty answer.
        if (id == CHILDID_SELF && dir == NAVDIR_FIRSTCHILD) {
            to = kUpper;
        } else if (id == CHILDID_SELF && dir == NAVDIR_LASTCHILD) {
            to = kLower;
        } else if (id == kUpper && (dir == NAVDIR_NEXT || dir == NAVDIR_DOWN)) {
            to = kLower;
        } else if (id == kLower && (dir == NAVDIR_PREVIOUS || dir == NAVDIR_UP)) {
            to = kUpper;
        } else if (id == CHILDID_SELF) {
            return system_->accNavigate(dir, start, out);
        }
        out->vt = to > 0 ? VT_I4 : VT_EMPTY;
        out->lVal = to;
        return to > 0 ? S_OK : S_FALSE;
    }

  private:
    static constexpr ::LONG kUpper = 1;
    static constexpr ::LONG kLower = 2;
    static bool IsArrow(::LONG id) { return id == kUpper || id == kLower; }
    // The action's name is the arrow's: a reader says what pressing it does.
    static std::string Action(::LONG id) { return id == kUpper ? "Increase" : "Decrease"; }
};

// ---- A dialog: named by its caption --------------------------------------------------------

class DialogProxy : public Proxy {
  public:
    using Proxy::Proxy;

    // Its children are its controls, in the dialog's order.
    HRESULT STDMETHODCALLTYPE get_accChildCount(::LONG* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = static_cast<::LONG>(Controls().size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (!out) return E_POINTER;
        *out = nullptr;
        const std::vector<::HWND> controls = Controls();
        const ::LONG id = ChildOf(child);
        // Ids start at 1, so the dialog itself (0) is refused here. Asking for OBJID_WINDOW gives
        // the control's window object, a question that ControlProc leaves to the system;
        // ControlProc answers only for the client.
        if (id < 1 || id > static_cast<::LONG>(controls.size())) return E_INVALIDARG;
        return AccessibleObjectFromWindow(controls[static_cast<std::size_t>(id - 1)],
                                          static_cast<::DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return system_->get_accName(child, out);
        return Text(out, WindowTextOf(hwnd_));
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        if (Gone()) return CO_E_OBJNOTCONNECTED;
        if (ChildOf(child) != CHILDID_SELF) return system_->get_accRole(child, out);
        if (!out) return E_POINTER;
        out->vt = VT_I4;
        out->lVal = ROLE_SYSTEM_DIALOG;
        return S_OK;
    }

  private:
    std::vector<::HWND> Controls() const {
        std::vector<::HWND> out;
        for (::HWND c = ::GetWindow(hwnd_, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            out.push_back(c);
        }
        return out;
    }
};

// Client is used for program windows by AnswerGetObject. The other kinds are chosen by
// KindOfControl from marks on the window and its class.
enum class ProxyKind { Client, Static, List, DialogControl, Spin, Dialog };

// The object answering WM_GETOBJECT for a window's client, made afresh for each question.
bool Answer(::HWND real, ProxyKind kind, ::WPARAM wParam, ::LRESULT* answer) {
    // On false, answer is left untouched and the caller goes on with the usual handling of the
    // message, so a failure costs the reader no more than the program's own names.
    if (!StartCom()) return false;
    IAccessible* system = nullptr;
    // Makes the system's standard object directly, without sending the window another
    // WM_GETOBJECT, so this does not lead back here. The reference it gives passes to the proxy
    // made below.
    if (FAILED(CreateStdAccessibleObject(real, OBJID_CLIENT, IID_IAccessible,
                                         reinterpret_cast<void**>(&system))) ||
        !system) {
        return false;
    }
    Proxy* proxy = nullptr;
    switch (kind) {
        case ProxyKind::Client:
            proxy = new ClientProxy(real, system);
            break;
        case ProxyKind::Static:
            proxy = new StaticProxy(real, system);
            break;
        case ProxyKind::List:
            proxy = new ListProxy(real, system);
            break;
        case ProxyKind::DialogControl:
            proxy = new DialogControlProxy(real, system);
            break;
        case ProxyKind::Spin:
            proxy = new SpinProxy(real, system);
            break;
        case ProxyKind::Dialog:
            proxy = new DialogProxy(real, system);
            break;
    }
    *answer = LresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(proxy));
    // LresultFromObject has taken what references it needs, so the creator's own is dropped. If it
    // took none, this call deletes the proxy, and the system's object with it.
    proxy->Release();
    return true;
}

constexpr const char* kDialogControl = "hourMillDialogControl";
constexpr const char* kDialog = "hourMillDialog";

// The system's procedure of each control we subclassed, kept here rather than in a property of
// the window: every message a control gets looks it up, and a property costs the system more
// than the message.
std::unordered_map<::HWND, WNDPROC>& SystemProcs() {
    // There is no lock, so the map is to be used from the thread that owns the windows.
    // ControlProc takes an entry out when its window is destroyed.
    static std::unordered_map<::HWND, WNDPROC> procs;
    return procs;
}

ProxyKind KindOfControl(::HWND hwnd) {
    char name[16] = "";
    GetClassNameA(hwnd, name, sizeof name);
    // The marks are looked at before the class: a label or list box inside a dialog counts as a
    // dialog's control, not as one of the main window's. What has no mark was subclassed by
    // DescribeControl, which takes just two kinds, so whatever is not a static control is a list
    // box.
    if (GetPropA(hwnd, kDialog)) return ProxyKind::Dialog;
    if (GetPropA(hwnd, kDialogControl)) {
        return lstrcmpiA(name, "scrollbar") == 0 ? ProxyKind::Spin : ProxyKind::DialogControl;
    }
    return lstrcmpiA(name, "static") == 0 ? ProxyKind::Static : ProxyKind::List;
}

::LRESULT CALLBACK ControlProc(::HWND hwnd, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    const auto found = SystemProcs().find(hwnd);
    if (found == SystemProcs().end()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    // Copied out of the map, because the call below may run other messages that add or remove
    // entries, after which the iterator may no longer be valid.
    const WNDPROC system = found->second;
    if (msg == WM_GETOBJECT && ObjectId(lParam) == OBJID_CLIENT && Running()) {
        ::LRESULT object = 0;
        if (Answer(hwnd, KindOfControl(hwnd), wParam, &object)) return object;
    }
    // The system's procedure goes first and the steps below build on what it did: the focus is
    // drawn over the finished picture, a changed text can be read back when its event is raised,
    // and the clean-up follows the last message.
    const ::LRESULT answer = CallWindowProcA(system, hwnd, msg, wParam, lParam);
    // Asking a control's kind costs the system three calls: only for the messages a spin's focus
    // needs, not for every line a list box is given.
    const bool repaint =
        msg == WM_SETFOCUS || msg == WM_KILLFOCUS || msg == WM_LBUTTONUP || msg == WM_KEYUP;
    // The message is compared before the kind is asked, so other messages do not pay for that
    // question. A change of focus or the end of a press only marks the control for painting; the
    // WM_PAINT that follows comes through here again and draws the focus.
    if ((msg == WM_PAINT || repaint) && KindOfControl(hwnd) == ProxyKind::Spin) {
        if (msg == WM_PAINT) DrawSpinFocus(hwnd);
        // A press redraws the arrow without the focus: it is drawn again once let go.
        if (repaint) ::InvalidateRect(hwnd, nullptr, FALSE);
    }
    // A text the program writes is told, a dialog's as the main window's.
    if (msg == WM_SETTEXT && answer &&
        (KindOfControl(hwnd) == ProxyKind::Static || IsStaticText(hwnd))) {
        NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, hwnd, OBJID_CLIENT, CHILDID_SELF);
    }
    // This is the last message a window gets, after which its handle may be given to another one.
    // An entry left in the map would make Subclass think the new window was already done, and old
    // marks would give it the wrong kind.
    if (msg == WM_NCDESTROY) {
        // A value said of a window that has gone is not said of the next one given its handle.
        if (Platform* p = Running()) {
            if (const WORD h = p->windows.Find(hwnd)) {
                if (const auto it = p->windowInfo.find(h); it != p->windowInfo.end()) {
                    it->second.accessibleValue.clear();
                }
            }
        }
        SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(system));
        SystemProcs().erase(hwnd);
        RemovePropA(hwnd, kDialogControl);
        RemovePropA(hwnd, kDialog);
    }
    return answer;
}

void Subclass(::HWND real) {
    // A second pass would store ControlProc itself as the system's procedure, and each message
    // would then call itself without end.
    if (SystemProcs().count(real) != 0) return;
    // The value returned may be a handle and not an address, when the window's procedure is of the
    // other character set; that is why it is called through CallWindowProcA and not directly. Zero
    // means failure, and then nothing is stored.
    const LONG_PTR system =
        SetWindowLongPtrA(real, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc));
    if (system) SystemProcs()[real] = reinterpret_cast<WNDPROC>(system);
}

// The child id of an area of a window's client, as its object counts them.
::LONG AreaChildId(::HWND real, std::size_t index) {
    ::LONG windows = 0;
    // Has to agree with ClientProxy::PartOf: an event carries this id and the reader asks the
    // object about it next. With two child windows, the area at index 0 is 2 + 1 + 0 = 3.
    for (::HWND c = ::GetWindow(real, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++windows;
    return windows + 1 + static_cast<::LONG>(index);
}

}  // namespace

bool StartCom() {
    // Once for the thread, for as long as it runs: the objects a reader holds need it. A
    // thread whose COM was started otherwise has it already.
    thread_local const bool started = [] {
        // The result is worked out at the first call on each thread and then remembered, failure
        // included. COM already started in the same mode gives S_FALSE, which counts as success;
        // started in another mode it gives RPC_E_CHANGED_MODE, which is accepted too.
        const HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        return SUCCEEDED(hr) || hr == RPC_E_CHANGED_MODE;
    }();
    return started;
}

// Questions about other parts, such as the caption or a window's own scroll bars, give false
// without making an object. The caller may use answer only when the result is true.
bool AnswerGetObject(::HWND real, ::WPARAM wParam, ::LPARAM lParam, ::LRESULT* answer) {
    return ObjectId(lParam) == OBJID_CLIENT && Answer(real, ProxyKind::Client, wParam, answer);
}

void DescribeControl(::HWND real, Kind kind) {
    // Other kinds of window keep their procedure and with it the system's own objects.
    if (kind == Kind::Static || kind == Kind::Listbox) Subclass(real);
}

::LRESULT SendToControlsOwn(::HWND real, ::UINT msg, ::WPARAM wParam, ::LPARAM lParam) {
    const auto found = SystemProcs().find(real);
    if (found == SystemProcs().end()) return SendMessageA(real, msg, wParam, lParam);
    // Calls the system's procedure past ControlProc, so nothing that ControlProc adds happens: a
    // WM_SETTEXT sent this way raises no event. A window that was not subclassed gets an ordinary
    // message.
    return CallWindowProcA(found->second, real, msg, wParam, lParam);
}

void DescribeDialogControls(::HWND dialog) {
    // The mark goes on before the procedure is replaced, so that the first message ControlProc
    // sees already finds the right kind. Its value means nothing beyond not being null, which is
    // what GetPropA gives for a missing one.
    SetPropA(dialog, kDialog, reinterpret_cast<HANDLE>(1));
    Subclass(dialog);
    // Covers the direct children that exist now, so the dialog's controls have to be created
    // before the call. Calling again does no harm to those already done, since Subclass passes
    // over them.
    for (::HWND c = ::GetWindow(dialog, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
        SetPropA(c, kDialogControl, reinterpret_cast<HANDLE>(1));
        Subclass(c);
    }
}

}  // namespace win::win32

namespace win {

using namespace win32;

BOOL SetAccessibleValue(HWND control, const char* value) {
    ::HWND real = RealWindow(control);
    if (!real) return FALSE;
    // The index operator creates the record if there is none, so a value may be the first thing
    // said about a control.
    WindowInfo& info = P().windowInfo[WindowHandle(real)];
    const std::string next = value ? value : "";
    // An unchanged value raises no event, so a program that sets it at every redraw does not make
    // the reader repeat itself. A null value is the same as an empty one.
    if (next == info.accessibleValue) return TRUE;
    // Stored before the event goes out, because a reader answers the event by asking for the
    // value.
    info.accessibleValue = next;
    NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, real, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

BOOL SetAccessibleArea(HWND hwnd, const ACCESSIBLEAREA* area) {
    ::HWND real = RealWindow(hwnd);
    WindowInfo* info = InfoOf(hwnd);
    // Only the program's own windows have areas; controls describe themselves.
    if (!real || !info || info->kind != Kind::Program || !area) return FALSE;
    std::vector<AccessibleArea>& areas = info->areas;
    // An area is known by its id within its window. Describing the same id again replaces the old
    // one, so an id stands in the list once.
    const auto same = [id = area->id](const AccessibleArea& a) { return a.id == id; };
    const auto old = std::find_if(areas.begin(), areas.end(), same);
    const ::RECT rect{area->rect.left, area->rect.top, area->rect.right, area->rect.bottom};
    // An empty rectangle takes the area away. If it was not there, that is success too, without an
    // event.
    if (IsRectEmpty(&rect)) {
        if (old == areas.end()) return TRUE;
        areas.erase(old);
        NotifyWinEvent(EVENT_OBJECT_REORDER, real, OBJID_CLIENT, CHILDID_SELF);
        return TRUE;
    }
    AccessibleArea next;
    next.id = area->id;
    next.rect = rect;
    // The texts are copied, so the program may reuse its buffers after the call. A missing text is
    // kept as an empty one.
    next.name = area->name ? area->name : "";
    next.value = area->value ? area->value : "";
    next.message = area->message;
    next.wParam = area->wParam;
    next.lParam = area->lParam;
    // An area that has not moved keeps its place in the order, so its id stays the same and just
    // its own changes are told. A new message or new parameters are stored without an event.
    if (old != areas.end() && EqualRect(&old->rect, &rect)) {
        // The comparison has to come before the move below, which overwrites the old texts and
        // empties the new ones.
        const bool renamed = old->name != next.name;
        const bool revalued = old->value != next.value;
        *old = std::move(next);
        const ::LONG child = AreaChildId(real, static_cast<std::size_t>(old - areas.begin()));
        if (renamed) NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, real, OBJID_CLIENT, child);
        if (revalued) NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, real, OBJID_CLIENT, child);
        return TRUE;
    }
    // A moved area is taken out before its new place is looked for, as the search needs the rest
    // of the list in order. The iterator is no longer valid after this.
    if (old != areas.end()) areas.erase(old);
    // Reading order: row by row, left to right.
    const auto before = [](const AccessibleArea& a, const AccessibleArea& b) {
        // Tops are compared exactly: an area at top 10, left 50 comes before one at top 11, left
        // 0, so the keys of a row need the same top to be read in turn. The id settles the order
        // of two areas at the same corner.
        return std::tuple(a.rect.top, a.rect.left, a.id) <
               std::tuple(b.rect.top, b.rect.left, b.id);
    };
    // The move is only a cast, and the contents of next are taken inside insert. The search, which
    // reads next too, is therefore finished by then.
    areas.insert(std::upper_bound(areas.begin(), areas.end(), next, before), std::move(next));
    // Told of the client and not of the one area, because an insertion changes the ids of the
    // areas after it and a reader has to list the children again.
    NotifyWinEvent(EVENT_OBJECT_REORDER, real, OBJID_CLIENT, CHILDID_SELF);
    return TRUE;
}

}  // namespace win
