// What the check of system headers must find: one of each kind, above win.
#include <unistd.h>

#include <string>
#ifdef _WIN32
#include <windows.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <QWidget>
#include <sys/stat.h>

#include "tape/tape.h"
