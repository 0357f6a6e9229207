// Resources are asked for by name; names match regardless of case, and an unknown name finds
// nothing.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "resources/resources.h"

namespace {

// Brings finders with different return types under one signature. The lambdas must capture
// nothing, or they would not convert to a function pointer.
struct Lookup {
    const char* what;
    const void* (*find)(const char* name);
    const char* name;  // as the resource is written
};

// A finder added as a row here is covered by both tests below.
const Lookup kLookups[] = {
    {"menu", [](const char* n) -> const void* { return resources::Table().FindMenu(n); },
     "hourMill"},
    {"accelerators",
     [](const char* n) -> const void* { return resources::Table().FindAccelerators(n); },
     "hourMill"},
    {"dialog", [](const char* n) -> const void* { return resources::Table().FindDialog(n); },
     "ABOUTBOX"},
    {"icon", [](const char* n) -> const void* { return resources::Table().FindIcon(n); },
     "HOURMILL"},
};

TEST(Lookup, NamesMatchRegardlessOfCase) {
    for (const Lookup& lookup : kLookups) {
        // The other spellings are held against this pointer, so they must find the very same
        // resource and not just any.
        const void* found = lookup.find(lookup.name);
        ASSERT_NE(found, nullptr) << lookup.what;
        std::string upper = lookup.name, lower = lookup.name;
        // toupper and tolower are undefined for negative values, which a plain char may have.
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(lookup.find(upper.c_str()), found) << lookup.what;
        EXPECT_EQ(lookup.find(lower.c_str()), found) << lookup.what;
    }
}

TEST(Lookup, UnknownNamesFindNothing) {
    for (const Lookup& lookup : kLookups) {
        const std::string name = lookup.name;
        // For "hourMill" these are the empty name, "hourMil", "hourMillX" and "XhourMill", so a
        // finder that compares only a beginning or an end is caught.
        for (const std::string& miss : {std::string(), name.substr(0, name.size() - 1), name + "X",
                                        std::string("X") + name}) {
            EXPECT_EQ(lookup.find(miss.c_str()), nullptr) << lookup.what << " '" << miss << "'";
        }
        // A null name is a miss like the others and must not be read.
        EXPECT_EQ(lookup.find(nullptr), nullptr) << lookup.what;
    }
}

}  // namespace
