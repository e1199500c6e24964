// Reads the drawing named on the command line and tells what it holds.
#include <jwwkit/file_system.h>
#include <jwwkit/jww_data.h>
#include <jwwkit/version.h>

#include <cstdio>

int main(int argc, char** argv) {
  jwwkit::TJwwData d;
  if (argc < 2 || !d.FileIn(jwwkit::platform::PathToU16(argv[1]))) return 1;
  std::printf("jwwkit %s: version %d, %d entities, %d block definitions\n", JWWKIT_VERSION,
              d.Enthd.jwVer, d.Enthd.n1, d.Enthd.n2);
  return 0;
}
