// What each side of src/platform provides to the code the two sides share.
// Internal to src/platform.
#pragma once

#include <filesystem>

namespace jwwkit::platform::native {

unsigned ProcessId();

// The error code of the thread's last failed system call.
int LastErrorCode();

// Whether the last ExclusiveFile::Create failed because the name was taken.
bool CreateFoundName();

// Puts `from` in the place of `to` in one step (same folder), replacing it.
// (Not "ReplaceFile": windows.h makes that name a macro.)
bool PutInPlace(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes a file of our own; nothing to report if it is gone.
void DiscardFile(const std::filesystem::path& path);

}  // namespace jwwkit::platform::native
