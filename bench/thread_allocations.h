#pragma once

// Counts the calls of the C allocator (malloc and its kin, which operator new
// and the toolkit's containers go through) that one thread makes while
// counting is on, in three parts: the GL driver's (a driver library on the
// call stack), the libraries' (the first caller above the allocator is the
// toolkit, the X client or the network library) and our own (the executable
// itself: the game and its layer). Include it in one source file only: it
// replaces malloc. With QUELLMAR_ALLOCATION_SITES set, the call stack of each
// allocation that is not the driver's goes to stderr.

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* memory, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* memory);
}

struct ThreadAllocations {
    int64_t own = 0;
    int64_t libraries = 0;
    int64_t driver = 0;
};

namespace thread_allocations {

inline thread_local bool counting = false;
inline thread_local bool inside = false;
inline thread_local ThreadAllocations counted;
inline bool printSites = std::getenv("QUELLMAR_ALLOCATION_SITES") != nullptr;

inline bool IsDriver(const char* object) {
    for (const char* name : {"libGL", "libEGL", "mesa", "_dri", "gallium", "libLLVM", "glapi", "libdrm"})
        if (std::strstr(object, name)) return true;
    return false;
}

// The C and C++ runtimes only pass an allocation on.
inline bool IsRuntime(const char* object) {
    for (const char* name : {"libc.so", "libstdc++", "libgcc"})
        if (std::strstr(object, name)) return true;
    return false;
}

inline void* ExecutableBase() {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&IsRuntime), &info);
    return info.dli_fbase;
}

inline void PrintSite(void* const* frames, int depth) {
    for (int i = 2; i < depth; ++i) {
        Dl_info info{};
        char line[512];
        const bool known = dladdr(frames[i], &info) != 0 && info.dli_fname;
        const auto offset = known ? uintptr_t(frames[i]) - uintptr_t(info.dli_fbase) : uintptr_t(frames[i]);
        const int length = std::snprintf(line, sizeof line, "  %s+0x%zx %s\n", known ? info.dli_fname : "?",
                                         size_t(offset), known && info.dli_sname ? info.dli_sname : "");
        [[maybe_unused]] auto written = write(2, line, size_t(length));
    }
    [[maybe_unused]] auto written = write(2, "--\n", 3);
}

inline void Count() {
    if (!counting || inside) return;
    inside = true;
    void* frames[48];
    const int depth = backtrace(frames, 48);
    bool driver = false, own = false, found = false;
    for (int i = 2; i < depth && !driver; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || !info.dli_fname) continue;
        driver = IsDriver(info.dli_fname);
        if (!found && !IsRuntime(info.dli_fname)) {
            found = true;
            static void* const executable = ExecutableBase();
            own = info.dli_fbase == executable;
        }
    }
    ++(driver ? counted.driver : own ? counted.own : counted.libraries);
    (void)found;
    if (!driver && printSites) PrintSite(frames, depth);
    inside = false;
}

}  // namespace thread_allocations

// Counts this thread's allocations from now until Stop.
inline void StartCountingAllocations() {
    // backtrace loads its unwinder on first use: not while counting.
    void* frame[1];
    backtrace(frame, 1);
    thread_allocations::counted = {};
    thread_allocations::counting = true;
}
inline void PauseCountingAllocations() { thread_allocations::counting = false; }
inline void ResumeCountingAllocations() { thread_allocations::counting = true; }
inline ThreadAllocations StopCountingAllocations() {
    thread_allocations::counting = false;
    return thread_allocations::counted;
}

extern "C" {
void* malloc(size_t size) {
    thread_allocations::Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    thread_allocations::Count();
    return __libc_calloc(count, size);
}
void* realloc(void* memory, size_t size) {
    thread_allocations::Count();
    return __libc_realloc(memory, size);
}
void* memalign(size_t alignment, size_t size) {
    thread_allocations::Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    thread_allocations::Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** memory, size_t alignment, size_t size) {
    thread_allocations::Count();
    *memory = __libc_memalign(alignment, size);
    return *memory ? 0 : 12;  // ENOMEM
}
void free(void* memory) { __libc_free(memory); }
}
