// Runs a command-line form on streams of the test's own and hands back what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "cli/forms.h"

namespace cli_test {

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
        text.append(buffer, got);
    }
    return text;
}

// `form` run with `input` on its input stream.
inline Result RunForm(const std::function<int(const cli::Streams&)>& form,
                      const std::string& input = "") {
    cli::Streams io{std::tmpfile(), std::tmpfile(), std::tmpfile()};
    EXPECT_TRUE(io.in && io.out && io.err);
    std::fwrite(input.data(), 1, input.size(), io.in);
    std::rewind(io.in);
    Result r;
    r.status = form(io);
    r.out = ReadAll(io.out);
    r.err = ReadAll(io.err);
    for (std::FILE* f : {io.in, io.out, io.err}) std::fclose(f);
    return r;
}

inline Result Calc(const std::string& keys) {
    return RunForm([&](const cli::Streams& io) { return cli::Calc(keys, io); });
}

inline Result Sum(const std::string& input, bool tape = false) {
    return RunForm([&](const cli::Streams& io) { return cli::Sum({}, tape, io); }, input);
}

}  // namespace cli_test
