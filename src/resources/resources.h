// The program's resources as data compiled into it.
#pragma once

namespace resources {

// The string table entry `id`, or nullptr when there is none.
const char* FindString(unsigned id);

}  // namespace resources
