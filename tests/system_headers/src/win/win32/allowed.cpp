// The platform layer may include the system: nothing here is reported.
#include <windows.h>
