// The launcher-facing program: four arguments in, an output drawing or none out.
// It prints nothing and always exits 0; the launcher looks only at the output file.
#include "driver/projectsub_run.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  // A file-size limit reached while writing must leave no partial file behind.
  jwwkit::platform::FailWritesPastFileSizeLimit();
  try {
    jwwkit::RunProjectsub(jwwkit::platform::ProgramArguments(argc, argv),
                          /*process_ends_after=*/true);
  } catch (...) {
    // Out of memory before the run began: still a silent, normal end.
  }
  return 0;
}
