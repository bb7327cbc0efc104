/*
 * Win32-backed synchronization objects and their scoped holder. CSyncObject owns a handle that its
 * destructor closes; CEvent and CMutex create that handle and throw when creation fails, while
 * CCriticalSection leaves it null and locks its own CRITICAL_SECTION instead. CSingleLock keeps
 * one object and a flag saying whether it holds it, so each Lock and Unlock acts at most once per
 * hold.
 */
#include "CSyncObject.h"

#include "CException.h"
#include "Clock.h"

IMPLEMENT_DYNAMIC(CSyncObject, CObject)
IMPLEMENT_DYNAMIC(CCriticalSection, CSyncObject)
IMPLEMENT_DYNAMIC(CEvent, CSyncObject)
IMPLEMENT_DYNAMIC(CMutex, CSyncObject)

// The bodies below are the locks themselves: clang takes what their declarations say
// (acquire, release) on trust and does not follow the waits inside them.

CSyncObject::CSyncObject(LPCTSTR) {}

CSyncObject::~CSyncObject() {
  if (m_hObject != nullptr) CloseHandle(m_hObject);
}

BOOL CSyncObject::Lock(DWORD dwTimeout) NO_THREAD_SAFETY_ANALYSIS {
  DWORD result = WaitForSingleObject(m_hObject, dwTimeout);
  return result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
}

CCriticalSection::CCriticalSection() : CSyncObject(nullptr) { InitializeCriticalSection(&m_sect); }

CCriticalSection::~CCriticalSection() { DeleteCriticalSection(&m_sect); }

BOOL CCriticalSection::Lock() NO_THREAD_SAFETY_ANALYSIS {
  EnterCriticalSection(&m_sect);
  return TRUE;
}

BOOL CCriticalSection::Lock(DWORD dwTimeout) NO_THREAD_SAFETY_ANALYSIS {
  if (dwTimeout == INFINITE) return Lock();
  // The deadline is in microseconds: a time-out of 50 ms puts it 50,000 µs ahead. One try always
  // comes first, so a time-out of 0 succeeds if the section is free and fails at once otherwise;
  // later tries come about 1 ms apart.
  const int64_t deadline = plat::clock::NowMicros() + static_cast<int64_t>(dwTimeout) * 1000;
  while (!TryEnterCriticalSection(&m_sect)) {
    if (plat::clock::NowMicros() >= deadline) return FALSE;
    plat::clock::SleepMicros(1000);
  }
  return TRUE;
}

BOOL CCriticalSection::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  LeaveCriticalSection(&m_sect);
  return TRUE;
}

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(lpszName) {
  m_hObject = CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName);
  if (m_hObject == nullptr) AfxThrowResourceException();
}

CMutex::CMutex(BOOL bInitiallyOwn, LPCTSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute) : CSyncObject(lpszName) {
  m_hObject = CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName);
  if (m_hObject == nullptr) AfxThrowResourceException();
}

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) NO_THREAD_SAFETY_ANALYSIS
    : m_pObject(pObject), m_hObject(pObject ? pObject->m_hObject : nullptr) {
  if (bInitialLock) Lock();
}

// Unlock acts only while the flag is set, so a lock already released or never taken is left alone.
CSingleLock::~CSingleLock() NO_THREAD_SAFETY_ANALYSIS { Unlock(); }

BOOL CSingleLock::Lock(DWORD dwTimeOut) NO_THREAD_SAFETY_ANALYSIS {
  if (m_bAcquired) return TRUE;
  m_bAcquired = m_pObject->Lock(dwTimeOut);
  return m_bAcquired;
}

BOOL CSingleLock::Unlock() NO_THREAD_SAFETY_ANALYSIS {
  // The flag clears only when the object reports a successful release; the result is TRUE whenever
  // nothing is held afterwards.
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock();
  return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LONG* lPrevCount) NO_THREAD_SAFETY_ANALYSIS {
  if (m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
  return !m_bAcquired;
}
