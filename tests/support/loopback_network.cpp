#include "support/loopback_network.h"

#include <net/if.h>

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

}  // namespace loopback_network
