/*
 * Gathers the seven resource parts into one table, built on the first call and shared afterwards.
 */
#include "resources/resources.h"

namespace resources {

const win::ResourceTable& Table() {
    static const win::ResourceTable table{Strings(), Menus(),   Accelerators(), Dialogs(),
                                          Icons(),   Bitmaps(), HelpTopics()};
    return table;
}

}  // namespace resources
