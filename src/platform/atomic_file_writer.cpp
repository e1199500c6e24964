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

bool AtomicFileWriter::Open(const fs::path& target) {
  Abandon();
  if (target.empty()) return false;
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
  return false;
}

bool AtomicFileWriter::Write(const void* data, size_t size) {
  return open_ && file_.Write(data, size);
}

bool AtomicFileWriter::Commit() {
  if (!open_) return false;
  open_ = false;
  const bool ok = file_.Close() && native::PutInPlace(temp_, target_);
  if (!ok) native::DiscardFile(temp_);
  return ok;
}

void AtomicFileWriter::Abandon() {
  if (!open_) return;
  file_.Close();
  native::DiscardFile(temp_);
  open_ = false;
}

}  // namespace jwwkit::platform
