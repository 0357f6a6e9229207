// The accelerator resource "hourMill": the key combinations that become commands before the
// main window sees them as keys. Pure data, in the order in which they are tried.
#pragma once

namespace resources {

// Entry flags, with the classic values. Without FVIRTKEY, `key` is the character that the
// combination types (Ctrl+N types 14), and the shift flags are not used.
constexpr unsigned char FVIRTKEY = 0x01;
constexpr unsigned char FSHIFT = 0x04;
constexpr unsigned char FCONTROL = 0x08;
constexpr unsigned char FALT = 0x10;

// The virtual keys that the table names.
constexpr unsigned short VK_F1 = 0x70;
constexpr unsigned short VK_F4 = 0x73;

struct AccelEntry {
    unsigned char flags;
    unsigned short key;  // a virtual-key code with FVIRTKEY, else a character code
    unsigned short cmd;  // the WM_COMMAND id
};

struct AccelTable {
    const AccelEntry* entries;
    int count;
};

// The accelerator table called `name` (matched regardless of case), or nullptr.
const AccelTable* FindAccelerators(const char* name);

}  // namespace resources
