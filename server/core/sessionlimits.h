// How much the session server lets one peer, one address and all peers together take.
#pragma once

namespace lumora {

struct LumoraConfig;

struct SessionLimits {
    int perAddress = 8;            // open connections from one remote address
    int overall = 1000;            // open connections in all
    int maxMessageBytes = 64 * 1024; // one text; more waiting at once is a flood
    int bytesPerSecond = 1024 * 1024; // what one connection may send in a second
    int connectTimeoutMs = 30 * 1000; // a connection that sends no "Connect" is closed then
    int connectJoinMs = 500;          // a "Connect" cut short waits this long for its rest
    int maxUnsentBytes = 256 * 1024;  // output a peer leaves unread; past it the peer is closed

    // The two connection limits may be set in lumora.conf.
    static SessionLimits fromConfig(const LumoraConfig &config);
};

// Raises the soft limit of open files to the hard limit (every connection holds one).
void RaiseOpenFileLimit();

} // namespace lumora
