#pragma once
// Weak handles: a Ref reads as absent once the object it names is destroyed, so nothing dangles.
#include <memory>

namespace el {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
    Ref(const std::shared_ptr<U>& object) : ptr_(object) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}

    // The object, or nullptr when it was destroyed. Destruction happens only at the end of a frame on
    // the main thread, so a pointer got here stays valid for the rest of the current call.
    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const Ref& other) const { return get() == other.get(); }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace el
