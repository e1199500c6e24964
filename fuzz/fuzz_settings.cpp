// The launcher's settings file.
#include "driver/settings_file.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  LauncherSettings s;
  // Each run reads the input as a settings file into a fresh LauncherSettings.
  SettingFileIn(s, fuzz::InputFile(data, size), fuzz::ScratchFolder());
  return 0;
}
