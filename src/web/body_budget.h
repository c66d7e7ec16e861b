#pragma once

#include <cstddef>
#include <memory>

// The bytes of response bodies the whole process holds at once, every transfer and thread
// together: one body may take up to its own cap, but many large ones at once (a search of
// every site, each answered by a huge page) cannot fill the memory. A body counts from its
// first byte until whoever reads it lets its lease go, so the copies made while reading it
// are bounded too.
namespace shareseek {

// Every body may grow this far whatever the others hold: a real page is well under it.
inline constexpr std::size_t bodyFloorBytes = 2u << 20;
// Beyond its floor, a body grows only while all bodies held together stay within this.
inline constexpr std::size_t bodyBudgetBytes = 64u << 20;

// A body's share of the budget. Copies share one hold; the bytes go back when the last copy
// is dropped.
class BodyLease {
public:
    // Takes `bytes` more for the body. False, and nothing taken, when the body would pass its
    // floor and the budget has no room left for it.
    bool grow(std::size_t bytes);
    std::size_t bytes() const;

private:
    struct Hold;
    std::shared_ptr<Hold> hold_;
};

// The bytes every lease holds now.
std::size_t bodyBytesHeld();

} // namespace shareseek
