// A named pipe at a path, for the tests of what is refused at once rather than waited on. A
// Windows folder holds none: there nothing is made, and the cases that need one are not run.
#pragma once

#include <sys/stat.h>

#include <string>

namespace test_support {

inline void MakeNamedPipe(const std::string& path) {
#ifdef _WIN32
    (void)path;
#else
    ::mkfifo(path.c_str(), 0600);
#endif
}

}  // namespace test_support
