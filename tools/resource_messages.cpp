// Writes the texts of the program's resource tables (the string table, the menus, the dialog
// templates) as a gettext template, with the contexts the language tables look them up by
// and, for each, where it stands and how much room it has.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace {

// Gathers translatable texts into one shared list, then prints that list. Each text goes through
// Add, which files it under its context and text together, so a text met twice in one context
// becomes one message with several notes. main feeds in the strings, then the menus, then the
// dialogs, and opens the output only after that, because a later table entry can still add a note
// to an earlier message.
struct Message {
    std::vector<std::string> notes;
};

using Key = std::pair<std::string, std::string>;  // context, text
// Keys in the order first met, each once; the map alone would give them back sorted.
std::vector<Key> order;
std::map<Key, Message> messages;

void Add(const std::string& context, const char* text, const std::string& note) {
    // The null test must come first, since building a std::string from null is undefined. An empty
    // text and one of spaces alone both give npos and are dropped.
    if (text == nullptr || std::string(text).find_first_not_of(' ') == std::string::npos) return;
    const Key key{context, text};
    // This has to run before the next line, whose operator[] creates the entry and would make
    // every key look known.
    if (!messages.count(key)) order.push_back(key);
    messages[key].notes.push_back(note);
}

void AddMenu(const win::MenuItem* items, int count, const std::string& context) {
    for (int i = 0; i < count; ++i) {
        const win::MenuItem& item = items[i];
        if (item.text == nullptr) continue;
        Add(context, item.text,
            "a menu item: '&' before the letter that chooses it, which no other item of this "
            "menu has; after a tab, the key that gives its command");
        // The popup's context is built from the parent's context and the item's raw text, '&' and
        // any tab included.
        if (item.popup != nullptr)
            AddMenu(item.popup, item.popupCount, resources::PopupContext(context, item.text));
    }
}

const char* KindName(win::ControlKind kind) {
    switch (kind) {
        case win::ControlKind::StaticCentred:
        case win::ControlKind::StaticLeft:
        case win::ControlKind::StaticRight:
            return "a text";
        case win::ControlKind::PushButton:
        case win::ControlKind::DefPushButton:
            return "a button";
        case win::ControlKind::CheckBox:
            return "a check box";
        case win::ControlKind::GroupBox:
            return "a group box's title";
        default:
            return "a control";
    }
}

std::string Quote(const std::string& text) {
    std::string out;
    for (char c : text) {
        // A quote or backslash gets its escape here and is itself added by the last branch below,
        // so " becomes \".
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: resource_messages OUT.pot\n");
        return 2;
    }
    const win::ResourceTable& table = resources::Table();
    for (const win::StringResource& s : table.strings) {
        std::string note = "string " + std::to_string(s.id);
        const std::string text = s.text;
        // For example, string 12 with "Text|*.txt|" gets the note "string 12: parts each ended by
        // '|'; keep the patterns".
        if (text.find('|') != std::string::npos) {
            note += ": parts each ended by '|'";
            if (text.find("*.") != std::string::npos) note += "; keep the patterns";
        }
        if (text.find('%') != std::string::npos) note += ": keep each % conversion, in its order";
        Add("strings", s.text, note);
    }
    for (const win::MenuResource& m : table.menus) AddMenu(m.items, m.count, "menu");
    for (const win::DialogTemplate& d : table.dialogs) {
        const std::string context = std::string("dialog ") + d.name;
        Add(context, d.caption, "the dialog's caption");
        for (int i = 0; i < d.count; ++i) {
            const win::DialogControl& c = d.controls[i];
            if (c.kind == win::ControlKind::Icon) continue;
            if (c.kind == win::ControlKind::ScrollBarVert) {
                Add(context, c.text, "the name a screen reader gives a pair of spin arrows");
                continue;
            }
            // A button 50 wide and 14 high gives "a button 50 x 14 dialog units: it must fit". The
            // same text on two sizes of control keeps both notes.
            Add(context, c.text,
                std::string(KindName(c.kind)) + " " + std::to_string(c.cx) + " x " +
                    std::to_string(c.cy) + " dialog units: it must fit");
        }
    }
    // Binary mode keeps line ends as plain '\n' on Windows too.
    FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    // In gettext, the entry with an empty msgid is the header, and its charset governs how the
    // rest is read.
    std::fprintf(out,
                 "msgid \"\"\n"
                 "msgstr \"\"\n"
                 "\"Project-Id-Version: HourMill\\n\"\n"
                 "\"Language: \\n\"\n"
                 "\"MIME-Version: 1.0\\n\"\n"
                 "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                 "\"Content-Transfer-Encoding: 8bit\\n\"\n\n");
    for (const Key& key : order) {
        // Drops repeated notes, such as the fixed menu one, while the vector keeps their order.
        std::map<std::string, bool> once;
        for (const std::string& note : messages[key].notes) {
            if (once.emplace(note, true).second) std::fprintf(out, "#. %s\n", note.c_str());
        }
        if (key.second.find('%') != std::string::npos) std::fprintf(out, "#, c-format\n");
        std::fprintf(out, "msgctxt \"%s\"\nmsgid \"%s\"\nmsgstr \"\"\n\n", Quote(key.first).c_str(),
                     Quote(key.second).c_str());
    }
    // fclose writes out what is still buffered, so a failure at that point also ends in exit code
    // 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
