#include "ids/commands.h"
#include "resources/resources.h"

namespace resources {

using namespace ids;

namespace {

using win::FALT;
using win::FVIRTKEY;
using win::VK_F1;
using win::VK_F4;

// Ctrl+S is memory store and Ctrl+P memory add: Save Tape and Print Tape have no keys.
constexpr win::AccelEntry kHourMill[] = {
    {FVIRTKEY | FALT, VK_F4, kCmdExit},   // Alt+F4: Exit
    {0, 14, kCmdNewTape},                 // Ctrl+N: New Tape
    {0, 15, kCmdOpenTape},                // Ctrl+O: Open Tape
    {0, 19, kCmdMemoryStore},             // Ctrl+S: MS
    {0, 12, kCmdMemoryClear},             // Ctrl+L: MC
    {0, 18, kCmdMemoryRecall},            // Ctrl+R: MR
    {0, 16, kCmdMemoryAdd},               // Ctrl+P: M+
    {0, 3, kCmdCopy},                     // Ctrl+C: Copy
    {0, 22, kCmdPaste},                   // Ctrl+V: Paste
    {FVIRTKEY, VK_F1, kCmdHelpContents},  // F1: Help contents
};

constexpr win::AccelTable kTables[] = {
    {"hourMill", kHourMill, static_cast<int>(sizeof kHourMill / sizeof kHourMill[0])},
};

}  // namespace

std::span<const win::AccelTable> Accelerators() {
    return kTables;
}

}  // namespace resources
