// Counts every allocation of the process through operator new, in all its forms, and on request records where
// each one of chosen frames came from. Include it in exactly one file of a benchmark program: it replaces the
// global operator new and delete.
//
// Every replaced form allocates with malloc (or aligned_alloc) and frees with free, so memory taken by any form
// is given back by any other the standard pairs with it, with or without the address sanitizer watching.
//
// With CRANKELS_ALLOCATION_SITES set in the environment, the allocations between Begin and End are recorded with
// the call stack that made them; Keep adds a frame's to the tally and Report prints the places that allocated
// most, as file:line where the program carries debugging information.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace crankels::bench {

class AllocationCount {
 public:
  static constexpr int depth = 24;   // frames of each call stack kept
  static constexpr int skipped = 2;  // the recorder and operator new themselves

  static constexpr int steps = 10;  // the world's frame steps 0 to 8, and 9 for other threads

  static long long count() { return count_.load(std::memory_order_relaxed); }
  // The allocations so far made in each step of the frame, by the thread that calls StepsFrom.
  static long long inStep(int step) { return bySteps_[step].load(std::memory_order_relaxed); }

  // Tells allocations on the calling thread apart by the step that `step(context)` says is running.
  static void StepsFrom(int (*step)(const void*), const void* context) {
    stepContext_ = context;
    step_ = step;
    stepThread_ = true;
  }

  // Counts one allocation, and records its call stack while recording.
  static void Note() {
    count_.fetch_add(1, std::memory_order_relaxed);
    const int step = !stepThread_ ? steps - 1 : step_ ? std::clamp(step_(stepContext_), 0, steps - 2) : 0;
    bySteps_[step].fetch_add(1, std::memory_order_relaxed);
    if (!recording_.load(std::memory_order_relaxed) || inside_) return;
    inside_ = true;
    const std::size_t at = used_.fetch_add(1, std::memory_order_relaxed);
    if (at < capacity_) {
      Stack& stack = stacks_[at];
      stack.frames = backtrace(stack.pointers, depth);
    }
    inside_ = false;
  }

  // Whether sites were asked for; then sets aside room for `perFrame` call stacks a frame.
  static bool Prepare(std::size_t perFrame) {
    if (!std::getenv("CRANKELS_ALLOCATION_SITES")) return false;
    stacks_ = static_cast<Stack*>(std::calloc(perFrame, sizeof(Stack)));
    capacity_ = stacks_ ? perFrame : 0;
    void* warm[1];
    backtrace(warm, 1);  // its first call loads what it needs
    return capacity_ > 0;
  }
  static bool prepared() { return capacity_ > 0; }

  static void Begin() {
    used_.store(0, std::memory_order_relaxed);
    recording_.store(capacity_ > 0, std::memory_order_relaxed);
  }
  static void End() { recording_.store(false, std::memory_order_relaxed); }

  // Adds the stacks recorded since Begin to the tally.
  static void Keep() {
    const std::size_t used = std::min(used_.load(), capacity_);
    for (std::size_t i = 0; i < used; ++i) {
      const Stack& stack = stacks_[i];
      const int from = std::min(skipped, stack.frames);
      ++tally_[std::vector<void*>(stack.pointers + from, stack.pointers + stack.frames)];
    }
    if (used_.load() > capacity_) lost_ += static_cast<long long>(used_.load() - capacity_);
  }

