// The screens between the levels of a game: the per-level results.
#include "menus/bk_inter.h"

levelresult levelresults[LEVELRESULTS];
