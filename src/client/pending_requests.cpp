// Which pending requests a walk cancels.
#include "client/pending_requests.h"

// Empties the optional requests in two steps: clear() runs drop_for_move(), then resets shop and
// dialogue too.
void PendingRequests::drop_for_move() {
    fish.reset();
    chop.reset();
    mine.reset();
    pick.reset();
    pickpocket.reset();
    station.reset();
    farm.reset();
}

void PendingRequests::clear() {
    drop_for_move();
    shop.reset();
    dialogue.reset();
}
