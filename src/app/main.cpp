#include "app/command_line.h"
#include "app/main_window.h"
#include "resources/resources.h"
#include "tape/files.h"
#include "win/entry.h"
#include "win/languages.h"
#include "win/paths.h"

int main(int argc, char** argv) {
    const app::CommandLine line = app::ParseCommandLine(argc, argv);
    if (line.action != app::CommandLine::Action::Run) return app::AnswerCommandLine(line);
    // The Tape named comes in while the window is made.
    if (!line.file.empty()) tape::ReadAheadTapeFile(win::paths::Absolute(line.file));
    // The table of the person's language, chosen once: English where it has no text.
    const win::ResourceTable& table =
        resources::Table(resources::ChooseLanguage(win::UserLanguages()));
    return win::RunProgram(argc, argv, line.file.c_str(), table, app::WinMain);
}
