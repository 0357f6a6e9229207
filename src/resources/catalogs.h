// The translations of the resource tables' texts, one catalog per language, made at build time
// from po/LANG.po (tools/catalogs.py). A message is found by its context and its English text,
// as gettext finds it; texts are in the Windows character set.
#pragma once

#include <span>

namespace resources {

struct CatalogMessage {
    const char* context;  // "strings", "menu File", "dialog CLOCK"
    const char* english;
    const char* text;
};

struct Catalog {
    const char* language;            // "de", "pt_BR"
    const CatalogMessage* messages;  // ended by an entry of nullptrs
    const char* const* helpPages;    // the pages help/LANGUAGE holds, ended by nullptr
};

std::span<const Catalog> Catalogs();

}  // namespace resources
