#include "imaging/ImageStore.h"

#include <utility>

namespace plat::imaging {

ImageStore& ImageStore::Instance() {
  static ImageStore store;
  return store;
}

DWORD ImageStore::Add(Dib dib) {
  if (dib.Empty()) return 0;
  auto entry = std::make_shared<Entry>();
  entry->dib = std::make_shared<Dib>(std::move(dib));
  return table_.Insert(std::move(entry));
}

bool ImageStore::Acquire(DWORD h) {
  auto e = table_.Find(h);
  if (!e) return false;
  std::lock_guard lock(mutex_);
  if (e->holders <= 0) return false;  // released while we looked it up
  ++e->holders;
  return true;
}

void ImageStore::Release(DWORD h) {
  auto e = table_.Find(h);
  if (!e) return;
  std::shared_ptr<Entry> gone;
  {
    std::lock_guard lock(mutex_);
    if (e->holders <= 0) return;
    if (--e->holders == 0) gone = table_.Remove(h);
  }
  // The pixels are freed here, outside the lock, when no reader keeps them.
}

std::shared_ptr<const Dib> ImageStore::ReadShare(Entry& e) {
  if (auto shared = e.read.lock()) return shared;
  // A pointer of its own count that keeps the picture alive: the writers' count stays theirs.
  std::shared_ptr<const Dib> shared(e.dib.get(), [keep = e.dib](const Dib*) {});
  e.read = shared;
  return shared;
}

std::shared_ptr<const Dib> ImageStore::Find(DWORD h) const {
  auto e = table_.Find(h);
  if (!e) return nullptr;
  std::lock_guard lock(mutex_);
  return e->holders > 0 ? ReadShare(*e) : nullptr;
}

std::shared_ptr<Dib> ImageStore::CopyForChange(const Dib& source) {
  Dib copy = source.Clone();
  if (copy.Empty()) return nullptr;
  ++copies_;
  return std::make_shared<Dib>(std::move(copy));
}

DWORD ImageStore::DetachForWrite(DWORD h, std::shared_ptr<Dib>* out) {
  auto e = table_.Find(h);
  if (!e) return 0;
  std::shared_ptr<Dib> source;
  {
    std::lock_guard lock(mutex_);
    if (e->holders <= 0) return 0;
    if (e->holders == 1 && e->read.expired()) {
      *out = e->dib;
      return h;
    }
    source = e->dib;
  }
  // Copy outside the lock: a large picture takes a while, and the others only read it.
  std::shared_ptr<Dib> mine = CopyForChange(*source);
  if (!mine) return 0;
  const DWORD nh = Replace(h, mine);
  if (nh) *out = std::move(mine);
  return nh;
}

std::shared_ptr<Dib> ImageStore::ForDrawing(DWORD h, bool inPlace, bool* aside) {
  auto e = table_.Find(h);
  if (!e) return nullptr;
  std::shared_ptr<Dib> source;
  {
    std::lock_guard lock(mutex_);
    if (e->holders <= 0) return nullptr;
    if (inPlace && e->holders == 1 && e->read.expired()) {
      *aside = false;
      return e->dib;
    }
    source = e->dib;
  }
  *aside = true;
  return CopyForChange(*source);
}

DWORD ImageStore::Replace(DWORD h, std::shared_ptr<Dib> dib) {
  if (!dib || dib->Empty()) return 0;
  auto e = table_.Find(h);
  if (!e) return 0;
  std::shared_ptr<Dib> old;
  {
    std::lock_guard lock(mutex_);
    if (e->holders <= 0) return 0;
    if (e->holders == 1) {
      // Freed outside the lock, unless a reader still has it.
      old = std::exchange(e->dib, std::move(dib));
      e->read.reset();
      return h;
    }
  }
  auto entry = std::make_shared<Entry>();
  entry->dib = std::move(dib);
  DWORD nh = table_.Insert(std::move(entry));
  if (nh == 0) return 0;
  Release(h);
  return nh;
}

int ImageStore::Holders(DWORD h) const {
  auto e = table_.Find(h);
  if (!e) return 0;
  std::lock_guard lock(mutex_);
  return e->holders;
}

size_t ImageStore::Count() const { return table_.Size(); }

}  // namespace plat::imaging
