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

}  // namespace loopback_network
