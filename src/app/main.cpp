// Process entry of the client.
#include "platform/core/log.h"

int main(int, char**) {
    log_info("Main", "Client shell not built yet; nothing to start.");
    return 0;
}
