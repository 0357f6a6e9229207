// The system's menu loop, which a key or a click can open inside the program's queue and which
// then waits for the person's next input: the program's messages run on a fiber of their own,
// and a menu that waits for input lets the test go on (to give that input) until it is taken.
#pragma once

#include <functional>

namespace win::testing::menu_loop {

// Runs `drain` (the queue until idle) on the program's fiber; returns when it is done or when
// a menu waits for input. A menu that is waiting is given what came in since, first.
void Run(const std::function<void()>& drain);
// Whether a menu waits for the person's input.
bool Waiting();
// Closes a waiting menu and lets the program go on to its end of that input.
void Close();

}  // namespace win::testing::menu_loop
