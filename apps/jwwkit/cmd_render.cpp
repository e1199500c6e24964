// jwwkit render IN OUT.svg [options], or IN... --output-dir DIR
#include <cstdio>
#include <string>
#include <type_traits>

#include "batch.h"
#include "cli.h"
#include "commands.h"
#include "common/byte_io.h"
#include "common/document_output.h"
#include "jww/jww_data.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "render/svg_render.h"

namespace jwwkit::cli {
namespace {

// Implements the render command. RunRender turns its flags into one SvgOptions, then gives
// RunBatch a job that runs once per input and output pair, with .svg as the output extension. Each
// job copies the options and opens the document through WithDocument. Render then prepares the
// attributes and text-code context, and RenderSvg streams SVG text either into a whole-file write
// or nowhere. The SvgStats that RenderSvg returns feed the warnings on stderr and the summary line
// on stdout.
constexpr const char* kHelp =
    "usage: jwwkit render IN OUT.svg [options]\n"
    "       jwwkit render IN... --output-dir DIR [options]\n"
    "\n"
    "Draws a JWW drawing, JWS figure, JWC drawing or JWK symbol (told apart by\n"
    "content) as an SVG picture in millimetres on paper: the paper of a drawing,\n"
    "the extents of a figure or symbol. Hidden layers are left out; text codes\n"
    "are expanded as the DXF export expands them.\n"
    "  --extents           show the extents instead of the paper\n"
    "  --temp-points       draw temporary points too\n"
    "  --background B      white (the default) or black\n";

// Renders a document read from IN into OUT, which appears whole or not at all
// (or into nothing on a dry run); text codes see IN's date and the drawing time
// (seconds) of a drawing.
template <class Doc>
DocumentError Render(const Doc& d, const BatchItem& item, bool dry_run, SvgOptions& o,
                     SvgStats& st) {
  // Only a JWW drawing supplies a drawing time; every other kind passes 0 to the text codes.
  int32_t drawtime = 0;
  if constexpr (std::is_same_v<Doc, TJwwData>) drawtime = d.Enthd.lnDrawTime;
  TgraAttribute ga;
  PrepareRenderAttributes(d, o.background, ga);
  // When the write time of IN cannot be read, the text codes get 0 as the date.
  const auto date = platform::FileWriteTime(platform::PathFromUtf8(item.in));
  SetTextCodeContext(o.text_codes, ga, d.DrawingInfo(), drawtime, date ? *date : 0,
                     platform::NowLocal());
  if (dry_run) {
    // A dry run still renders fully into a sink that drops the text, so st holds real counts and
    // sizes for the summary line.
    st = RenderSvg(d, ga, o, [](std::string_view) {});
    return {};
  }
  // st is filled inside the writer callback; a failed write comes back as the DocumentError, which
  // the caller turns into a file error.
  return WriteFileWhole(ArgPath(item.out), [&](ByteWriter& w) {
    st = RenderSvg(d, ga, o, [&w](std::string_view s) { w.Bytes(s); });
  });
}

}  // namespace

int RunRender(int argc, char** argv, int first) {
  constexpr const char* kCmd = "render";
  Args args;
  BatchOptions batch;
  if (auto rc =
          ParseBatchCommand(kCmd, argc, argv, first,
                            {{"--extents", "--temp-points"}, {"--background"}}, kHelp, args, batch))
    return *rc;
  SvgOptions options;
  options.extents = args.Has("--extents");
  options.temp_points = args.Has("--temp-points");
  // Without the flag the default stays; "white" is accepted and changes nothing, and any other
  // value stops the whole command before a file is read.
  if (auto b = args.Value("--background")) {
    if (*b == "black")
      options.background = SvgBackground::kBlack;
    else if (*b != "white")
      return UsageError(kCmd, "--background is white or black, not '" + *b + "'");
  }

  auto job = [&](const BatchItem& item) {
    // Render writes each file's text-code context into o, so a fresh copy keeps one file's date
    // and drawing time out of the next.
    SvgOptions o = options;  // each file's own text codes
    SvgStats st;
    const int rc = WithDocument(item.kind, item.in, [&](const auto& d) {
      const DocumentError e = Render(d, item, batch.dry_run, o, st);
      return e.Failed() ? FileError(item.out, DescribeError(e)) : kExitOk;
    });
    // On failure, neither the warnings nor the summary line are printed for this item.
    if (rc != kExitOk) return rc;
    if (st.inserts_cut)
      Print(stderr, "jwwkit render: " + item.in + ": block inserts stopped after " +
                        std::to_string(o.max_inserted) +
                        " elements; the picture leaves the rest out\n");
    if (st.left_out > 0)
      Print(stderr, "jwwkit render: " + item.in + ": " + std::to_string(st.left_out) +
                        " entities left out (coordinates that are not numbers or lie beyond "
                        "any paper)\n");
    // JWS figures and JWK symbols are always measured by their extents, so their label says
    // extents even without --extents.
    const bool extents =
        o.extents || item.kind == DocumentKind::kJws || item.kind == DocumentKind::kJwk;
    char size[80];
    std::snprintf(size, sizeof size, "%s %g x %g mm", extents ? "extents" : "paper", st.width,
                  st.height);
    Print(stdout, std::string(batch.dry_run ? "would write " : "wrote ") + item.out + " (" +
                      DocumentKindDescription(item.kind) + ", " + std::to_string(st.elements) +
                      " elements, " + size + ")\n");
    return kExitOk;
  };
  return RunBatch(
      kCmd, args.positional, batch, [](DocumentKind) { return ".svg"; }, job);
}

}  // namespace jwwkit::cli
