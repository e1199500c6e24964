// Bounds-checked little-endian reading from a memory buffer, and buffered
// little-endian writing to memory or to a file.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_error.h"

namespace jwwkit {

namespace platform {
class AtomicFileWriter;
}

// A cursor that cannot read out of bounds: every read checks the remaining
// length and raises IoError(kFileIoError) when the input ends.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::string_view data) : data_(data) {}

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }
  std::string_view Data() const { return data_; }

  void Seek(size_t pos) {
    if (pos > data_.size()) Fail("seek past the end");
    pos_ = pos;
  }
  void Skip(size_t n) {
    Need(n, "data past the end");
    pos_ += n;
  }

  uint8_t U8() {
    Need(1, "byte past the end");
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint16_t U16() { return Fixed<uint16_t>(); }
  uint32_t U32() { return Fixed<uint32_t>(); }
  uint64_t U64() { return Fixed<uint64_t>(); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  float F32() {
    uint32_t bits = U32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
  double F64() {
    uint64_t bits = U64();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
  }
  // n raw bytes, as a view into the buffer.
  std::string_view Bytes(size_t n) {
    Need(n, "data past the end");
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
  }

  // Checks that n more bytes exist; use before sizing anything by a count from the file.
  void Need(size_t n, const char* what = "data past the end") const {
    if (n > data_.size() - pos_) Fail(what);
  }
  [[noreturn]] void Fail(const char* what) const { throw IoError(kFileIoError, pos_, what); }

 private:
  template <typename T>
  T Fixed() {
    Need(sizeof(T), "value past the end");
    T v = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<T>(static_cast<T>(static_cast<uint8_t>(data_[pos_ + i])) << (8 * i));
    pos_ += sizeof(T);
    return v;
  }

  std::string_view data_;
  size_t pos_ = 0;
};

// Little-endian writer. Without a file it collects the bytes in memory; with a
// file it flushes every 64 KiB, so writing a drawing needs no copy of it.
class ByteWriter {
 public:
  static constexpr size_t kFlushSize = 64 * 1024;

  ByteWriter() = default;
  explicit ByteWriter(platform::AtomicFileWriter* file) : file_(file) { buf_.reserve(kFlushSize); }

  void U8(uint8_t v) {
    buf_.push_back(static_cast<char>(v));
    MaybeFlush();
  }
  void U16(uint16_t v) { Fixed(v); }
  void U32(uint32_t v) { Fixed(v); }
  void U64(uint64_t v) { Fixed(v); }
  void I16(int16_t v) { Fixed(static_cast<uint16_t>(v)); }
  void I32(int32_t v) { Fixed(static_cast<uint32_t>(v)); }
  void F32(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Fixed(bits);
  }
  void F64(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    Fixed(bits);
  }
  void Bytes(std::string_view b) {
    buf_.append(b);
    MaybeFlush();
  }
  void Fill(size_t n, uint8_t v) {
    buf_.append(n, static_cast<char>(v));
    MaybeFlush();
  }

  // Bytes written so far (flushed and buffered).
  size_t Size() const { return flushed_ + buf_.size(); }
  // The collected bytes of an in-memory writer.
  const std::string& Buffer() const { return buf_; }
  std::string Take() { return std::move(buf_); }

  // Writes out what is buffered; raises IoError when the file refuses it.
  void Flush();

 private:
  template <typename T>
  void Fixed(T v) {
    char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
      b[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    buf_.append(b, sizeof(T));
    MaybeFlush();
  }
  void MaybeFlush() {
    if (file_ && buf_.size() >= kFlushSize) Flush();
  }

  platform::AtomicFileWriter* file_ = nullptr;
  std::string buf_;
  size_t flushed_ = 0;
};

}  // namespace jwwkit
