#include "app/main_window.h"
#include "win/entry.h"

int main(int argc, char** argv) {
    return win::RunProgram(argc, argv, app::WinMain);
}
