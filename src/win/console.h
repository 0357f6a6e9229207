// Where the answers of the command line go. A terminal program has its standard streams from
// the start; a Windows program with windows has none of its own, so it takes the ones it was
// given, or the console it was started from, and shows a question's answer in a message box
// when it has neither.
#pragma once

namespace win::console {

// Makes the standard streams reach what the program was started with, bytes unchanged (no
// line-end translation, so a Tape written to the output is a Tape file). False when the
// output reaches nothing at all.
bool UseStandardStreams();

// `text` in a message box of the program's, for a person who started it with no console;
// `refusal` for a command line the program does not take.
void ShowAnswer(const char* text, bool refusal);

}  // namespace win::console
