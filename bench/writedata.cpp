// Writes the benchmarks' stand-in game data into the directory given, for a
// run of the real game when the generated data is not there.
#include <stdio.h>

#include "rundata.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    if (!writestandin(argv[1])) {
        fprintf(stderr, "could not write the stand-in data into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
