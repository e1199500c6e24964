// Jw_cad's settings file and the reference text list it names. The input is
// used as both: Jw_win.jwf names "ref.txt" beside the program.
#include <cstdio>
#include <string>

#include "driver/ref_list.h"
#include "driver/shared_values.h"
#include "platform/file_system.h"
#include "support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace jwwkit;
  const UString& folder = fuzz::ScratchFolder();
  const std::string fs_folder = platform::PathFromU16(folder).string();
  for (const char* name : {"Jw_win.jwf", "REF.TXT"}) {
    std::FILE* f = std::fopen((fs_folder + name).c_str(), "wb");
    if (!f) return 0;
    if (name[0] == 'J') std::fputs("REF_FILE = ref.txt\r\n", f);
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  Shared().CurrentDrawingInfo.DrawInfoFileName.clear();
  GetRefFileName(folder);
  RefFileOpen(folder);
  RefListClear();
  return 0;
}
