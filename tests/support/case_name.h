// Names for the cases of parameterised tests, so that a test's name reads as its case
// ("ReadsSeconds/1Colon30Point5") and stays the same from run to run: letters and digits stay,
// the characters a time text is made of get a word, anything else its code.
#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace test_support {

inline std::string CaseName(std::string_view text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A long run of blanks is counted rather than spelled out.
        std::size_t run = 0;
        while (i + run < text.size() && text[i + run] == ' ') ++run;
        if (run >= 3) {
            name += "_" + std::to_string(run) + "Blanks_";
            i += run - 1;
            continue;
        }
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            name += c;
            continue;
        }
        switch (c) {
            case ':':
                name += "Colon";
                break;
            case '.':
                name += "Point";
                break;
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case '=':
                name += "Equals";
                break;
            case '/':
                name += "Slash";
                break;
            case '*':
                name += "Times";
                break;
            case ' ':
                name += '_';
                break;
            // What a printer wraps a text in says nothing of the case.
            case '"':
            case '[':
            case ']':
                break;
            default: {
                char code[8];
                std::snprintf(code, sizeof code, "x%02X", static_cast<unsigned char>(c));
                name += code;
            }
        }
    }
    return name.empty() ? "Empty" : name;
}

// The shortest text that reads back as `x`: 0.57 is "0.57", not 0.56999999999999995.
inline std::string ShortestText(double x) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, x);
    return std::string(text, static_cast<std::size_t>(result.ptr - text));
}

// The same as a name: 0.57 is "0Point57".
inline std::string CaseName(double x) {
    return CaseName(ShortestText(x));
}

// A name generator for INSTANTIATE_TEST_SUITE_P: the case as its printer shows it.
struct PrintedName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return CaseName(::testing::PrintToString(info.param));
    }
};

}  // namespace test_support
