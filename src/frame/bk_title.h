// What the program does between games: the title and demo loop, or the direct start of one
// level (--tedlevel).
#pragma once

[[noreturn]] void TitleLoop();
