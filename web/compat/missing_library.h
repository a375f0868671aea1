// What the C++20 library of the browser's compiler (Emscripten's libc++) lacks and the tree
// uses, given to every file of the web build (-include): std::make_unique_for_overwrite.
#pragma once

#include <memory>
#include <type_traits>
#include <version>

#ifndef __cpp_lib_smart_ptr_for_overwrite
namespace std {
template <typename T>
requires is_unbounded_array_v<T> unique_ptr<T> make_unique_for_overwrite(size_t size) {
  return unique_ptr<T>(new remove_extent_t<T>[size]);
}
template <typename T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }
}  // namespace std
#endif
