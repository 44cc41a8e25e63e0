// QuorLauncher: the desktop program. Everything it does is in run_app and the core.
#include "window/shell.h"

int main() { return quor::window::run_app(); }
