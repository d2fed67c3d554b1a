#include "conversions/BigBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>
#include <thread>

#include "system/MemoryAdvice.h"

namespace bytrow {

namespace {

constexpr std::size_t LargePage = std::size_t{2} << 20;

// Rooms this small take small pages anyway, and are not worth a call.
constexpr std::size_t SmallRoom = std::size_t{1} << 20;

// Rooms up to this size have their pages made at once, in one call: a
// fraction of what a fault for every page costs, and quick enough not to
// hold the caller.
constexpr std::size_t PagesAtOnce = std::size_t{32} << 20;

// The pages made in one call. Usually a couple of milliseconds; seen to take
// ten times that where a virtual machine's host backs fresh memory late.
constexpr std::size_t PagesPerCall = std::size_t{4} << 20;

// The tries of each page size before a room's choice: the quicker of two
// counts, so a try the system held up elsewhere does not decide.
constexpr int TriesOfEach = 2;

using Clock = std::chrono::steady_clock;

// How long the system takes to make the pages of [room, room + size) now, or
// nothing where it cannot make them ahead.
bool TimeToMake(char* room, std::size_t size, Clock::duration& took)
{
    const Clock::time_point start = Clock::now();
    if (!MakePagesNow(room, size))
        return false;
    took = Clock::now() - start;
    return true;
}

// Gives the whole large pages of a room the page size fresh memory comes
// quicker in at the moment, and tells where the pages not made yet start.
// The first large pages are made in turn one in a large page and one in
// small pages, each timed: on some
// machines a large page costs a seventh of its small pages, on others, where
// the host has taken back memory that stayed free for a few seconds, six
// times as much; the rest of the room gets the size that was quicker. The
// step runs after each pair. A room too small to try in takes large pages.
char* AdvisePageSize(char* room, std::size_t length, const Step& step)
{
    const auto start = reinterpret_cast<std::uintptr_t>(room);
    const std::uintptr_t end = start + length;
    const std::uintptr_t firstLarge = (start + LargePage - 1) / LargePage * LargePage;
    char* const tried = reinterpret_cast<char*>(firstLarge);
    char* const rest = tried + 2 * TriesOfEach * LargePage;
    if (end < reinterpret_cast<std::uintptr_t>(rest) + LargePage) {
        AdviseLargePages(room, length);
        return room;
    }
    Clock::duration large = Clock::duration::max();
    Clock::duration small = Clock::duration::max();
    for (int i = 0; i < TriesOfEach; ++i) {
        char* const inLarge = tried + 2 * i * LargePage;
        char* const inSmall = inLarge + LargePage;
        AdviseLargePages(inLarge, LargePage);
        AdviseSmallPages(inSmall, LargePage);
        Clock::duration took{};
        if (!TimeToMake(inLarge, LargePage, took)) {
            // Nothing to measure with: large pages, which the pages faulted
            // in one at a time gain most from.
            AdviseLargePages(room, length);
            return room;
        }
        large = std::min(large, took);
        TimeToMake(inSmall, LargePage, took);
        small = std::min(small, took);
        if (step)
            step();
    }
    const std::size_t restLength = static_cast<std::size_t>(end - reinterpret_cast<std::uintptr_t>(rest));
    // Alike, large pages: what is faulted in later one page at a time gains
    // most from them.
    if (large <= small)
        AdviseLargePages(rest, restLength);
    else
        AdviseSmallPages(rest, restLength);
    // The pages in front of the first large page come with it.
    MakePagesNow(room, static_cast<std::size_t>(tried - room));
    return rest;
}

// Makes the pages of [room, room + size) on a thread of its own, a piece at a
// time, while the caller goes on: it writes the room at a fraction of the
// speed the system makes pages at, so its writes find them made. Nothing
// waits for the thread: a room given back before its pages are made only
// makes the thread stop (its pages are no longer there to make) or make
// pages of memory that another room has taken since, which changes none of
// its bytes.
void MakePagesBeside(char* room, std::size_t size)
{
    try {
        std::thread([room, size] {
            for (std::size_t done = 0; done < size; done += PagesPerCall) {
                if (!MakePagesNow(room + done, std::min(PagesPerCall, size - done)))
                    return;
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the pages are made as they are written.
    }
}

} // namespace

void ReserveBig(std::string& bytes, std::size_t capacity, const Step& step)
{
    bytes.reserve(capacity);
    if (bytes.capacity() - bytes.size() < SmallRoom)
        return;
    // Only whole pages past what the string holds: nothing written yet.
    const auto page = static_cast<std::uintptr_t>(PageSize());
    const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.size());
    const auto end = reinterpret_cast<std::uintptr_t>(bytes.data() + bytes.capacity());
    const std::uintptr_t first = (begin + page - 1) / page * page;
    const std::uintptr_t last = end / page * page;
    if (last <= first)
        return;
    char* room = reinterpret_cast<char*>(first);
    char* const roomEnd = reinterpret_cast<char*>(last);
    if (last - first >= 2 * LargePage)
        room = AdvisePageSize(room, last - first, step);
    if (last - first > PagesAtOnce) {
        // The first pages here, which tells too whether the system can make
        // them ahead at all (Windows cannot): the rest beside the caller.
        const std::size_t length = static_cast<std::size_t>(roomEnd - room);
        if (MakePagesNow(room, std::min(PagesPerCall, length)) && length > PagesPerCall)
            MakePagesBeside(room + PagesPerCall, length - PagesPerCall);
        return;
    }
    for (char* at = room; at < roomEnd; at += PagesPerCall) {
        if (at != reinterpret_cast<char*>(first) && step)
            step();
        MakePagesNow(at, std::min<std::size_t>(PagesPerCall, static_cast<std::size_t>(roomEnd - at)));
    }
}

} // namespace bytrow
