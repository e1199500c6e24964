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
  bool ok = d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"MARK"});
  const int32_t mark = d.EntBlockDefN - 1;
  ok = ok && d.AddBlkLine(mark, {.co = 2, .tp = 1, .px1 = -5, .px2 = 5}) &&
       d.AddBlkLine(mark, {.co = 2, .tp = 1, .py1 = -5, .py2 = 5}) &&
       d.AddBlkTen(mark, {.co = 2, .pb = 1}) &&
       d.AddBlkTen(mark, {.co = 2, .fl = kTemporary, .px = 5, .py = 5, .pb = 1});
  // The drawing: a frame, a circle, a text, points, and the mark twice.
  const double frame[4][2] = {{-100, -60}, {100, -60}, {100, 60}, {-100, 60}};
  for (int i = 0; i < 4 && ok; ++i)
    ok = d.AddEntLine({.co = 1,
                       .tp = 1,
                       .px1 = frame[i][0],
                       .py1 = frame[i][1],
                       .px2 = frame[(i + 1) % 4][0],
                       .py2 = frame[(i + 1) % 4][1]});
  ok = ok && d.AddEntArc({.co = 2, .tp = 1, .fl = 8, .pr = 30, .ph = 1, .pda = 360}) &&
       d.AddEntMoji(MojiAtArgs{.co = 1,
                               .tp = 1,
                               .ms = 1,
                               .px = -90,
                               .py = 45,
                               .pw = 3,
                               .ph = 3,
                               .pd = 0.5,
                               .pf = u"MS Gothic",
                               .ps = u"jwwkit sample"}) &&
       d.AddEntTen({.co = 1, .pb = 1}) && d.AddEntTen({.co = 1, .px = 80, .py = 40, .pb = 1}) &&
       d.AddEntTen({.co = 1, .fl = kTemporary, .px = -80, .py = -40, .pb = 1}) &&
       d.AddEntTen({.co = 1, .fl = kTemporary, .px = 80, .py = -40, .pb = 1}) &&
       d.AddEntBlock({.co = 1, .tp = 1, .bn = mark, .px = -50, .pbx = 1, .pby = 1}) &&
       d.AddEntBlock({.co = 1, .tp = 1, .bn = mark, .px = 50, .pbx = 2, .pby = 2, .pa = 45});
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
