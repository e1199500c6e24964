// jwwkit sample OUT [--force]: a small drawing made with the building interface,
// so the main job can be shown without any drawing at hand.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "jww/jww_data.h"
#include "platform/file_system.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit sample OUT [--force]\n"
    "\n"
    "Writes a small JWW drawing (version 700, A3 paper): a frame, a circle, a text, two\n"
    "ordinary and two temporary points, and a block definition \"MARK\" holding\n"
    "a cross with one ordinary and one temporary point, inserted twice.\n"
    "  --force             replace OUT if it exists\n";

constexpr int32_t kTemporary = 8;  // fl bit that makes a point temporary

bool BuildSample(TJwwData& d) {
  d.DataDefaultSet();
  d.Enthd.nZumen = 3;  // A3
  if (!d.AddEntPre()) return false;
  bool ok = d.AddBlkDef(0, 0, 0, 1, 1, 0, 0, 1, u"MARK");
  const int32_t mark = d.EntBlockDefN - 1;
  ok = ok && d.AddBlkLine(mark, 0, 0, 0, 2, 1, 0, 0, -5, 0, 5, 0) &&
       d.AddBlkLine(mark, 0, 0, 0, 2, 1, 0, 0, 0, -5, 0, 5) &&
       d.AddBlkTen(mark, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 1) &&
       d.AddBlkTen(mark, 0, 0, 0, 2, 0, 0, kTemporary, 5, 5, 0, 1);
  // The drawing: a frame, a circle, a text, points, and the mark twice.
  const double frame[4][2] = {{-100, -60}, {100, -60}, {100, 60}, {-100, 60}};
  for (int i = 0; i < 4 && ok; ++i)
    ok = d.AddEntLine(0, 0, 0, 1, 1, 0, 0, frame[i][0], frame[i][1], frame[(i + 1) % 4][0],
                      frame[(i + 1) % 4][1]);
  ok =
      ok && d.AddEntArc(0, 0, 0, 2, 1, 0, 8, 0, 0, 30, 1, 0, 360, 0) &&
      d.AddEntMoji(0, 0, 0, 1, 1, 0, 0, 1, -90, 45, 3, 3, 0.5, 0, u"MS Gothic", u"jwwkit sample") &&
      d.AddEntTen(0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1) &&
      d.AddEntTen(0, 0, 0, 1, 0, 0, 0, 80, 40, 0, 1) &&
      d.AddEntTen(0, 0, 0, 1, 0, 0, kTemporary, -80, -40, 0, 1) &&
      d.AddEntTen(0, 0, 0, 1, 0, 0, kTemporary, 80, -40, 0, 1) &&
      d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, mark, -50, 0, 1, 1, 0) &&
      d.AddEntBlock(0, 0, 0, 1, 1, 0, 0, mark, 50, 0, 2, 2, 45);
  return ok && d.AddEntPost();
}

}  // namespace

int RunSample(int argc, char** argv, int first) {
  constexpr const char* kCmd = "sample";
  Args args;
  if (!ParseArgs(kCmd, argc, argv, first, {{"--force", "--help"}, {}}, args)) return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 1)
    return UsageError(kCmd, "expects OUT (see jwwkit sample --help)");
  const std::string& out = args.positional[0];
  if (int rc = CheckOutput(kCmd, out, args.Has("--force")); rc != kExitOk) return rc;

  TJwwData d;
  if (!BuildSample(d)) return FileError(out, "the sample drawing could not be built");
  if (!d.FileOut(ArgPath(out), 700)) return FileError(out, DescribeError(d.LastError()));
  std::printf("wrote %s (JWW drawing, version 700)\n", out.c_str());
  return kExitOk;
}

}  // namespace jwwkit::cli
