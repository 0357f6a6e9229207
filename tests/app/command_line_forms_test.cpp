// The command-line forms against the real windows: --calc shows what the window's Display
// shows for the same keys, and the Tape --sum --tape writes is one the window opens.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cli/forms.h"
#include "shell_fixture.h"

namespace {

using namespace shell_test;

struct Printed {
    int status;
    std::string out;
};

Printed RunForm(const std::function<int(const cli::Streams&)>& form,
                const std::string& input = "") {
    cli::Streams io{std::tmpfile(), std::tmpfile(), std::tmpfile()};
    std::fwrite(input.data(), 1, input.size(), io.in);
    std::rewind(io.in);
    Printed p{form(io), {}};
    std::rewind(io.out);
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, io.out)) > 0;) {
        p.out.append(buffer, got);
    }
    for (std::FILE* f : {io.in, io.out, io.err}) std::fclose(f);
    return p;
}

class CommandLineFormsTest : public ShellTest {};

TEST_F(CommandLineFormsTest, CalcShowsWhatTheWindowsDisplayShows) {
    Start();
    for (const char* keys : {"1:30+45=",
                             "1h30m=",
                             "1H30M+h",
                             "90+m",
                             "1:00:00/30:00=",
                             "1:00/0:07=",
                             "10/3=",
                             "5-10=",
                             "2+3=4+",
                             "2+3=+4=",
                             "7+8==",
                             "+",
                             "5-5-3=",
                             "5+*3=",
                             "2+3=1h=",
                             "1hh",
                             "5+3=h",
                             "1h30+",
                             "2h30:",
                             "2h:",
                             "1;30+",
                             "12345678901234567890",
                             "99999999*2=",
                             "27777h47m",
                             "99999999*2=5+5=",
                             "0.996+59.996=",
                             "99999999.996+",
                             ".5*3-2=",
                             "5/0="}) {
        Type("\x1b");  // Clear: a calculator as new, whatever the last case left
        Type(keys);
        const Printed p = RunForm([&](const cli::Streams& io) { return cli::Calc(keys, io); });
        EXPECT_EQ(p.out, Display() + "\n") << keys;
        EXPECT_EQ(p.status, Display() == "Overflow" ? 1 : 0) << keys;
    }
}

TEST_F(CommandLineFormsTest, TheTapeSumWritesOpensInTheWindowWithItsTotal) {
    const std::string times = "# week\n1:30\r\n45\n\n1h15m\n2.5m";
    const Printed total =
        RunForm([](const cli::Streams& io) { return cli::Sum({}, false, io); }, times);
    ASSERT_EQ(total.out, "1:19:45\n");
    const Printed tape =
        RunForm([](const cli::Streams& io) { return cli::Sum({}, true, io); }, times);
    ASSERT_EQ(tape.status, 0);
    const std::string path = settingsRoot.At("WEEK.TAP");
    std::ofstream(path, std::ios::binary) << tape.out;

    Start();
    app::OpenTapeAtStart(path.c_str());
    Run();
    // 15 lines of a new Tape, then the steps and the total, as the window would write them.
    ASSERT_EQ(SendMessage(shell.tape, LB_GETCOUNT, 0, 0), 15 + 7);
    EXPECT_EQ(wt::ListboxLine(shell.tape, 14), "UNTITLED");
    const char* steps[] = {"1:30 +", "45 +", "1:15:00 +", ":02:30 +", "1:19:45 =", "1:19:45 T"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(TapeText(15 + i), steps[i]) << i;

    // The window goes on from the file's lines, and --total reads its total back.
    EXPECT_EQ(RunForm([&](const cli::Streams& io) { return cli::Total(path, io); }).out, total.out);
    Type("1:19:45+45=");
    EXPECT_EQ(TapeText(15 + 7 + 2), "1:20:30 T");
}

}  // namespace
