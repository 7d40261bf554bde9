#pragma once

#include <sys/types.h>

// Where the writers of one pack keep their locks, all open file description locks on the pack
// itself, in byte ranges far beyond any pack's end:
// - the turn, a write lock on its first byte, held from the first read to the replace;
// - the holder's progress mark, a read lock on one byte of a small range that it moves on at each
//   step, so that waiters see it is alive;
// - the queue, a read lock by each waiter at the offset of its ticket (the time it began to
//   wait), so that the turn goes to the waiter that has waited longest.
namespace texts::writers_lock {

inline constexpr off_t TurnStart = 0;
inline constexpr off_t TurnLength = 1;
inline constexpr off_t ProgressStart = off_t{1} << 61;
inline constexpr off_t ProgressSlots = 1024;
inline constexpr off_t QueueStart = off_t{1} << 62;

} // namespace texts::writers_lock
