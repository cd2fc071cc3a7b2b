#include "platform/curses/curses_terminal.h"
