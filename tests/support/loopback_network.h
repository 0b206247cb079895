#pragma once

// Whether this process's network is the loopback-only namespace that the
// test command makes (scripts/loopback-only). The tests that search the local
// network broadcast, so they run only there:
//
//   if (!loopback_network::OnlyLoopback()) GTEST_SKIP() << loopback_network::kNotPrivate;

#include <string>
#include <vector>

namespace loopback_network {

inline constexpr char kNotPrivate[] =
    "this test searches the local network by broadcast: it runs only in a loopback-only network namespace "
    "(scripts/test makes one; scripts/loopback-only runs any command in one)";

// The names of this namespace's network interfaces, in the system's order.
std::vector<std::string> Interfaces();
// True when "lo" is the only interface.
bool OnlyLoopback();
// True when the test command could make no namespace and says so
// (QUELLMAR_SHARED_NETWORK set): the namespace check then has nothing to check.
bool SharedNetworkDeclared();

// Moves the calling thread, and the threads and sockets it makes from then
// on, into a network namespace of its own where this machine has loopback
// and `address` (an IPv4 text outside 127.0.0.0/8), as a machine on a
// network has; the thread's namespace before is back when it ends. Made()
// is false where the process may not make a namespace: the tests that need
// a second address then skip themselves.
class SecondAddress {
public:
    explicit SecondAddress(const std::string& address);
    ~SecondAddress();
    SecondAddress(const SecondAddress&) = delete;
    SecondAddress& operator=(const SecondAddress&) = delete;
    bool Made() const { return made_; }

private:
    int previous_ = -1;
    bool made_ = false;
};

}  // namespace loopback_network
