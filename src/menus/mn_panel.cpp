// The control panel. Until its menus exist it closes as soon as it is opened.
#include "menus/mn_panel.h"

void MN_Open(int32_t) {}
