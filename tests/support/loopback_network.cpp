#include "support/loopback_network.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace loopback_network {

std::vector<std::string> Interfaces() {
    // if_nameindex asks the kernel for this process's namespace; /sys/class/net
    // would show the namespace of whoever mounted /sys.
    const std::unique_ptr<struct if_nameindex[], decltype(&if_freenameindex)> list(if_nameindex(), &if_freenameindex);
    std::vector<std::string> names;
    for (const struct if_nameindex* entry = list.get(); entry && entry->if_index != 0; ++entry)
        names.push_back(entry->if_name);
    return names;
}

bool OnlyLoopback() { return Interfaces() == std::vector<std::string>{"lo"}; }

bool SharedNetworkDeclared() {
    const char* shared = std::getenv("QUELLMAR_SHARED_NETWORK");
    return shared && *shared;
}

SecondAddress::SecondAddress(const std::string& address) {
    previous_ = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    if (previous_ < 0 || unshare(CLONE_NEWNET) != 0) return;
    // The commands run in a child of this thread, in its namespace.
    const std::string command = "ip link set lo up && ip address add " + address + "/32 dev lo >/dev/null 2>&1";
    made_ = std::system(command.c_str()) == 0;
}

SecondAddress::~SecondAddress() {
    if (previous_ < 0) return;
    setns(previous_, CLONE_NEWNET);
    close(previous_);
}

}  // namespace loopback_network
