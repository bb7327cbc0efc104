/*
 * Tests the platform's Win32 thread layer: creation, suspension, exit codes and ExitThread, thread
 * ids and priorities. A Gate is shared between a test and the thread it starts. The thread records
 * its id and bumps a run count, then blocks on the gate's event until the test sets it, so the
 * test can watch a thread that is alive but unfinished. Tests that only need the thread to finish
 * set the event before creating the thread. Named hold points let a test stop a new thread before
 * any of its own code runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "Faults.h"
#include "process.h"
#include "KernelFixtures.h"
#include "windows.h"

namespace {

using kerneltest::Handle;

struct Gate {
  // The event is manual-reset and starts unsignalled, so once set it stays set and passes every
  // later waiter; that lets one Gate serve several threads in a row.
  HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  // Both counters are written by the started thread and read by the test while that thread may
  // still run, hence atomics.
  std::atomic<DWORD> seenId{0};
  std::atomic<int> runs{0};
  ~Gate() { CloseHandle(go); }
};

// The run count is bumped before the wait, so it counts threads that entered the body, not threads
// that finished; the exit code 42 appears only after the gate is set.
DWORD WINAPI GatedThread(LPVOID p) {
  auto* gate = static_cast<Gate*>(p);
  gate->seenId = GetCurrentThreadId();
  ++gate->runs;
  WaitForSingleObject(gate->go, INFINITE);
  return 42;
}

TEST(Threads, ThreadHandleIsSignalledWithItsExitCode) {
  Gate gate;
  DWORD id = 0;
  Handle t{CreateThread(nullptr, 0, GatedThread, &gate, 0, &id)};
  ASSERT_NE(t.h, nullptr);
  EXPECT_NE(id, 0u);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  // The thread is blocked on the gate here, so it still reports STILL_ACTIVE.
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // A zero timeout only polls: WAIT_TIMEOUT shows the handle is not yet signalled.
  EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(gate.go);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 42u);
  EXPECT_EQ(gate.seenId.load(), id);  // the id the creator got is the thread's own
}

TEST(Threads, SuspendedThreadRunsOnlyWhenResumed) {
  Gate gate;
  // The gate is opened first, so the suspension is the only thing keeping the thread from
  // finishing.
  SetEvent(gate.go);
  Handle t{CreateThread(nullptr, 0, GatedThread, &gate, CREATE_SUSPENDED, nullptr)};
  ASSERT_NE(t.h, nullptr);
  // 20 ms is long enough for an unsuspended thread to run through an open gate; the timeout shows
  // this one did not.
  EXPECT_EQ(WaitForSingleObject(t, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  EXPECT_EQ(gate.runs.load(), 0);
  // ResumeThread returns the previous suspend count: 1 from CREATE_SUSPENDED, 0 for a thread
  // already running or finished, and (DWORD)-1 for a bad handle.
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.runs.load(), 1);
  EXPECT_EQ(ResumeThread(t), 0u);
  EXPECT_EQ(ResumeThread(nullptr), static_cast<DWORD>(-1));
}

// A test holds new threads at their start to order them against its own work: the
// thread reaches the point, runs nothing of its own until let go, and then runs.
TEST(Threads, AThreadHeldAtItsStartRunsWhenLetGo) {
  Gate gate;
  SetEvent(gate.go);
  // The point is armed before the thread exists, so the thread cannot pass it first.
  plat::faults::Hold("ThreadStart");
  Handle t{CreateThread(nullptr, 0, GatedThread, &gate, 0, nullptr)};
  ASSERT_NE(t.h, nullptr);
  while (plat::faults::Hits("ThreadStart") == 0) Sleep(1);
  // A run count still at 0 puts the hold before GatedThread's body.
  EXPECT_EQ(gate.runs.load(), 0);
  EXPECT_EQ(WaitForSingleObject(t, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  plat::faults::Release("ThreadStart");
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_EQ(gate.runs.load(), 1);
  // Let go by a disarm too, and not held again by a pass after it.
  plat::faults::Hold("ThreadStart");
  Handle u{CreateThread(nullptr, 0, GatedThread, &gate, 0, nullptr)};
  while (plat::faults::Hits("ThreadStart") == 0) Sleep(1);
  plat::faults::DisarmAll();
  EXPECT_EQ(WaitForSingleObject(u, INFINITE), WAIT_OBJECT_0);
  // Both threads went through the same Gate, so the count reaches 2.
  EXPECT_EQ(gate.runs.load(), 2);
}

// The destructor sets the pointed-to bool, so g_unwound turns true only if the frame holding a
// Flag is unwound.
struct Flag {
  bool* set;
  ~Flag() { *set = true; }
};

bool g_unwound = false;
// ExitThread is called with a Flag live two frames below the thread's entry; the test expects its
// destructor to have run.
void LeaveFromDeepInside() {
  Flag f{&g_unwound};
  ExitThread(7);
}
DWORD WINAPI ExitingThread(LPVOID) {
  LeaveFromDeepInside();
  // Never reached: exit code 7 rather than 1 shows ExitThread ended the thread.
  return 1;
}
// Writes its own id into the creator's DWORD, then ends through _endthreadex with code 9.
unsigned WINAPI CrtThread(void* arg) {
  *static_cast<DWORD*>(arg) = GetCurrentThreadId();
  _endthreadex(9);
}

TEST(Threads, ExitThreadEndsTheThreadWithItsCodeAndUnwinds) {
  Handle t{CreateThread(nullptr, 0, ExitingThread, nullptr, 0, nullptr)};
  ASSERT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 7u);
  EXPECT_TRUE(g_unwound);

  DWORD seen = 0;
  unsigned id = 0;
  // _beginthreadex returns the handle as an integer, zero on failure, hence the cast and the null
  // check.
  Handle crt{reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, CrtThread, &seen, 0, &id))};
  ASSERT_NE(crt.h, nullptr);
  ASSERT_EQ(WaitForSingleObject(crt, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(crt, &code);
  EXPECT_EQ(code, 9u);
  EXPECT_EQ(seen, id);
}

TEST(Threads, ThreadIdsAreSmallStableAndDistinct) {
  DWORD mine = GetCurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(GetCurrentThreadId(), mine);
  std::set<DWORD> ids{mine};
  // Each std::thread is joined before the next starts; insert().second is false on a repeated id,
  // so four new ids plus the main one must all differ.
  for (int i = 0; i < 4; ++i) {
    DWORD other = 0;
    std::thread([&] { other = GetCurrentThreadId(); }).join();
    EXPECT_TRUE(ids.insert(other).second);
    EXPECT_LT(other, 100000u);
  }
}

TEST(Threads, PriorityIsRecordedAndCheckedForRange) {
  Gate gate;
  // Created suspended so its priority can be read and changed before it runs; the end of the test
  // opens the gate and resumes it, so it exits.
  Handle t{CreateThread(nullptr, 0, GatedThread, &gate, CREATE_SUSPENDED, nullptr)};
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_BELOW_NORMAL));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_BELOW_NORMAL);
  // 5 is not one of the levels SetThreadPriority accepts, so the call fails and sets the last
  // error.
  EXPECT_FALSE(SetThreadPriority(t, 5));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_HIGHEST);
  // The main thread is put back to normal so later tests run at the usual priority.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
  // A null handle gives THREAD_PRIORITY_ERROR_RETURN rather than a level.
  EXPECT_EQ(GetThreadPriority(nullptr), THREAD_PRIORITY_ERROR_RETURN);
  SetEvent(gate.go);
  ResumeThread(t);
  WaitForSingleObject(t, INFINITE);
}

}  // namespace
