/*
 * Keeps at most one counted hold on a picture in the process-wide image store, through a handle.
 * Hold and Adopt secure the new picture before dropping the old one, and Clear gives the hold
 * back. ForWrite and Replace may have the store move the hold to another handle when the picture
 * had to be copied to stay private.
 */
#include "imaging/ImageHolder.h"

#include "imaging/ImageStore.h"

namespace plat::imaging {

ImageHolder& ImageHolder::operator=(ImageHolder&& other) noexcept {
  if (this != &other) {
    Clear();
    handle_ = std::exchange(other.handle_, 0);
  }
  return *this;
}

bool ImageHolder::Hold(DWORD h) {
  if (h == handle_) return true;
  // Acquiring before Clear means a refused handle leaves the old hold intact. Passing 0 skips the
  // store and only lets go.
  if (h != 0 && !ImageStore::Instance().Acquire(h)) return false;
  Clear();
  handle_ = h;
  return true;
}

void ImageHolder::Clear() {
  if (handle_) ImageStore::Instance().Release(std::exchange(handle_, 0));
}

bool ImageHolder::Adopt(Dib dib) {
  DWORD h = ImageStore::Instance().Add(std::move(dib));
  if (!h) return false;
  Clear();
  handle_ = h;
  return true;
}

std::shared_ptr<const Dib> ImageHolder::Picture() const {
  return handle_ ? ImageStore::Instance().Find(handle_) : nullptr;
}

std::shared_ptr<Dib> ImageHolder::ForWrite() {
  if (!handle_) return nullptr;
  std::shared_ptr<Dib> dib;
  DWORD h = ImageStore::Instance().DetachForWrite(handle_, &dib);
  if (!h) return nullptr;
  // The store may have moved this hold to a copy under a new handle, so the new one is kept.
  handle_ = h;
  return dib;
}

std::shared_ptr<Dib> ImageHolder::ForDrawing(bool inPlace, bool* aside) const {
  return handle_ ? ImageStore::Instance().ForDrawing(handle_, inPlace, aside) : nullptr;
}

bool ImageHolder::Replace(Dib dib) { return !dib.Empty() && Replace(std::make_shared<Dib>(std::move(dib))); }

bool ImageHolder::Replace(std::shared_ptr<Dib> dib) {
  if (!handle_) return false;
  DWORD h = ImageStore::Instance().Replace(handle_, std::move(dib));
  if (!h) return false;
  handle_ = h;
  return true;
}

}  // namespace plat::imaging
