#include "resources/accelerators.h"

#include "resources/lookup.h"

namespace resources {

namespace {

// Ctrl+S is memory store and Ctrl+P memory add: Save Tape and Print Tape have no keys.
constexpr AccelEntry kHourMill[] = {
    {FVIRTKEY | FALT, VK_F4, 1200},  // Alt+F4: Exit
    {0, 14, 1050},                   // Ctrl+N: New Tape
    {0, 15, 1060},                   // Ctrl+O: Open Tape
    {0, 19, 5200},                   // Ctrl+S: MS
    {0, 12, 5000},                   // Ctrl+L: MC
    {0, 18, 5100},                   // Ctrl+R: MR
    {0, 16, 5300},                   // Ctrl+P: M+
    {0, 3, 2050},                    // Ctrl+C: Copy
    {0, 22, 2100},                   // Ctrl+V: Paste
    {FVIRTKEY, VK_F1, 4050},         // F1: Help contents
};

struct NamedTable {
    const char* name;
    AccelTable table;
};

constexpr NamedTable kTables[] = {
    {"hourMill", {kHourMill, static_cast<int>(sizeof kHourMill / sizeof kHourMill[0])}},
};

}  // namespace

const AccelTable* FindAccelerators(const char* name) {
    for (const NamedTable& entry : kTables) {
        if (SameName(entry.name, name)) return &entry.table;
    }
    return nullptr;
}

}  // namespace resources
