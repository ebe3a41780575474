// Writes the placeholder world into a folder, to use as the client's content root.
//   make_placeholder_world DIR
#include <cstdio>

#include "placeholder_world.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_placeholder_world DIR\n");
        return 2;
    }
    if (!PlaceholderWorld::write(argv[1])) return 1;
    std::printf("Placeholder world written to %s\n", argv[1]);
    return 0;
}
