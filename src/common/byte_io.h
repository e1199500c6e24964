// Bounds-checked little-endian reading from a memory buffer, and buffered
// little-endian writing to memory or to a file.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "common/io_error.h"

namespace jwwkit {

namespace platform {
class AtomicFileWriter;
class MappedFile;
}  // namespace platform

// The file formats store numbers little-endian whatever the machine's order.
template <typename T>
T LoadLittleEndian(const char* p) {
  T v = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof(T));
  } else {
    for (size_t i = 0; i < sizeof(T); ++i)
      v |= static_cast<T>(static_cast<T>(static_cast<uint8_t>(p[i])) << (8 * i));
  }
  return v;
}

template <typename T>
void StoreLittleEndian(char* p, T v) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof(T));
  } else {
    for (size_t i = 0; i < sizeof(T); ++i)
      p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
  }
}

// A cursor that cannot read out of bounds: every read checks the remaining
// length and raises IoError(kFileIoError) when the input ends.
//
// Over a file opened with MappedFile::OpenOnDemand the bytes come in as the
// cursor reaches them, while Size() and Remaining() still count the whole file,
// so counts from the file are checked against everything that is left.
class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::string_view data) : data_(data), filled_(data.size()) {}
  explicit ByteReader(platform::MappedFile& file);

  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  size_t Remaining() const { return data_.size() - pos_; }
  bool AtEnd() const { return pos_ >= data_.size(); }

  void Seek(size_t pos) {
    if (pos > data_.size()) Fail("seek past the end");
    if (pos > filled_) FillTo(pos);
    pos_ = pos;
  }
  void Skip(size_t n) {
    Have(n, "data past the end");
    pos_ += n;
  }

  uint8_t U8() {
    Have(1, "byte past the end");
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
  // n raw bytes, as a view into the buffer; it stays valid until the reader
  // lets go of them (Checkpoint).
  std::string_view Bytes(size_t n) {
    Have(n, "data past the end");
    std::string_view v = data_.substr(pos_, n);
    pos_ += n;
    return v;
  }

  // Checks that n more bytes exist; use before sizing anything by a count from the file.
  void Need(size_t n, const char* what = "data past the end") const {
    if (n > data_.size() - pos_) Fail(what);
  }
  [[noreturn]] void Fail(const char* what) const { throw IoError(kFileIoError, pos_, what); }

  // The data before the cursor will not be read again: a reader of a large
  // file lets go of it every few megabytes, so the whole file never needs to
  // be resident at once.
  void Checkpoint() {
    if (file_ && pos_ - released_ >= kReleaseStep) Release();
  }

 private:
  // n more bytes are readable; brings them in from the file when they are not yet.
  void Have(size_t n, const char* what) {
    if (n > filled_ - pos_) [[unlikely]] {
      Need(n, what);
      FillTo(pos_ + n);
    }
  }
  void FillTo(size_t end);
  void Release();

  template <typename T>
  T Fixed() {
    Have(sizeof(T), "value past the end");
    const T v = LoadLittleEndian<T>(data_.data() + pos_);
    pos_ += sizeof(T);
    return v;
  }

  static constexpr size_t kReleaseStep = 4 * 1024 * 1024;

  std::string_view data_;
  size_t pos_ = 0;
  size_t filled_ = 0;  // data_[0, filled_) holds bytes; never below pos_
  platform::MappedFile* file_ = nullptr;
  size_t released_ = 0;
};

// Little-endian writer. Without a file it collects the bytes in memory; with a
// file it flushes every 1 MiB, so writing a drawing needs no copy of it, and
// the system takes it in few large writes. The block starts at 64 KiB and
// grows as the document does, so a small one never takes the whole of it.
class ByteWriter {
 public:
  static constexpr size_t kFlushSize = 1024 * 1024;
  static constexpr size_t kFirstBlock = 64 * 1024;

  ByteWriter() = default;
  explicit ByteWriter(platform::AtomicFileWriter* file) : file_(file) { buf_.resize(kFirstBlock); }

  void U8(uint8_t v) { Fixed(v); }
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
    std::memcpy(&bits, &d, sizeof d);
    Fixed(bits);
  }
  void Bytes(std::string_view b) {
    Reserve(b.size());
    if (b.size() > buf_.size() - len_) {  // larger than a whole block: straight through
      Flush();
      WriteThrough(b);
      return;
    }
    std::memcpy(buf_.data() + len_, b.data(), b.size());
    len_ += b.size();
  }
  // Room for n more bytes (n at most kFlushSize) to be written in place; Advance
  // then counts the k <= n of them that were.
  char* Room(size_t n) {
    Reserve(n);
    return buf_.data() + len_;
  }
  void Advance(size_t k) { len_ += k; }
  void Fill(size_t n, uint8_t v) {
    while (n > 0) {
      Reserve(1);
      const size_t k = std::min(n, buf_.size() - len_);
      std::memset(buf_.data() + len_, v, k);
      len_ += k;
      n -= k;
    }
  }

  // Bytes written so far (flushed and buffered).
  size_t Size() const { return flushed_ + len_; }
  // The collected bytes of an in-memory writer.
  const std::string& Buffer() {
    buf_.resize(len_);
    return buf_;
  }
  std::string Take() {
    buf_.resize(len_);
    len_ = 0;
    return std::move(buf_);
  }

  // Writes out what is buffered; raises IoError when the file refuses it.
  void Flush();
  // Writes b over bytes already written at pos (a number known only once what
  // follows it was written); raises IoError when the file refuses it.
  void Patch(size_t pos, std::string_view b);

 private:
  template <typename T>
  void Fixed(T v) {
    Reserve(sizeof(T));
    StoreLittleEndian(buf_.data() + len_, v);
    len_ += sizeof(T);
  }
  // Room for n more bytes: a file writer grows its block to the full size,
  // then flushes it; an in-memory writer grows.
  void Reserve(size_t n) {
    if (n <= buf_.size() - len_) [[likely]]
      return;
    MakeRoom(n);
  }
  void MakeRoom(size_t n);  // the rare part of Reserve, kept out of the inlined one
  void WriteThrough(std::string_view b);

  platform::AtomicFileWriter* file_ = nullptr;
  std::string buf_;  // buf_[0, len_) holds the bytes not yet flushed
  size_t len_ = 0;
  size_t flushed_ = 0;
};

}  // namespace jwwkit
