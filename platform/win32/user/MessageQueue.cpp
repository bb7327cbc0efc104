/*
 * Keeps one message queue per thread in a map guarded by the kernel mutex: CurrentQueue creates it
 * on first use, and a thread-local owner removes it when the thread ends. Posting looks the queue
 * up, appends under the lock and wakes every waiter through the shared kernel condition; a queue
 * no longer alive refuses the post. ProcessSentMessages drains what other threads sent, runs each
 * through CallProc and marks it done, so the sender waiting on the condition can return.
 */
#include "MessageQueue.h"

#include <map>
#include <mutex>
#include <utility>

#include "../Immortal.h"
#include "../KernelObject.h"
#include "../WinSync.h"
#include "Window.h"

namespace plat::user {
namespace {

// A thread ending while exit() destroys statics still removes its queue from here.
std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues() {
  static Immortal<std::map<DWORD, std::shared_ptr<ThreadQueue>>> queues;
  return queues.get();
}

// Ends the queue with its thread: senders waiting on it get 0 back.
struct QueueOwner {
  std::shared_ptr<ThreadQueue> queue;
  ~QueueOwner() {
    if (!queue) return;
    {
      std::lock_guard lock(KernelMutex());
      // Cleared under the same lock the posters take, so a post that already found this queue
      // fails instead of appending to a queue nobody reads.
      queue->alive = false;
      for (auto& s : queue->sent) s->done = true;
      queue->sent.clear();
      Queues().erase(queue->threadId);
    }
    // Waiters are woken after the lock is released, so the senders marked done can take the mutex
    // and read their results.
    KernelCondition().notify_all();
  }
};
thread_local QueueOwner t_owner;
thread_local std::shared_ptr<SentMessage> t_incoming;  // the sent message being handled

}  // namespace

DWORD CurrentThreadId() { return ::GetCurrentThreadId(); }

std::shared_ptr<ThreadQueue> CurrentQueue() {
  // Read without the lock, since t_owner is thread-local and only this thread touches it.
  if (t_owner.queue) return t_owner.queue;
  auto q = std::make_shared<ThreadQueue>();
  q->threadId = CurrentThreadId();
  {
    std::lock_guard lock(KernelMutex());
    Queues()[q->threadId] = q;
  }
  t_owner.queue = q;
  return q;
}

std::shared_ptr<ThreadQueue> QueueOf(DWORD threadId) {
  // The caller's own thread goes through CurrentQueue, so posting to oneself creates the queue;
  // another thread without a queue yields null and the post fails.
  if (threadId == CurrentThreadId()) return CurrentQueue();
  std::lock_guard lock(KernelMutex());
  auto it = Queues().find(threadId);
  return it == Queues().end() ? nullptr : it->second;
}

bool PostToThread(DWORD threadId, const MSG& msg) { return PostToThread(threadId, false, msg); }

bool PostToThread(DWORD threadId, bool front, const MSG& msg) {
  auto q = QueueOf(threadId);
  if (!q) return false;
  {
    std::lock_guard lock(KernelMutex());
    if (!q->alive) return false;
    if (front)
      q->posted.push_front(msg);
    else
      q->posted.push_back(msg);
  }
  KernelCondition().notify_all();
  return true;
}

namespace {
bool Queue(DWORD threadId, QueuedMessage m) {
  auto q = QueueOf(threadId);
  if (!q) return false;
  {
    std::lock_guard lock(KernelMutex());
    if (!q->alive) return false;
    q->posted.push_back(std::move(m));
  }
  KernelCondition().notify_all();
  return true;
}
}  // namespace

bool PostRawInput(DWORD threadId, const MSG& provisional, std::shared_ptr<RawInput> raw) {
  QueuedMessage m(provisional, true);
  m.raw = std::move(raw);
  return Queue(threadId, std::move(m));
}

bool PostInputToThread(DWORD threadId, const MSG& msg) { return Queue(threadId, QueuedMessage(msg, true)); }

int ProcessSentMessages() {
  auto q = CurrentQueue();
  int count = 0;
  for (;;) {
    std::shared_ptr<SentMessage> s;
    {
      std::lock_guard lock(KernelMutex());
      // Each message is popped under the lock but run outside it, so the handler may send or post
      // without blocking on the kernel mutex; messages arriving meanwhile are run by the same
      // call.
      if (q->sent.empty()) return count;
      s = q->sent.front();
      q->sent.pop_front();
    }
    // Saving the outer message lets a handler that runs sent messages itself restore it
    // afterwards, so CurrentIncoming always names the innermost one.
    auto outer = std::exchange(t_incoming, s);
    LRESULT r = CallProc(s->hwnd, s->msg, s->wParam, s->lParam);
    t_incoming = outer;
    {
      std::lock_guard lock(KernelMutex());
      if (!s->done) s->result = r;  // ReplyMessage may have answered already
      s->done = true;
    }
    KernelCondition().notify_all();
    ++count;
  }
}

std::shared_ptr<SentMessage> CurrentIncoming() { return t_incoming; }

void KillWindowTimers(HWND hwnd) {
  std::lock_guard lock(KernelMutex());
  // Every thread's queue is scanned, since the shown code does not tie the window's timers to one
  // queue.
  for (auto& [id, q] : Queues()) std::erase_if(q->timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool AnyQueueBusy() {
  std::lock_guard lock(KernelMutex());
  // Timers are not work: a repeating timer would keep every queue busy for ever.
  for (auto& [id, q] : Queues())
    if (q->alive && (!q->posted.empty() || !q->sent.empty() || q->handling)) return true;
  return false;
}

}  // namespace plat::user
