// jwwkit render IN OUT.svg [--extents] [--temp-points] [--background white|black] [--force]
#include <cstdio>
#include <string>

#include "cli.h"
#include "commands.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "formats/jwc_data.h"
#include "formats/jwk_data.h"
#include "formats/jws_data.h"
#include "jww/jww_data.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/run_folder.h"
#include "render/svg_render.h"

namespace jwwkit::cli {
namespace {

constexpr const char* kHelp =
    "usage: jwwkit render IN OUT.svg [options]\n"
    "\n"
    "Draws a JWW drawing, JWS figure, JWC drawing or JWK symbol (told apart by\n"
    "content) as an SVG picture in millimetres on paper: the paper of a drawing,\n"
    "the extents of a figure or symbol. Hidden layers are left out; text codes\n"
    "are expanded as the DXF export expands them.\n"
    "  --extents           show the extents instead of the paper\n"
    "  --temp-points       draw temporary points too\n"
    "  --background B      white (the default) or black\n"
    "  --force             replace OUT if it exists\n";

// Renders a document read from IN into OUT, which appears whole or not at all;
// text codes see IN's date and the drawing time (seconds) of the document.
template <class Doc>
DocumentError Render(const Doc& d, const std::string& in, const std::string& out, SvgOptions& o,
                     SvgStats& st, int32_t drawtime = 0) {
  TgraAttribute ga;
  PrepareRenderAttributes(d, o.background, ga);
  const auto date = platform::FileWriteTime(platform::PathFromUtf8(in));
  SetTextCodeContext(o.text_codes, ga, d.DrawingInfo(), drawtime, date ? *date : 0,
                     platform::NowLocal());
  return WriteFileWhole(ArgPath(out), [&](ByteWriter& w) {
    st = RenderSvg(d, ga, o, [&w](std::string_view s) { w.Bytes(s); });
  });
}

// Reads IN as a document without images and renders it; the exit code, after
// saying why when it fails.
template <class Doc>
int ReadAndRender(const std::string& in, const std::string& out, SvgOptions& o, SvgStats& st) {
  Doc d;
  if (!d.FileIn(ArgPath(in))) return FileError(in, DescribeError(d.LastError()));
  const DocumentError e = Render(d, in, out, o, st);
  return e.Failed() ? FileError(out, DescribeError(e)) : kExitOk;
}

}  // namespace

int RunRender(int argc, char** argv, int first) {
  constexpr const char* kCmd = "render";
  Args args;
  if (!ParseArgs(kCmd, argc, argv, first,
                 {{"--force", "--help", "--extents", "--temp-points"}, {"--background"}}, args))
    return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(kHelp, stdout);
    return kExitOk;
  }
  if (args.positional.size() != 2)
    return UsageError(kCmd, "expects IN and OUT.svg (see jwwkit render --help)");
  SvgOptions o;
  o.extents = args.Has("--extents");
  o.temp_points = args.Has("--temp-points");
  if (auto b = args.Value("--background")) {
    if (*b == "black")
      o.background = SvgBackground::kBlack;
    else if (*b != "white")
      return UsageError(kCmd, "--background is white or black, not '" + *b + "'");
  }

  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  if (int rc = CheckInOut(kCmd, in, out, args.Has("--force")); rc != kExitOk) return rc;
  DocumentKind kind;
  std::string why;
  if (!DetectDocumentKind(in, kind, why)) return FileError(in, why);

  SvgStats st;
  int rc = kExitOk;
  switch (kind) {
    case DocumentKind::kJww: {
      TJwwData d;
      // Embedded images pass through a folder of this run.
      RunImageFolder folder;
      d.BindImageExp = true;
      d.BindImageExr = true;
      if (folder.Create(platform::PathToU16(platform::SystemTempDirectory())))
        d.BindImageFolder = folder.Path();
      else
        d.BindImageExp = false;
      const bool ok = d.FileIn(ArgPath(in));
      DocumentError e;
      if (ok) {
        d.BindImageExplode();
        e = Render(d, in, out, o, st, d.Enthd.lnDrawTime);
      }
      d.BindImageDeleteGzFile();
      d.BindImageDeleteNonGzFile();
      d.BindImageInit();
      if (!ok) return FileError(in, DescribeError(d.LastError()));
      if (e.Failed()) return FileError(out, DescribeError(e));
      break;
    }
    case DocumentKind::kJws:
      rc = ReadAndRender<TJwsData>(in, out, o, st);
      break;
    case DocumentKind::kJwc:
      rc = ReadAndRender<TJwcData>(in, out, o, st);
      break;
    case DocumentKind::kJwk:
      rc = ReadAndRender<TJwkData>(in, out, o, st);
      break;
    case DocumentKind::kUnknown:
      return FileError(in, "not a drawing jwwkit can read");
  }

  if (rc != kExitOk) return rc;
  if (st.inserts_cut)
    std::fprintf(stderr,
                 "jwwkit render: %s: block inserts stopped after %lld elements; the picture "
                 "leaves the rest out\n",
                 in.c_str(), static_cast<long long>(o.max_inserted));
  if (st.left_out > 0)
    std::fprintf(stderr,
                 "jwwkit render: %s: %lld entities left out (coordinates that are not numbers "
                 "or lie beyond any paper)\n",
                 in.c_str(), static_cast<long long>(st.left_out));
  const bool extents = o.extents || kind == DocumentKind::kJws || kind == DocumentKind::kJwk;
  std::printf("wrote %s (%s, %lld elements, %s %g x %g mm)\n", out.c_str(),
              DocumentKindDescription(kind), static_cast<long long>(st.elements),
              extents ? "extents" : "paper", st.width, st.height);
  return kExitOk;
}

}  // namespace jwwkit::cli
