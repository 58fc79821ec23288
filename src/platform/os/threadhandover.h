#pragma once

// Qt hands a job to a pooled thread and a queued call to the main thread
// under its own locks, which ThreadSanitizer cannot see inside the
// uninstrumented Qt libraries; every later access on the receiving side then
// looks unordered. These two mark each hand-off where it is made, so the
// sanitizer knows what Qt guarantees: what the sender did before posting
// happens before what the receiver does. Without the sanitizer they are
// nothing.
#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#define ZELVORI_HANDED_OVER(p) __tsan_release(static_cast<void *>(p))
#define ZELVORI_TAKEN_OVER(p) __tsan_acquire(static_cast<void *>(p))
#else
#define ZELVORI_HANDED_OVER(p) static_cast<void>(p)
#define ZELVORI_TAKEN_OVER(p) static_cast<void>(p)
#endif
