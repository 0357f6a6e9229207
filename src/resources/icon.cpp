/*
 * Finds an icon by a linear search of a static table; the result points into that table, so the
 * caller must not free it.
 */
#include "resources/icon.h"

#include "resources/icon_pixels.h"
#include "resources/lookup.h"

namespace resources {

namespace {

struct NamedIcon {
    const char* name;
    IconImage image;
};

const NamedIcon kIcons[] = {
    {"HOURMILL", {32, 32, kHourMillIcon32}},
};

}  // namespace

const IconImage* FindIcon(const char* name) {
    for (const NamedIcon& entry : kIcons) {
        if (SameName(entry.name, name)) return &entry.image;
    }
    return nullptr;
}

}  // namespace resources
