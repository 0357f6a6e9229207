// The program's resources as data compiled into it: the string table, the menu, the
// accelerator table, the dialog templates, the icon, bitmap 1 and the index of the help pages,
// filling the resource table that `win` declares. The program hands the table to RunProgram,
// as a resource script is linked into a Windows executable; tests hand it to their platform.
// Pure data; nothing here needs the platform.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win/resource_table.h"

namespace resources {

const win::ResourceTable& Table();

// The languages the program has tables of beside English ("de", "pt_BR"), from po/.
std::vector<std::string> Languages();
// The table in `language`: the catalog's texts where it has them, English elsewhere; the
// English table for "en" or a language without a catalog. Lives to the program's end.
const win::ResourceTable& Table(std::string_view language);
// The first of `preferences` ("de_AT", "fr", "pt_BR", most wanted first) that the program
// speaks: a language's own name, else its base language ("de_AT" is read in "de"); "en" when
// none.
std::string ChooseLanguage(const std::vector<std::string>& preferences);
// The context a popup's items are translated in, below the menu context `context` ("menu" for
// the bar): "menu Options", then "menu Options/Convert Time", the popups' texts without their
// '&', key or closing "...".
std::string PopupContext(const std::string& context, const char* popupText);

// The table's parts, one file each.
std::span<const win::StringResource> Strings();
std::span<const win::MenuResource> Menus();       // the menu bar "hourMill"
std::span<const win::AccelTable> Accelerators();  // "hourMill", the keys that become commands
std::span<const win::DialogTemplate> Dialogs();
std::span<const win::IconImage> Icons();         // "HOURMILL", 32 x 32
std::span<const win::BitmapResource> Bitmaps();  // 1: the dialogs' checkerboard
std::span<const win::HelpTopic> HelpTopics();    // the pages in resources/help

}  // namespace resources
