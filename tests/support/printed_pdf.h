// What a printed PDF shows, read back with poppler's pdftotext -bbox: its pages, and on each
// the lines of text with where they stand (points from the page's top-left corner). Blank
// lines print nothing, so they do not appear; a line's words are joined by single blanks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace test_support {

struct PrintedLine {
    std::string text;
    double top = 0;    // yMin of its words
    double left = 0;   // xMin of its first word
    double right = 0;  // xMax of its last word
};

using PrintedPage = std::vector<PrintedLine>;

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

#ifdef _WIN32
// Under Wine the commands are the host's: a shell command run by the host's /bin/sh, and the
// host's name of a file (tests/support/wine_shell.cpp).
std::string CommandOutput(const std::string& command);
std::string HostPath(const std::string& path);
// The printer's file as a PDF: Wine's printers write PostScript, which is made a PDF beside it.
std::string PrintedPdfPath(const std::string& path);
#else
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}
inline std::string HostPath(const std::string& path) {
    return path;
}
inline std::string PrintedPdfPath(const std::string& path) {
    return path;
}
#endif

// A printed file as an argument of a shell command: its host name, read as a PDF.
inline std::string ShellPdf(const std::string& path) {
    return ShellQuoted(HostPath(PrintedPdfPath(path)));
}

// The pages of the PDF; none when it cannot be read.
inline std::vector<PrintedPage> ReadPrintedPdf(const std::string& path) {
    const std::string html = CommandOutput("pdftotext -bbox " + ShellPdf(path) + " - 2>/dev/null");
    struct Word {
        std::string text;
        double xMin, yMin, xMax;
    };
    std::vector<std::vector<Word>> words;
    static const std::regex kWord(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    std::size_t at = 0;
    while (at < html.size()) {
        const std::size_t end = html.find('\n', at);
        const std::string line =
            html.substr(at, end == std::string::npos ? std::string::npos : end - at);
        at = end == std::string::npos ? html.size() : end + 1;
        if (line.find("<page ") != std::string::npos) words.emplace_back();
        std::smatch m;
        if (!words.empty() && std::regex_search(line, m, kWord)) {
            words.back().push_back({m[4], std::stod(m[1]), std::stod(m[2]), std::stod(m[3])});
        }
    }
    std::vector<PrintedPage> pages;
    for (std::vector<Word>& page : words) {
        std::sort(page.begin(), page.end(), [](const Word& a, const Word& b) {
            return std::abs(a.yMin - b.yMin) > 0.5 ? a.yMin < b.yMin : a.xMin < b.xMin;
        });
        PrintedPage lines;
        for (const Word& w : page) {
            if (lines.empty() || std::abs(lines.back().top - w.yMin) > 0.5) {
                lines.push_back({w.text, w.yMin, w.xMin, w.xMax});
            } else {
                lines.back().text += " " + w.text;
                lines.back().right = w.xMax;
            }
        }
        pages.push_back(std::move(lines));
    }
    return pages;
}

// A printed line as pdftotext reads it: its words joined by single blanks.
inline std::string WordsOf(const std::string& line) {
    std::string out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ') ++j;
        if (j > i) out += (out.empty() ? "" : " ") + line.substr(i, j - i);
        i = j;
    }
    return out;
}

}  // namespace test_support
