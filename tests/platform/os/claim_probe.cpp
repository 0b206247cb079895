// Claims the single-instance claim of the settings folder named by its
// argument, prints "held" or "refused", and keeps what it got until its
// standard input closes.

#include "platform/os/single_instance.h"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::printf("%s\n", os::ClaimSingleInstance(argv[1]) ? "held" : "refused");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
