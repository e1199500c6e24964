// jwwkit sample OUT [--force]: a small document of the kind OUT's extension
// names, made with the building interface, so every reader can be tried
// without a file at hand.
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit sample OUT [--force]\n"
    "\n"
    "Writes a small document of the kind OUT's extension names:\n"
    "  .jww  a JWW drawing (version 700, A3 paper): a frame, a circle, a text, two\n"
    "        ordinary and two temporary points, and a block definition \"MARK\"\n"
    "        holding a cross with one ordinary and one temporary point, inserted twice\n"
    "  .jws  a JWS figure (version 700) of the same\n"
    "  .jwc  a JWC drawing (A3 paper): the frame, the circle, the text and four points\n"
    "  .jwk  a JWK symbol: the frame, the circle, the text and four points\n"
    "  --force             replace OUT if it exists\n";

constexpr int32_t kTemporary = 8;  // fl bit that makes a point temporary

// The frame's corners, the text, and the points the samples share.
constexpr double kFrame[4][2] = {{-100, -60}, {100, -60}, {100, 60}, {-100, 60}};
constexpr const char16_t* kText = u"jwwkit sample";
constexpr double kPoints[4][2] = {{0, 0}, {80, 40}, {-80, -40}, {80, -40}};

// The frame's four lines; the line records of every kind take these fields.
template <class Doc>
bool AddFrame(Doc& d) {
  bool ok = true;
  for (int i = 0; i < 4 && ok; ++i)
    ok = d.AddEntLine({.co = 1,
                       .tp = 1,
                       .px1 = kFrame[i][0],
                       .py1 = kFrame[i][1],
                       .px2 = kFrame[(i + 1) % 4][0],
                       .py2 = kFrame[(i + 1) % 4][1]});
  return ok;
}

// A JWW drawing or JWS figure: the shared parts, the block definition and its
// two inserts; the last two points are temporary.
template <class Doc>
bool BuildDrawing(Doc& d) {
  if (!d.AddEntPre()) return false;
  bool ok = d.AddBlkDef({.co = 1, .tp = 1, .bf = 1, .ps = u"MARK"});
  const int32_t mark = d.EntBlockDefN - 1;
  ok = ok && d.AddBlkLine(mark, {.co = 2, .tp = 1, .px1 = -5, .px2 = 5}) &&
       d.AddBlkLine(mark, {.co = 2, .tp = 1, .py1 = -5, .py2 = 5}) &&
       d.AddBlkTen(mark, {.co = 2, .pb = 1}) &&
       d.AddBlkTen(mark, {.co = 2, .fl = kTemporary, .px = 5, .py = 5, .pb = 1});
  ok = ok && AddFrame(d);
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
                               .ps = kText});
  for (int i = 0; i < 4 && ok; ++i)
    ok = d.AddEntTen(
        {.co = 1, .fl = i < 2 ? 0 : kTemporary, .px = kPoints[i][0], .py = kPoints[i][1], .pb = 1});
  ok = ok && d.AddEntBlock({.co = 1, .tp = 1, .bn = mark, .px = -50, .pbx = 1, .pby = 1}) &&
       d.AddEntBlock({.co = 1, .tp = 1, .bn = mark, .px = 50, .pbx = 2, .pby = 2, .pa = 45});
  return ok && d.AddEntPost();
}

// A JWC drawing or JWK symbol: no definitions, no temporary points.
template <class Doc>
bool BuildFixed(Doc& d) {
  if (!d.AddEntPre()) return false;
  bool ok = AddFrame(d);
  // The text line ends where its 13 characters of 3 mm end.
  ok = ok && d.AddEntArc({.co = 2, .tp = 1, .pr = 30, .ph = 1, .pea = 360}) &&
       d.AddEntMoji({.mn = 3, .px1 = -90, .py1 = 45, .px2 = -90 + 13 * 3, .py2 = 45, .ps = kText});
  for (int i = 0; i < 4 && ok; ++i)
    ok = d.AddEntTen({.co = 1, .px = kPoints[i][0], .py = kPoints[i][1]});
  return ok && d.AddEntPost();
}

// Builds and writes the sample of the kind; false with the reason in why.
bool WriteSample(DocumentKind kind, const UString& out, std::string& why) {
  auto done = [&](bool built, const auto& d, bool written) {
    if (!built)
      why = "the sample could not be built";
    else if (!written)
      why = d.LastError().Failed() ? DescribeError(d.LastError()) : "cannot write the file";
    return built && written;
  };
  switch (kind) {
    case DocumentKind::kJww: {
      TJwwData d;
      d.DataDefaultSet();
      d.Enthd.nZumen = 3;  // A3
      const bool built = BuildDrawing(d);
      return done(built, d, built && d.FileOut(out, 700));
    }
    case DocumentKind::kJws: {
      TJwsData d;
      d.DataDefaultSet();
      const bool built = BuildDrawing(d);
      return done(built, d, built && d.FileOut(out, 700));
    }
    case DocumentKind::kJwc: {
      TJwcData d;
      d.DataDefaultSet();
      d.Enthd.psize = 3;  // A3
      const bool built = BuildFixed(d);
      return done(built, d, built && d.FileOut(out));
    }
    case DocumentKind::kJwk: {
      TJwkData d;
      d.DataDefaultSet();
      const bool built = BuildFixed(d);
      return done(built, d, built && d.FileOut(out));
    }
    case DocumentKind::kUnknown:
      break;
  }
  why = "no such kind";
  return false;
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
  const DocumentKind kind = DocumentKindOfName(out);
  if (kind == DocumentKind::kUnknown)
    return UsageError(kCmd, out +
                                ": the name ends in none of .jww, .jws, .jwc or .jwk, which "
                                "say the kind to write");
  if (int rc = CheckOutput(kCmd, out, args.Has("--force")); rc != kExitOk) return rc;

  std::string why;
  if (!WriteSample(kind, ArgPath(out), why)) return FileError(out, why);
  std::printf("wrote %s (%s%s)\n", out.c_str(), DocumentKindDescription(kind),
              kind == DocumentKind::kJww || kind == DocumentKind::kJws ? ", version 700" : "");
  return kExitOk;
}

}  // namespace jwwkit::cli
