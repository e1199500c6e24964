#include "driver/projectsub_run.h"

namespace jwwkit {

void RunProjectsub(const std::vector<std::string>& args) {
  (void)args;
}

}  // namespace jwwkit
