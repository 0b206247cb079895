#pragma once

// The start messages among what a test peer received.

#include "multiplayer/messages.h"
#include "support/test_peer.h"

#include <cstdint>
#include <vector>

// Those sent to player `to`, or to anyone when `to` is 0; one that does not
// read whole is left out.
inline std::vector<StartMessage> StartMessagesAmong(const std::vector<play_test::Received>& received, int32_t to = 0) {
    std::vector<StartMessage> starts;
    for (const play_test::Received& r : received) {
        StartMessage start;
        if (r.from != 0 && r.code == MSG_START && (to == 0 || r.to == to) && ReadStartMessage(*r.message, start))
            starts.push_back(start);
    }
    return starts;
}
