// Running a writing command over one file or many: `IN OUT`, or
// `IN... --output-dir DIR` where each output keeps its input's name and takes
// the extension its command gives it. Files are done in parallel threads
// (--jobs), their messages still come out in input order, a progress line runs
// on a terminal, and one summary line ends a batch. A failed file writes
// nothing and the others are still done.
//
// A command plugs in by adding BatchOptionSpec() to its ArgSpec, reading the
// options with ParseBatchOptions, and handing RunBatch what it does with one
// file (its messages through Print, so they can be kept in order).
#pragma once

#include <functional>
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

// --output-dir DIR, --jobs N, --dry-run (and --force) for a command's ArgSpec.
void AddBatchOptions(ArgSpec& spec);
// The help lines of those options.
extern const char* const kBatchHelp;
// Reads them from args; false after printing a usage error.
bool ParseBatchOptions(const char* command, const Args& args, BatchOptions& out);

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

}  // namespace jwwkit::cli