  // The `top` call stacks that allocated most, each with how often, innermost first.
  static void Report(int top, std::FILE* out) {
    std::vector<std::pair<long long, const std::vector<void*>*>> sites;
    long long total = 0;
    for (const auto& [stack, times] : tally_) {
      sites.emplace_back(times, &stack);
      total += times;
    }
    std::sort(sites.begin(), sites.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    sites.resize(std::min(sites.size(), static_cast<std::size_t>(std::max(top, 0))));
    std::vector<void*> frames;
    for (const auto& site : sites) frames.insert(frames.end(), site.second->begin(), site.second->end());
    const std::map<void*, std::string> names = Names(frames);
    std::fprintf(out, "allocation sites: %lld allocations recorded, %lld not (no room), %zu different stacks\n", total,
                 lost_, tally_.size());
    for (std::size_t i = 0; i < sites.size(); ++i) {
      std::fprintf(out, "#%zu: %lld allocations\n", i + 1, sites[i].first);
      for (void* frame : *sites[i].second) std::fprintf(out, "    %s\n", names.at(frame).c_str());
    }
  }

 private:
  struct Stack {
    void* pointers[depth];
    int frames;
  };

  // Return addresses as functions and lines, by the debugging information of the files they lie in: one call of
  // addr2line for each file.
  static std::map<void*, std::string> Names(const std::vector<void*>& frames) {
    std::map<void*, std::string> names;
    std::map<std::string, std::vector<std::pair<std::uintptr_t, void*>>> byFile;
    for (void* frame : frames) {
      if (names.count(frame)) continue;
      Dl_info info{};
      if (!dladdr(frame, &info) || !info.dli_fname) {
        names[frame] = "?";
        continue;
      }
      // A return address points past its call; one byte back is inside it.
      const auto offset =
          reinterpret_cast<std::uintptr_t>(frame) - 1 - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
      names[frame] = std::string(info.dli_sname ? info.dli_sname : info.dli_fname) + " +0x" + Hex(offset);
      byFile[info.dli_fname].emplace_back(offset, frame);
    }
    for (const auto& [file, offsets] : byFile) {
      std::string command = "addr2line -C -f -i -p -a -e '" + file + "'";
      for (const auto& each : offsets) command += " 0x" + Hex(each.first);
      command += " 2>/dev/null";
      std::FILE* pipe = popen(command.c_str(), "r");
      if (!pipe) continue;
      std::map<std::uintptr_t, std::string> found;
      std::uintptr_t current = 0;
      char line[4096];
      while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.rfind("0x", 0) == 0) {
          current = std::strtoull(text.c_str(), nullptr, 16);
          const std::size_t colon = text.find(": ");
          found[current] = colon == std::string::npos ? text : text.substr(colon + 2);
        } else {
          found[current] += "\n      " + text;
        }
      }
      pclose(pipe);
      for (const auto& [offset, frame] : offsets)
        if (auto at = found.find(offset); at != found.end() && at->second.rfind("??", 0) != 0)
          names[frame] = at->second;
    }
    return names;
  }
  static std::string Hex(std::uintptr_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%zx", static_cast<std::size_t>(value));
    return text;
  }

  static inline std::atomic<long long> count_{0};
  static inline std::atomic<long long> bySteps_[steps]{};
  static inline int (*step_)(const void*) = nullptr;
  static inline const void* stepContext_ = nullptr;
  static inline thread_local bool stepThread_ = false;
  static inline std::atomic<bool> recording_{false};
  static inline thread_local bool inside_ = false;
  static inline Stack* stacks_ = nullptr;
  static inline std::size_t capacity_ = 0;
  static inline std::atomic<std::size_t> used_{0};
  static inline std::map<std::vector<void*>, long long> tally_;
  static inline long long lost_ = 0;
};

}  // namespace crankels::bench

namespace crankels::bench::detail {

inline void* Allocate(std::size_t size) {
  AllocationCount::Note();
  return std::malloc(size == 0 ? 1 : size);
}
inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  AllocationCount::Note();
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a multiple of the alignment.
  return std::aligned_alloc(align, std::max<std::size_t>(align, (size + align - 1) / align * align));
}
inline void* OrThrow(void* memory) {
  if (!memory) throw std::bad_alloc();
  return memory;
}

}  // namespace crankels::bench::detail

// NOLINTBEGIN(misc-new-delete-overloads,cert-dcl54-cpp,hicpp-new-delete-operators)
void* operator new(std::size_t size) {
  return crankels::bench::detail::OrThrow(crankels::bench::detail::Allocate(size));
}
void* operator new[](std::size_t size) {
  return crankels::bench::detail::OrThrow(crankels::bench::detail::Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return crankels::bench::detail::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return crankels::bench::detail::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return crankels::bench::detail::OrThrow(crankels::bench::detail::AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return crankels::bench::detail::OrThrow(crankels::bench::detail::AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return crankels::bench::detail::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return crankels::bench::detail::AllocateAligned(size, alignment);
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
// NOLINTEND(misc-new-delete-overloads,cert-dcl54-cpp,hicpp-new-delete-operators)
