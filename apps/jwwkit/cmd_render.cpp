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

// Renders a document read from IN; text codes see IN's date and the drawing
// time (seconds) of the document.
template <class Doc>
void Render(const Doc& d, const std::string& in, SvgOptions& o, std::string& svg, SvgStats& st,
            int32_t drawtime = 0) {
  TgraAttribute ga;
  PrepareRenderAttributes(d, o.background, ga);
  const auto date = platform::FileWriteTime(fs::path(in));
  SetTextCodeContext(o.text_codes, ga, d.DrawingInfo(), drawtime, date ? *date : 0,
                     platform::NowLocal());
  st = RenderSvg(d, ga, o, svg);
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

  std::string svg;
  SvgStats st;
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
      if (ok) {
        d.BindImageExplode();
        Render(d, in, o, svg, st, d.Enthd.lnDrawTime);
      }
      d.BindImageDeleteGzFile();
      d.BindImageDeleteNonGzFile();
      d.BindImageInit();
      if (!ok) return FileError(in, DescribeError(d.LastError()));
      break;
    }
    case DocumentKind::kJws: {
      TJwsData d;
      if (!d.FileIn(ArgPath(in))) return FileError(in, DescribeError(d.LastError()));
      Render(d, in, o, svg, st);
      break;
    }
    case DocumentKind::kJwc: {
      TJwcData d;
      if (!d.FileIn(ArgPath(in))) return FileError(in, DescribeError(d.LastError()));
      Render(d, in, o, svg, st);
      break;
    }
    case DocumentKind::kJwk: {
      TJwkData d;
      if (!d.FileIn(ArgPath(in))) return FileError(in, DescribeError(d.LastError()));
      Render(d, in, o, svg, st);
      break;
    }
    case DocumentKind::kUnknown:
      return FileError(in, "not a drawing jwwkit can read");
  }

  const DocumentError e = WriteFileWhole(ArgPath(out), [&](ByteWriter& w) { w.Bytes(svg); });
  if (e.Failed()) return FileError(out, DescribeError(e));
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
  std::printf(
      "wrote %s (%s, %lld elements, %s %s x %s mm)\n", out.c_str(), DocumentKindDescription(kind),
      static_cast<long long>(st.elements),
      o.extents || kind == DocumentKind::kJws || kind == DocumentKind::kJwk ? "extents" : "paper",
      JsonNumber(st.width).c_str(), JsonNumber(st.height).c_str());
  return kExitOk;
}

}  // namespace jwwkit::cli
