/*
 * Supplies the resource tables in a chosen language and picks that language from a list of
 * preferences. Table(language) looks for the language's catalog, builds a LocalTable from it on
 * the first request and returns the same one afterwards; a language without a catalog gets the
 * English table. A LocalTable copies only what holds texts or help pages and points into the
 * catalog and the English table for the rest, so both must outlive it.
 */
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "resources/catalogs.h"
#include "resources/resources.h"

namespace resources {

namespace {

// A language's copy of the English table: its texts from the catalog where it has them, the
// English ones elsewhere, and its help pages where its folder has them.
class LocalTable {
  public:
    explicit LocalTable(const Catalog& catalog) {
        for (const CatalogMessage* m = catalog.messages; m->context != nullptr; ++m) {
            // Keyed by the strings' contents, not their addresses; of two entries with the same
            // context and English text the later one wins.
            messages_[{m->context, m->english}] = m->text;
        }
        const win::ResourceTable& english = Table();
        for (const win::StringResource& s : english.strings) {
            strings_.push_back({s.id, Text("strings", s.text)});
        }
        for (const win::MenuResource& m : english.menus) {
            menus_.push_back({m.name, CopyMenu(m.items, m.count, "menu"), m.count});
        }
        for (const win::DialogTemplate& d : english.dialogs) {
            const std::string context = std::string("dialog ") + d.name;
            auto& controls = controls_.emplace_back(d.controls, d.controls + d.count);
            for (win::DialogControl& c : controls) {
                // An icon's text names a resource, so a translation would lose the icon.
                if (c.kind != win::ControlKind::Icon) c.text = Text(context, c.text);
            }
            win::DialogTemplate copy = d;
            copy.caption = Text(context, d.caption);
            copy.controls = controls.data();
            dialogs_.push_back(copy);
        }
        for (const win::HelpTopic& topic : english.helpTopics) {
            const char* file = topic.file;
            for (const char* const* page = catalog.helpPages; *page != nullptr; ++page) {
                if (std::strcmp(*page, topic.file) == 0) {
                    // With the page in the "de" folder, "keys.html" becomes "de/keys.html".
                    file = Keep(std::string(catalog.language) + "/" + topic.file);
                }
            }
            topics_.push_back({topic.keyword, file});
        }
        // Taken last, because a vector that grew afterwards could move its elements and leave
        // these views dangling.
        table_ = {strings_,        menus_, english.accelerators, dialogs_, english.icons,
                  english.bitmaps, topics_};
    }
    const win::ResourceTable& Get() const { return table_; }

  private:
    const char* Text(const std::string& context, const char* english) {
        if (english == nullptr) return nullptr;
        const auto found = messages_.find({context, english});
        return found == messages_.end() ? english : found->second;
    }
    // Each string has its own allocation, since a short one keeps its characters inside the object
    // and would take them along when kept_ grows.
    const char* Keep(std::string text) {
        return kept_.emplace_back(std::make_unique<std::string>(std::move(text)))->c_str();
    }
    const win::MenuItem* CopyMenu(const win::MenuItem* items, int count,
                                  const std::string& context) {
        auto& copy = items_.emplace_back(items, items + count);
        for (win::MenuItem& item : copy) {
            if (item.popup != nullptr) {
                item.popup =
                    CopyMenu(item.popup, item.popupCount, PopupContext(context, item.text));
            }
            // Translated only after the popup is copied: the popup's context is built from the
            // English text.
            item.text = Text(context, item.text);
        }
        return copy.data();
    }

    std::map<std::pair<std::string, std::string>, const char*> messages_;
    std::vector<win::StringResource> strings_;
    // Deques: a popup is copied while its parent's copy is being filled.
    std::deque<std::vector<win::MenuItem>> items_;
    std::vector<win::MenuResource> menus_;
    std::deque<std::vector<win::DialogControl>> controls_;
    std::vector<win::DialogTemplate> dialogs_;
    std::vector<win::HelpTopic> topics_;
    std::vector<std::unique_ptr<std::string>> kept_;
    win::ResourceTable table_;
};

}  // namespace

// From "menu", "&File" gives "menu File"; below that, "&Export...\tF2" gives "menu File/Export". A
// name that is nothing but "..." is kept.
std::string PopupContext(const std::string& context, const char* popupText) {
    std::string name;
    for (const char* c = popupText; *c != '\0' && *c != '\t'; ++c) {
        if (*c != '&') name += *c;
    }
    while (name.size() > 3 && name.compare(name.size() - 3, 3, "...") == 0)
        name.resize(name.size() - 3);
    return context == "menu" ? "menu " + name : context + "/" + name;
}

std::vector<std::string> Languages() {
    std::vector<std::string> names;
    for (const Catalog& c : Catalogs()) names.emplace_back(c.language);
    return names;
}

const win::ResourceTable& Table(std::string_view language) {
    // Made once a language and kept to the end, as the English table is.
    static std::map<std::string, std::unique_ptr<LocalTable>, std::less<>> made;
    for (const Catalog& c : Catalogs()) {
        if (language != c.language) continue;
        auto found = made.find(language);
        if (found == made.end()) {
            found = made.emplace(std::string(language), std::make_unique<LocalTable>(c)).first;
        }
        return found->second->Get();
    }
    return Table();
}

// Takes the preferences in order, trying each in full and then without its region. With only "de"
// known, "fr_CA" then "de_AT" gives "de".
std::string ChooseLanguage(const std::vector<std::string>& preferences) {
    const std::vector<std::string> known = Languages();
    for (const std::string& wanted : preferences) {
        // "de_AT" is read in "de"; "pt_BR" only in "pt_BR".
        for (const std::string& name : known) {
            if (wanted == name) return name;
        }
        const std::string base = wanted.substr(0, wanted.find('_'));
        // English ends the search even without a catalog, so a later preference cannot override
        // it: "en_GB" then "de" gives "en".
        if (base == "en" || base == "C" || base == "POSIX") return "en";
        for (const std::string& name : known) {
            if (base == name) return name;
        }
    }
    return "en";
}

}  // namespace resources
