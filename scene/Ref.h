// Ref.h: intrusive reference counting shared by every node and by game records that want it.
#pragma once

#include <utility>

namespace scene {

// A reference-counted object. A new Ref starts with one reference held by whoever called `new`.
// `create...` factories hand that reference to the autorelease pool, so the object lives at
// least until the pool is drained at the end of the frame; anything that keeps it longer calls
// retain() (addChild does) and later release(). The object deletes itself when the count
// reaches zero. Game thread only: the count is not atomic.
class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;

  void retain();
  // Drops one reference; deletes the object when it was the last one.
  void release();
  // Hands one reference to the current autorelease pool, which releases it when drained.
  // Returns this so factories can write `return obj->autorelease();`.
  Ref* autorelease();

  unsigned int getReferenceCount() const { return referenceCount_; }

 protected:
  Ref() = default;
  virtual ~Ref();

 private:
  unsigned int referenceCount_ = 1;
};

// Makes a T with `new`, runs its init(args...) and hands it to the autorelease pool; returns
// null (and frees the object) when init fails. This is the shape of every create... factory;
// T needs a public default constructor (destructors stay protected: only release() deletes).
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

// The same with a named initialiser: createAutoreleasedWith<T>(&T::initWithDay, day).
template <typename T, typename Init, typename... Args>
T* createAutoreleasedWith(Init init, Args&&... args) {
  T* object = new T();
  if (!(object->*init)(std::forward<Args>(args)...)) {
    object->release();
    return nullptr;
  }
  object->autorelease();
  return object;
}

// A retaining pointer for members that must keep a Ref alive (a scene kept for later, a record
// held by a manager). Copying retains, destruction releases; null is allowed.
template <typename T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : object_(object) {  // NOLINT: implicit on purpose, like a raw pointer.
    if (object_) object_->retain();
  }
  RefPtr(const RefPtr& other) : RefPtr(other.object_) {}
  RefPtr(RefPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  ~RefPtr() {
    if (object_) object_->release();
  }
  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  bool operator==(const RefPtr& other) const { return object_ == other.object_; }
  void reset() { *this = RefPtr(); }

 private:
  T* object_ = nullptr;
};

}  // namespace scene
