// Running a writing command over one file or many: `IN OUT`, or
// `IN... --output-dir DIR` where each output keeps its input's name and takes
// the extension its command gives it. Files are done in parallel threads
// (--jobs), their messages still come out in input order, a progress line runs
// on a terminal, and one summary line ends a batch. A failed file writes
// nothing and the others are still done.
//
// A command plugs in by parsing its arguments with ParseBatchCommand and handing
// RunBatch what it does with one file (its messages through Print, so they can
// be kept in order).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli.h"

namespace jwwkit::cli {

struct BatchOptions {
  std::string output_dir;  // empty: one IN and one OUT
  unsigned jobs = 1;       // files done at the same time
  bool dry_run = false;    // say what would be written, write nothing
  bool force = false;      // replace outputs that exist
};

// Parses the arguments of a command that runs over files: its own options
// (spec) and --output-dir DIR, --jobs N, --dry-run, --force. Returns the exit
// code when the command ends here (--help printed help, followed by the batch
// options' lines; or a usage error), nothing when it goes on.
std::optional<int> ParseBatchCommand(const char* command, int argc, char** argv, int first,
                                     ArgSpec spec, const char* help, Args& args,
                                     BatchOptions& options);

// One file of a batch, checked and named: IN readable, of a known kind; OUT
// free to write (or forced).
struct BatchItem {
  std::string in;
  std::string out;
  DocumentKind kind = DocumentKind::kUnknown;
};

// What a command does with one file: its exit code, messages through Print.
using BatchFileJob = std::function<int(const BatchItem& item)>;
// The extension of the output for a kind (".dxf" for every kind, or the kind's own).
using BatchExtension = std::function<std::string(DocumentKind kind)>;

// Runs job over args.positional (IN OUT, or the inputs with --output-dir);
// returns the exit code: 0, 1 when any file failed, 2 for wrong usage.
int RunBatch(const char* command, const std::vector<std::string>& positional,
             const BatchOptions& options, const BatchExtension& extension, const BatchFileJob& job);

// What convert and strip-points share: --encoding, --keep-unreferenced-blocks
// and the dry run into settings; false after a usage error.
bool ParseRewriteOptions(const char* command, const Args& args, const BatchOptions& batch,
                         ConversionSettings& settings);
// A JWC drawing or JWK symbol has no versions and stores its texts in code page
// 932: kExitUsage after saying so when --version or --encoding asks otherwise.
int CheckFixedFormatOptions(const char* command, const BatchItem& item, const Args& args);

// Runs convert or strip-points: each file read, converted as settings say and
// written in its own kind; say prints what was done with one file, then the
// left-out definitions and a name that does not fit the kind are reported.
using RewriteReport = std::function<void(const BatchItem& item, const ConversionResult& result)>;
int RunRewriteBatch(const char* command, const Args& args, const BatchOptions& batch,
                    const ConversionSettings& settings, const RewriteReport& say);

}  // namespace jwwkit::cli
