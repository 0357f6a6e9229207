// The program's resources as data compiled into it: the string table, the menu, the
// accelerator table, the dialog templates, the icon, bitmap 1 and the index of the help pages,
// filling the resource table that `win` declares. The program hands the table to RunProgram,
// as a resource script is linked into a Windows executable; tests hand it to their platform.
// Pure data; nothing here needs the platform.
#pragma once

#include <span>

#include "win/resource_table.h"

namespace resources {

const win::ResourceTable& Table();

// The table's parts, one file each.
std::span<const win::StringResource> Strings();
std::span<const win::MenuResource> Menus();       // the menu bar "hourMill"
std::span<const win::AccelTable> Accelerators();  // "hourMill", the keys that become commands
std::span<const win::DialogTemplate> Dialogs();
std::span<const win::IconImage> Icons();         // "HOURMILL", 32 x 32
std::span<const win::BitmapResource> Bitmaps();  // 1: the dialogs' checkerboard
std::span<const win::HelpTopic> HelpTopics();    // the pages in resources/help

}  // namespace resources
