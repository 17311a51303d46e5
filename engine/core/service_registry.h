// ServiceRegistry: the world's shared services, one slot per type. A scene's sound service or
// fader provides itself while it lives; the persistent ad and analytics services do the same;
// settings that the whole run shares are owned here. A second world in one process (a test)
// starts with empty slots.
#pragma once

#include <memory>
#include <unordered_map>
#include <utility>

namespace eng {

class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

  // The provider of T, or null.
  template <typename T>
  T* find() const {
    auto it = providers_.find(key<T>());
    return it == providers_.end() ? nullptr : static_cast<T*>(it->second);
  }
  // T is now `s` (the latest provider wins); the registry does not own it.
  template <typename T>
  void provide(T* s) {
    providers_[key<T>()] = s;
  }
  // Clears the slot only if it still names `s`, so a provider going away never clears its
  // successor.
  template <typename T>
  void withdraw(T* s) {
    auto it = providers_.find(key<T>());
    if (it != providers_.end() && it->second == s) providers_.erase(it);
  }
  // An object of T owned by the registry, made on first use (settings of the run).
  template <typename T>
  T& own() {
    auto it = owned_.find(key<T>());
    if (it == owned_.end())
      it = owned_.emplace(key<T>(), Owned(new T(), [](void* p) { delete static_cast<T*>(p); }))
               .first;
    return *static_cast<T*>(it->second.get());
  }

 private:
  using Key = const void*;
  using Owned = std::unique_ptr<void, void (*)(void*)>;
  // One address per type, without RTTI.
  template <typename T>
  static Key key() {
    static const char k = 0;
    return &k;
  }
  std::unordered_map<Key, void*> providers_;
  std::unordered_map<Key, Owned> owned_;
};

}  // namespace eng
