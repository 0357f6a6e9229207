// A backend file that reaches up into the program's resources: the include check must fail on it.
#include <QMenu>

#include "win/win.h"
#  include "resources/menu.h"
