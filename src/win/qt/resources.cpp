// Global memory blocks, the bitmap resources they are loaded into, icons and strings, from the
// program's resource table.
//
// A block is zeroed when allocated and counts its locks; moving never happens, so a locked
// pointer stays good until the block is freed. A loaded resource is a block like any other,
// so that a packed bitmap can be handed to CreateBrushIndirect as the handle LoadResource gave.

#include <QApplication>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "text/rules.h"
#include "win/qt/backend.h"

namespace win {

namespace qt {

namespace {

struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
};

struct Resource {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
};

struct Icon {
    QIcon icon;
};

struct Memory : Part {
    HandleTable<Block> blocks;
    HandleTable<Resource> resources;
    HandleTable<Icon> icons;
};

Memory& memory() {
    return CurrentPlatform().Get<Memory>(PartId::Memory);
}

Block* BlockOf(HGLOBAL mem) {
    return memory().blocks.Get(static_cast<WORD>(mem));
}

}  // namespace

std::vector<unsigned char>* GlobalBytes(HGLOBAL mem) {
    Block* block = BlockOf(mem);
    return block ? &block->bytes : nullptr;
}

HGLOBAL NewGlobalBlock(std::vector<unsigned char> bytes) {
    auto block = std::make_unique<Block>();
    block->bytes = std::move(bytes);
    return HGLOBAL{memory().blocks.Add(std::move(block))};
}

QImage IconPicture(const char* name) {
    const win::IconImage* res = CurrentPlatform().resources.FindIcon(name);
    if (!res || res->width <= 0 || res->height <= 0) return QImage();
    QImage image(res->width, res->height, QImage::Format_ARGB32);
    for (int y = 0; y < res->height; ++y) {
        std::memcpy(image.scanLine(y), res->argb + static_cast<std::ptrdiff_t>(y) * res->width,
                    static_cast<std::size_t>(res->width) * 4);
    }
    return image;
}

QIcon IconOfHandle(HICON icon) {
    const Icon* record = memory().icons.Get(static_cast<WORD>(icon));
    return record ? record->icon : QIcon();
}

std::unique_ptr<Part> NewMemoryPart() {
    return std::make_unique<Memory>();
}

}  // namespace qt

using namespace qt;

// ---- Global memory -------------------------------------------------------------------------

HGLOBAL GlobalAlloc(UINT, DWORD bytes) {
    if (Injected(seam::Fault::GlobalAlloc)) return HGLOBAL{};
    return NewGlobalBlock(std::vector<unsigned char>(bytes, 0));
}

void* GlobalLock(HGLOBAL mem) {
    Block* block = BlockOf(mem);
    if (!block) return nullptr;
    if (Injected(seam::Fault::GlobalLock)) return nullptr;
    ++block->locks;
    // Even an empty block has an address.
    if (block->bytes.empty()) block->bytes.reserve(1);
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL mem) {
    Block* block = BlockOf(mem);
    if (!block) return FALSE;
    block->locks = std::max(0, block->locks - 1);
    return block->locks > 0 ? TRUE : FALSE;  // still locked
}

HGLOBAL GlobalFree(HGLOBAL mem) {
    return memory().blocks.Take(static_cast<WORD>(mem)) ? HGLOBAL{} : mem;
}

// ---- Resources -----------------------------------------------------------------------------

HRSRC FindResource(HINSTANCE, const char* name, int type) {
    if (!name || name[0] != '#' || type != RT_BITMAP) return HRSRC{};
    char* end = nullptr;
    const unsigned long id = std::strtoul(name + 1, &end, 10);
    if (end == name + 1 || *end != '\0') return HRSRC{};
    const BitmapResource* bitmap = CurrentPlatform().resources.FindBitmap(static_cast<UINT>(id));
    if (!bitmap || !bitmap->bits) return HRSRC{};
    auto res = std::make_unique<Resource>();
    res->bytes = bitmap->bits;
    res->size = bitmap->size;
    return HRSRC{memory().resources.Add(std::move(res))};
}

HGLOBAL LoadResource(HINSTANCE, HRSRC res) {
    const Resource* r = memory().resources.Get(static_cast<WORD>(res));
    if (!r) return HGLOBAL{};
    return NewGlobalBlock(std::vector<unsigned char>(r->bytes, r->bytes + r->size));
}

const void* LockResource(HGLOBAL res) {
    return GlobalLock(res);
}

BOOL FreeResource(HGLOBAL res) {
    // FALSE once freed; TRUE for a handle that names no resource.
    return GlobalFree(res) == HGLOBAL{} ? FALSE : TRUE;
}

// ---- Strings -------------------------------------------------------------------------------

int LoadString(HINSTANCE, UINT id, char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return 0;
    const char* entry = CurrentPlatform().resources.FindString(id);
    if (entry == nullptr) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<int>(text::CopyText(buffer, static_cast<std::size_t>(size), entry));
}

// ---- Icons ---------------------------------------------------------------------------------

HICON LoadIcon(HINSTANCE, const char* name) {
    const QImage image = IconPicture(name);
    if (image.isNull()) return HICON{};
    auto icon = std::make_unique<Icon>();
    icon->icon = QIcon(QPixmap::fromImage(image));
    // The program's icon is the application's, for the windows Qt makes itself too.
    if (QCoreApplication::instance()) QApplication::setWindowIcon(icon->icon);
    return HICON{memory().icons.Add(std::move(icon))};
}

}  // namespace win
