// Global memory blocks, the bitmap resources they are loaded into, icons and strings, from the
// program's resource table.

#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "text/rules.h"
#include "win/resource_table.h"
#include "win/win.h"

namespace {
// Named before the system's headers make a pointer of the name.
constexpr int kBitmapType = win::RT_BITMAP;
}  // namespace

#include "win/win32/backend.h"

namespace win::win32 {

// Stores the bytes under a new non-zero handle and returns it; 0 means no handle was left.
// GlobalAlloc and LoadResource both get their handles here, so the two kinds of block share one
// range of numbers.
WORD AddBlock(std::vector<unsigned char> bytes) {
    Platform& p = P();
    // There are 65535 non-zero WORD values, so stopping at 65534 blocks leaves at least one free
    // and the search below ends.
    if (p.blocks.size() >= 0xFFFE) return 0;
    while (p.nextBlock == 0 || p.blocks.count(p.nextBlock) != 0) ++p.nextBlock;
    // Moving on past the handle keeps a freed number from coming back at once. With nextBlock at 5
    // and blocks 5 and 6 in use, this gives 7 and leaves 8 for the next call.
    const WORD handle = p.nextBlock++;
    p.blocks.emplace(handle, std::move(bytes));
    p.blockLocks.erase(handle);
    return handle;
}

// Drops the block whatever its lock count, so pointers taken from it die here. False means the
// handle named no block, as on a second free.
bool FreeBlock(WORD handle) {
    Platform& p = P();
    p.blockLocks.erase(handle);
    return p.blocks.erase(handle) != 0;
}

// Null for a handle with no block, which includes 0, since AddBlock never gives that out.
std::vector<unsigned char>* BlockBytes(HGLOBAL mem) {
    const auto it = P().blocks.find(static_cast<WORD>(mem));
    return it == P().blocks.end() ? nullptr : &it->second;
}

namespace {

// The icon from the exe's resources, or else made from the program's icon pixels.
::HICON IconFromPixels(const char* name) {
    const IconImage* image = P().resources.FindIcon(name);
    if (!image) return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = image->width;
    // A negative height makes the rows run from the top down, the order in which they are copied
    // below.
    header.bV5Height = -image->height;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    ::HDC screen = ::GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0);
    ::ReleaseDC(nullptr, screen);
    if (!colour) return nullptr;
    // Rows of 32-bit pixels need no padding, so one copy takes the whole image: 32 by 32 is 4096
    // bytes.
    std::memcpy(bits, image->argb, static_cast<std::size_t>(image->width * image->height) * 4);
    HBITMAP mask = CreateBitmap(image->width, image->height, 1, 1, nullptr);
    // CreateIconIndirect copies both bitmaps, so they are deleted afterwards whether or not it
    // made an icon.
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    ::HICON icon = CreateIconIndirect(&info);
    ::DeleteObject(colour);
    ::DeleteObject(mask);
    return icon;
}

}  // namespace

// "#123" becomes the integer resource 123; other names, and null, pass through unchanged.
LPCSTR ResourceName(const char* name) {
    if (name && name[0] == '#') {
        return MAKEINTRESOURCEA(static_cast<WORD>(std::strtoul(name + 1, nullptr, 10)));
    }
    return name;
}

}  // namespace win::win32

namespace win {

using namespace win32;

// ---- Global memory -------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    if (Injected(seam::Fault::GlobalAlloc)) return HGLOBAL{};
    // The flags are ignored: a block is zero-filled whatever was asked.
    return static_cast<HGLOBAL>(AddBlock(std::vector<unsigned char>(bytes, 0)));
}

void* GlobalLock(HGLOBAL mem) {
    Platform& p = P();
    std::vector<unsigned char>* bytes = BlockBytes(mem);
    if (!bytes) return nullptr;
    // Failing before the count goes up leaves the caller nothing to unlock.
    if (Injected(seam::Fault::GlobalLock)) return nullptr;
    ++p.blockLocks[static_cast<WORD>(mem)];
    // A block of no bytes still has an address.
    if (bytes->empty()) bytes->reserve(1);
    return bytes->data();
}

// Blocks never move; the count only says whether the block is still locked.
BOOL GlobalUnlock(HGLOBAL mem) {
    Platform& p = P();
    const auto it = p.blockLocks.find(static_cast<WORD>(mem));
    if (it == p.blockLocks.end() || !BlockBytes(mem)) return FALSE;
    if (--it->second > 0) return TRUE;
    p.blockLocks.erase(it);
    return FALSE;
}

// Null means success; a handle that names no block comes back as it was.
HGLOBAL GlobalFree(HGLOBAL mem) {
    return FreeBlock(static_cast<WORD>(mem)) ? HGLOBAL{} : mem;
}

// ---- Resources -----------------------------------------------------------------------------

HRSRC FindResource(HINSTANCE, const char* name, int type) {
    if (type != kBitmapType || !name || name[0] != '#') return HRSRC{};
    const unsigned id = static_cast<unsigned>(std::strtoul(name + 1, nullptr, 10));
    // The resource handle is the bitmap's number itself, which LoadResource looks up again.
    return P().resources.FindBitmap(id) ? static_cast<HRSRC>(id) : HRSRC{};
}

HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
    const BitmapResource* bitmap = P().resources.FindBitmap(static_cast<UINT>(res));
    if (!bitmap || !bitmap->bits) return HGLOBAL{};
    // The block is a copy of the table's bits, so the caller may free it without touching the
    // table.
    return static_cast<HGLOBAL>(
        AddBlock(std::vector<unsigned char>(bitmap->bits, bitmap->bits + bitmap->size)));
}

// Takes no lock count, so there is nothing to unlock; the pointer lasts until FreeResource.
const void* LockResource(HGLOBAL res) {
    std::vector<unsigned char>* bytes = BlockBytes(res);
    return bytes ? bytes->data() : nullptr;
}

BOOL FreeResource(HGLOBAL res) {
    // FALSE once freed; TRUE for a handle that names no resource.
    return FreeBlock(static_cast<WORD>(res)) ? FALSE : TRUE;
}

// ---- Strings -------------------------------------------------------------------------------

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const char* entry = P().resources.FindString(id);
    if (entry == nullptr) {
        // A missing string still leaves the buffer terminated, so a caller that ignores the result
        // reads an empty string.
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(text::CopyText(buffer, static_cast<std::size_t>(size), entry));
}

// ---- Icons ---------------------------------------------------------------------------------

HICON LoadIcon(HINSTANCE, const char* name) {
    ::HICON icon = LoadIconA(P().instance, ResourceName(name));
    // The pixels are looked up by the name as given, not by the form ResourceName made for the
    // system.
    if (!icon) icon = IconFromPixels(name);
    return static_cast<HICON>(P().icons.Add(icon));
}

}  // namespace win
