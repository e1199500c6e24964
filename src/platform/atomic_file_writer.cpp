// The atomic writer over each side's exclusive file and replacement.
#include <atomic>
#include <cstdio>
#include <random>

#include "platform/file_system.h"
#include "platform/native.h"

namespace jwwkit::platform {

AtomicFileWriter::~AtomicFileWriter() {
  Abandon();
}

void AtomicFileWriter::NoteError() {
  if (error_ == 0) error_ = native::LastErrorCode();
}

bool AtomicFileWriter::Open(const fs::path& target) {
  Abandon();
  error_ = 0;
  if (target.empty()) return false;
  const PathType type = TypeOf(target);
  if (type == PathType::kOther || type == PathType::kDirectory) {
    error_ = kNotRegularFileError;
    return false;
  }
  target_ = target;
  // A short name of our own in the target's folder: the rename then stays on
  // one file system, and a target name near the length limit still works.
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const fs::path folder = target.parent_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    const unsigned tag = rd() ^ (native::ProcessId() << 12) ^ (counter++ * 2654435761u);
    char name[32];
    std::snprintf(name, sizeof name, ".jwwkit-%08x.tmp", tag);
    const fs::path temp = folder / name;
    if (file_.Create(temp)) {
      temp_ = temp;
      open_ = true;
      return true;
    }
    if (!native::CreateFoundName()) break;
  }
  NoteError();
  return false;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  if (!open_) return false;
  if (file_.Write(data, size)) return true;
  NoteError();
  return false;
}

bool AtomicFileWriter::WriteAt(uint64_t offset, const void* data, size_t size) {
  if (!open_) return false;
  if (file_.WriteAt(offset, data, size)) return true;
  NoteError();
  return false;
}

bool AtomicFileWriter::Commit() {
  if (!open_) return false;
  open_ = false;
  const bool ok = file_.Close() && native::PutInPlace(temp_, target_);
  if (!ok) {
    NoteError();
    native::DiscardFile(temp_);
  }
  return ok;
}

void AtomicFileWriter::Abandon() {
  if (!open_) return;
  file_.Close();
  native::DiscardFile(temp_);
  open_ = false;
}

}  // namespace jwwkit::platform
