// The program's resources as data compiled into it: the string table (below), the menu, the
// accelerator table, the dialog templates, the icon, bitmap 1 and the index of the help pages.
// Resource names match regardless of case. Pure data; nothing here needs the platform.
#pragma once

#include "resources/accelerators.h"
#include "resources/bitmaps.h"
#include "resources/dialogs.h"
#include "resources/help.h"
#include "resources/icon.h"
#include "resources/menu.h"

namespace resources {

// The string table entry `id`, or nullptr when there is none.
const char* FindString(unsigned id);

}  // namespace resources
