// An object a screen reader holds outlives what it describes: once its window, or the whole
// platform, has gone, it says it is no longer connected rather than reading what was freed.
#include <gtest/gtest.h>

#include <string>

#include "win/testing.h"
#include "win/win.h"

namespace {
// Ours, before the system's headers make macros of their names.
constexpr win::UINT kAddString = win::LB_ADDSTRING;
constexpr win::UINT kPress = win::WM_USER;
constexpr win::DWORD kChildStyle = win::WS_CHILD;
constexpr win::DWORD kTopStyle = win::WS_OVERLAPPED;
}  // namespace

#include "resources/resources.h"
#include "win/win32/backend.h"
// (after the system's headers)
#include <ole2.h>
#include <oleacc.h>

namespace {

win::LRESULT Plain(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    return win::DefWindowProc(hwnd, msg, wParam, lParam);
}

// IAccessible methods name a child by a VARIANT holding its number as VT_I4. An integer owns no
// memory, so it needs no clearing.
VARIANT Child(::LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Gives the accessible object for a window's client area, or null if COM cannot start or no object
// is found. The caller owns the reference and must release it.
IAccessible* ClientObject(win::HWND hwnd) {
    IAccessible* object = nullptr;
    if (!win::win32::StartCom() ||
        FAILED(AccessibleObjectFromWindow(win::win32::RealWindow(hwnd),
                                          static_cast<::DWORD>(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&object)))) {
        return nullptr;
    }
    return object;
}

std::string Name(IAccessible* object, ::LONG id) {
    BSTR name = nullptr;
    std::string out;
    if (object->get_accName(Child(id), &name) == S_OK && name) {
        // Each wide character is narrowed to one byte, which is enough for the plain ASCII names
        // used here.
        for (const wchar_t* c = name; *c; ++c) out.push_back(static_cast<char>(*c));
    }
    // SysFreeString accepts null, so this also covers a failed call, for which the result is an
    // empty string.
    SysFreeString(name);
    return out;
}

struct Going {
    const char* name;
    bool wholePlatform;  // else the window alone
};

class HeldObject : public ::testing::TestWithParam<Going> {
  protected:
    win::testing::Platform platform{resources::Table()};
};

TEST_P(HeldObject, SaysItIsNoLongerConnectedOnceItsWindowHasGone) {
    win::WNDCLASS wc;
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "Held";
    ASSERT_NE(win::RegisterClass(&wc), 0);
    const win::HWND window = win::CreateWindow("Held", "Held", kTopStyle, 0, 0, 200, 100,
                                               win::HWND{}, 0, win::HINSTANCE{1});
    // As a child of the window, the list is destroyed with it, so a single DestroyWindow cuts off
    // both held objects.
    const win::HWND list = win::CreateWindow("Listbox", "Lines", kChildStyle, 0, 0, 100, 50, window,
                                             3, win::HINSTANCE{1});
    ASSERT_NE(list, win::HWND{});
    win::SendMessage(list, kAddString, 0, "one");
    win::ACCESSIBLEAREA area;
    area.id = 1;
    area.rect = win::RECT{110, 0, 140, 30};
    area.name = "7";
    area.message = kPress;
    ASSERT_TRUE(win::SetAccessibleArea(window, &area));

    IAccessible* client = ClientObject(window);
    IAccessible* lines = ClientObject(list);
    ASSERT_NE(client, nullptr);
    ASSERT_NE(lines, nullptr);
    // Reading both names while the window lives proves the objects were connected, so the later
    // errors come from the teardown. The area answers as child 2 of the client object, although
    // its own id is 1.
    EXPECT_EQ(Name(client, 2), "7");
    EXPECT_EQ(Name(lines, 1), "one");

    if (GetParam().wholePlatform) {
        // This takes the platform away while the test still holds both references, so the objects
        // have to notice without touching platform state.
        platform.Reset();
    } else {
        win::DestroyWindow(window);
    }
    BSTR name = nullptr;
    ::LONG count = 0;
    EXPECT_EQ(client->get_accName(Child(2), &name), CO_E_OBJNOTCONNECTED);
    // The default action is tried as well as the reads, since it too would need the vanished
    // window.
    EXPECT_EQ(client->accDoDefaultAction(Child(2)), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(lines->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(lines->get_accName(Child(1), &name), CO_E_OBJNOTCONNECTED);
    // The references outlive the window and the platform, and releasing them must still work after
    // the objects have been disconnected.
    client->Release();
    lines->Release();
}

INSTANTIATE_TEST_SUITE_P(Reader, HeldObject,
                         ::testing::Values(Going{"WindowDestroyed", false},
                                           Going{"PlatformReset", true}),
                         [](const ::testing::TestParamInfo<Going>& c) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names, so a new case needs a name without spaces.
                             return std::string(c.param.name);
                         });

}  // namespace
