#pragma once

// Owning handles for GLib, GObject and WebKit values: each is released in one place, also on an
// early return, and a class that holds them needs no hand-written release.
#include <glib-object.h>

#include <memory>

namespace qm::shell::gtk {

template <auto Release>
struct ReleaseWith {
  template <class T>
  void operator()(T* handle) const {
    Release(handle);
  }
};

// An owned reference to a GObject (a `*_new` result, or one taken with `add_ref`).
template <class T>
using GObjectPtr = std::unique_ptr<T, ReleaseWith<&g_object_unref>>;

// A new reference to a borrowed GObject.
template <class T>
GObjectPtr<T> add_ref(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref(object)));
}

// A string GLib allocated for the caller.
using GCharPtr = std::unique_ptr<char, ReleaseWith<&g_free>>;
using GErrorPtr = std::unique_ptr<GError, ReleaseWith<&g_error_free>>;
using GBytesPtr = std::unique_ptr<GBytes, ReleaseWith<&g_bytes_unref>>;

}  // namespace qm::shell::gtk
