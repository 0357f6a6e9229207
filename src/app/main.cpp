#include "app/command_line.h"
#include "app/main_window.h"
#include "resources/resources.h"
#include "win/entry.h"

int main(int argc, char** argv) {
    const app::CommandLine line = app::ParseCommandLine(argc, argv);
    if (line.action != app::CommandLine::Action::Run) return app::AnswerCommandLine(line);
    return win::RunProgram(argc, argv, line.file.c_str(), resources::Table(), app::WinMain);
}
