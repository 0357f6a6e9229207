// The open floor of bench/startup.sh: the file read and split into an arena (floors.h), timed
// within the process; prints the microseconds taken.
#include <chrono>
#include <cstdio>

#include "floors.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    bench::LineArena lines;
    const auto start = std::chrono::steady_clock::now();
    if (!bench::OpenFloor(argv[1], lines) || lines.starts.empty()) return 1;
    const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
    std::printf("%.0f\n", took.count());
    return 0;
}
