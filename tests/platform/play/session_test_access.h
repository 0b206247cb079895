#pragma once

// Lets the session tests count what a session holds, and hold a machine
// still.

#include "platform/play/direct_play.h"
#include "platform/play/errors.h"
#include "platform/play/session.h"

#include <chrono>
#include <mutex>
#include <thread>

class SessionTestAccess {
public:
    struct Footprint {
        size_t players = 0;
        size_t departed = 0;
        size_t grants = 0;
        size_t pendingGrants = 0;
        size_t admitted = 0;
        size_t queued = 0;  // messages in every local queue
    };
    static Footprint Of(play::Session& s) {
        std::lock_guard lock(s.mutex_);
        Footprint f{s.players_.size(),       s.departed_.size(), s.grants_.size(),
                    s.pendingGrants_.size(), s.admitted_.size(), 0};
        for (const auto& [id, queue] : s.queues_) f.queued += queue.messages.size();
        return f;
    }
    static play::Session& SessionOf(play::DirectPlay& dp) { return dp.InSession(play::error::NotInSession); }
    // Neither the machine's network thread nor its game hears anything for
    // `duration`; one that is to leave then goes without handling what came
    // meanwhile.
    static void Stall(play::Session& s, std::chrono::milliseconds duration, bool thenLeave) {
        std::lock_guard lock(s.mutex_);
        if (thenLeave) s.stopping_ = true;
        std::this_thread::sleep_for(duration);
    }
};
