// The high-score table and the table a new player starts with.
#include "menus/high_scores.h"

const scorerec defaultscores[MAXSCORES] = {
    {"Odo Fenwright", 10000, 1, 0},
    {"Mirela Quast", 10000, 1, 0},
    {"Tamsin Rook", 10000, 1, 0},
    {"Corvin Ashdale", 10000, 1, 0},
    {"Ysolde Marr", 10000, 1, 0},
    {"Jory Vantrell", 10000, 1, 0},
    {"Hedda Brakwell", 10000, 1, 0},
};

scorerec scoretable[MAXSCORES] = {
    defaultscores[0], defaultscores[1], defaultscores[2], defaultscores[3],
    defaultscores[4], defaultscores[5], defaultscores[6],
};
