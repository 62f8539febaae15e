// Placeholder end texts: two pages per episode saying which episode has ended.
#include "fg_content.h"

#include <cstdio>

void FG_PlaceholderEndTexts(const FgSet &set, std::vector<std::string> &texts)
{
    texts.clear();
    for (int e = 0; e < set.episodes; e++) {
        char text[256];
        snprintf(text, sizeof text,
                 "^P\n^C0F\nEpisode %d is over.\n\nThe castle lies quiet.\n"
                 "^P\nThank you for playing episode %d.\n^E\n",
                 e + 1, e + 1);
        texts.push_back(text);
    }
}
