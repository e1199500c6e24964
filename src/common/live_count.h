// The count-and-array rule of every counted list: a list is an array paired
// with a count, the count is authoritative, but no walk ever goes past the
// array (a damaged or half-built document may hold fewer entries) or counts
// below zero.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace jwwkit {

// Entries of a list of `size` entries that a count of `count` lets count.
constexpr size_t LiveCount(int32_t count, size_t size) {
  return count <= 0 ? 0 : std::min(static_cast<size_t>(count), size);
}

// The entries of v that count.
template <class T>
std::span<T> LiveSpan(std::vector<T>& v, int32_t count) {
  return std::span<T>(v.data(), LiveCount(count, v.size()));
}
template <class T>
std::span<const T> LiveSpan(const std::vector<T>& v, int32_t count) {
  return std::span<const T>(v.data(), LiveCount(count, v.size()));
}

}  // namespace jwwkit
