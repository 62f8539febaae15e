// Process entry: everything else lives in the engine library so that tests can link it.
#include "frame/program.h"

int main(int argc, char **argv)
{
    return BK_Main(argc, argv);
}
