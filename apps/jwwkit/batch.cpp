/*
 * Turns one writing command into a run over a single IN OUT pair or over many inputs written into
 * an --output-dir folder. ParseBatchCommand adds the batch options to the command's own options
 * and reads them into BatchOptions. RunBatch then checks and names every output on the main
 * thread, one input after another. A pool of worker threads runs the command's job on the files
 * that passed, and each file's messages are captured into its Slot. The main thread prints those
 * messages strictly in input order and keeps a progress line, then ends with one summary line.
 * RunRewriteBatch wires the convert-style commands into this through ConvertDocumentFile.
 */
#include "batch.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>
#include <set>
#include <thread>

#include "platform/file_system.h"
#include "platform/process.h"

namespace jwwkit::cli {

namespace {

// Printed after the command's own help text by ParseBatchCommand, so every batch command lists
// these options the same way.
constexpr const char* kBatchHelp =
    "  --output-dir DIR    write every IN into DIR under its own name (several\n"
    "                      inputs allowed; the kind written decides the extension)\n"
    "  --jobs N            files done at the same time (default: the number of cores)\n"
    "  --dry-run           say what would be written and dropped, write nothing\n"
    "  --force             replace outputs that exist (never a device, pipe or folder)\n";

// Fills out from parsed arguments. jobs defaults to the core count, or 1 when hardware_concurrency
// reports 0 (it does when the count is unknown). Prints the reason and returns false on a bad
// value.
bool ParseBatchOptions(const char* command, const Args& args, BatchOptions& out) {
  out.dry_run = args.Has("--dry-run");
  out.force = args.Has("--force");
  out.output_dir = args.Value("--output-dir").value_or("");
  // value_or hides the difference between an absent option and an empty one, so the option is
  // asked for again: "--output-dir=" is refused rather than silently falling back to IN OUT mode.
  if (args.Value("--output-dir") && out.output_dir.empty()) {
    UsageError(command, "--output-dir needs a folder");
    return false;
  }
  const unsigned cores = std::thread::hardware_concurrency();
  out.jobs = cores == 0 ? 1 : cores;
  if (auto v = args.Value("--jobs")) {
    unsigned n = 0;
    auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
    // The whole text must parse: "8" gives 8, "8x" stops at 'x' and fails the end check, "0" and
    // "300" fail the range check.
    if (ec != std::errc() || end != v->data() + v->size() || n < 1 || n > 256) {
      UsageError(command, "--jobs is a number from 1 to 256, not '" + *v + "'");
      return false;
    }
    out.jobs = n;
  }
  return true;
}

}  // namespace

// spec is taken by value, so adding the batch options here leaves the caller's spec untouched.
// Returns the exit code when the command must stop (help shown or usage error), or nullopt to go
// on.
std::optional<int> ParseBatchCommand(const char* command, int argc, char** argv, int first,
                                     ArgSpec spec, const char* help, Args& args,
                                     BatchOptions& options) {
  spec.flags.insert({"--dry-run", "--force", "--help"});
  spec.values.insert({"--output-dir", "--jobs"});
  if (!ParseArgs(command, argc, argv, first, spec, args)) return kExitUsage;
  if (args.Has("--help")) {
    std::fputs(help, stdout);
    std::fputs(kBatchHelp, stdout);
    return kExitOk;
  }
  // Parsed only after --help is handled, so --help still prints even when --jobs or --output-dir
  // is bad.
  if (!ParseBatchOptions(command, args, options)) return kExitUsage;
  return std::nullopt;
}

// Copies the shared rewrite options into settings. When --encoding is absent, settings.cb2 keeps
// whatever the caller set.
bool ParseRewriteOptions(const char* command, const Args& args, const BatchOptions& batch,
                         ConversionSettings& settings) {
  settings.keep_unreferenced_blocks = args.Has("--keep-unreferenced-blocks");
  settings.dry_run = batch.dry_run;
  if (auto e = args.Value("--encoding"); e && !ParseEncoding(*e, settings.cb2)) {
    UsageError(command, "--encoding is keep, ansi or utf16, not '" + *e + "'");
    return false;
  }
  return true;
}

// Runs once per file, because the kind is only known after detection. In a batch that mixes kinds,
// only the JWC and JWK files fail on --version or --encoding; the others go on.
int CheckFixedFormatOptions(const char* command, const BatchItem& item, const Args& args) {
  if (!IsFixedFormat(item.kind)) return kExitOk;
  const std::string what = item.in + " is a " + DocumentKindDescription(item.kind);
  // Value, not Has: these are value options, so they appear in args.values rather than in flags.
  if (args.Value("--version"))
    return UsageError(command, what + ", which has no versions: leave out --version");
  if (args.Value("--encoding"))
    return UsageError(command,
                      what + ", whose texts are always code page 932: leave out --encoding");
  return kExitOk;
}

// Runs a convert-style command through RunBatch, with ConvertDocumentFile as the per-file job and
// say as the per-file report.
int RunRewriteBatch(const char* command, const Args& args, const BatchOptions& batch,
                    const ConversionSettings& given, const RewriteReport& say) {
  // Copied because given is const and leave_memory_to_exit depends on the batch mode.
  ConversionSettings settings = given;
  // One file is the command's whole job: its model is left to the exit.
  settings.leave_memory_to_exit = batch.output_dir.empty();
  // In batch mode this lambda runs on several worker threads at once. It only reads settings, args
  // and batch, and everything it prints goes through Print, which the worker's MessageCapture
  // holds back for ordered output.
  auto job = [&](const BatchItem& item) {
    if (int rc = CheckFixedFormatOptions(command, item, args); rc != kExitOk) return rc;
    ConversionResult r;
    // On failure, say, the block report and the extension warning are all skipped; only the error
    // message is kept.
    if (int rc = ConvertDocumentFile(item.kind, item.in, item.out, settings, r); rc != kExitOk)
      return rc;
    say(item, r);
    ReportUnreferencedBlocks(r.unreferenced, settings.keep_unreferenced_blocks, batch.dry_run);
    WarnIfExtensionDiffers(item.out, item.kind);
    return kExitOk;
  };
  // Each output takes the extension of its own kind, so a rewrite keeps the format's usual name.
  return RunBatch(
      command, args.positional, batch, [](DocumentKind k) { return DocumentKindExtension(k); },
      job);
}

namespace {

// One file of a batch as it goes through: checked, done, reported.
struct Slot {
  // Filled by Plan: in, then kind, then out; a later step only runs if the earlier ones succeeded.
  BatchItem item;
  bool planned = false;  // passed the checks; else messages say why
  // kExitFile when planning failed, otherwise the job's code once a worker has finished the file.
  int rc = kExitOk;
  // Holds everything Print wrote for this file during Plan and RunOne, in order; the main thread
  // Emits it.
  std::vector<CapturedMessage> messages;
};

// The capture stays active for the job's whole run on this worker, including the catch block. An
// exception's message therefore becomes this file's FileError line and lands in the right place in
// the order.
int RunOne(const BatchFileJob& job, Slot& slot) {
  MessageCapture capture(slot.messages);
  try {
    return job(slot.item);
  } catch (const std::exception& e) {
    return FileError(slot.item.in, e.what());
  }
}

// Checks one input of a batch and names its output in dir; false with the
// reason kept in slot.messages.
bool Plan(const char* command, const std::string& in, const fs::path& dir,
          const BatchOptions& options, const BatchExtension& extension, std::set<fs::path>& outputs,
          Slot& slot) {
  // Planning messages are captured too, so a refused input's reason comes out at its position
  // among the others.
  MessageCapture capture(slot.messages);
  slot.item.in = in;
  std::string why;
  // Checked before kind detection, so a missing or non-regular input is reported by CheckInput
  // rather than by a failed detection.
  if (CheckInput(in) != kExitOk) return false;
  if (!DetectDocumentKind(in, slot.item.kind, why)) {
    FileError(in, why);
    return false;
  }
  // Input name with the extension swapped, placed in dir. For example, "plans/a.jww" with dir
  // "out" and an extension function returning ".dxf" gives "out/a.dxf".
  fs::path name = platform::PathFromUtf8(in).filename();
  name.replace_extension(platform::PathFromUtf8(extension(slot.item.kind)));
  const fs::path out = dir / name;
  slot.item.out = platform::PathToUtf8(out);
  // Two inputs of one name would write the same file: the second is refused.
  if (!outputs.insert(out).second) {
    // The first input claiming a name keeps it, because planning runs in input order.
    FileError(in, "another input already writes " + slot.item.out);
    return false;
  }
  // Repeats the input check, refuses to write over the input itself, and refuses an existing
  // output unless --force is given.
  return CheckInOut(command, in, slot.item.out, options.force) == kExitOk;
}

// Flushing after each message keeps stdout and stderr lines interleaved in the order they were
// captured.
void Emit(const std::vector<CapturedMessage>& messages) {
  for (const CapturedMessage& m : messages) {
    std::fputs(m.text.c_str(), m.stream);
    std::fflush(m.stream);
  }
}

}  // namespace

// Exit code: kExitOk when every file succeeded, kExitFile when any failed in batch mode,
// kExitUsage for a wrong command line. In single-file mode the job's own code is returned.
int RunBatch(const char* command, const std::vector<std::string>& positional,
             const BatchOptions& options, const BatchExtension& extension,
             const BatchFileJob& job) {
  // Single-file mode: no threads, no capture and no summary line; messages print as they happen.
  if (options.output_dir.empty()) {
    if (positional.size() != 2)
      return UsageError(command, std::string("expects IN and OUT, or inputs with --output-dir DIR "
                                             "(see jwwkit ") +
                                     command + " --help)");
    BatchItem item{positional[0], positional[1], DocumentKind::kUnknown};
    // The output is checked before the kind is detected, so an existing OUT is refused without
    // reading IN.
    if (int rc = CheckInOut(command, item.in, item.out, options.force); rc != kExitOk) return rc;
    std::string why;
    if (!DetectDocumentKind(item.in, item.kind, why)) return FileError(item.in, why);
    return job(item);
  }

  if (positional.empty()) return UsageError(command, "expects at least one input file");
  const fs::path dir = platform::PathFromUtf8(options.output_dir);
  const platform::PathType dir_type = platform::TypeOf(dir);
  // A folder that does not exist yet is accepted; anything else that is not a folder, such as a
  // file, is a usage error.
  if (dir_type != platform::PathType::kDirectory && dir_type != platform::PathType::kNone)
    return UsageError(command, "--output-dir " + options.output_dir + " is not a folder");
  // A dry run never creates the folder. Plan still names outputs inside it, and those paths simply
  // do not exist yet.
  if (dir_type == platform::PathType::kNone && !options.dry_run &&
      !platform::CreateDirectories(dir))
    return FileError(options.output_dir, "cannot create the folder");

  std::vector<Slot> slots(positional.size());
  std::set<fs::path> outputs;
  std::vector<size_t> todo;
  // Planning runs on the main thread in input order, because the shared outputs set decides which
  // of two same-named inputs wins.
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i].planned = Plan(command, positional[i], dir, options, extension, outputs, slots[i]);
    // A refused input is counted as failed but never reaches a worker.
    if (slots[i].planned)
      todo.push_back(i);
    else
      slots[i].rc = kExitFile;
  }

  // Workers take the next planned file; the main thread reports in input order.
  std::mutex mutex;
  std::condition_variable done_cv;
  std::vector<char> done(slots.size(), 0);
  for (size_t i = 0; i < slots.size(); ++i)
    done[i] = slots[i].planned ? 0 : 1;
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next.fetch_add(1)) < todo.size();) {
      Slot& slot = slots[todo[k]];
      // The job runs outside the lock, so files are processed in parallel; only publishing the
      // result is locked.
      const int rc = RunOne(job, slot);
      std::lock_guard<std::mutex> lock(mutex);
      slot.rc = rc;
      done[todo[k]] = 1;
      // notify_all, because the main thread waits for one particular index, not for whichever file
      // finishes first.
      done_cv.notify_all();
    }
  };
  // Never more threads than planned files: --jobs 8 with 3 planned files starts 3. With nothing
  // planned, no thread starts and every slot is already done.
  const size_t threads = std::min<size_t>(options.jobs, todo.size());
  std::vector<std::thread> pool;
  for (size_t t = 0; t < threads; ++t)
    pool.emplace_back(work);

  // The progress line is drawn only for several files and only when stderr is a terminal, so logs
  // and pipes get no control characters.
  const bool progress = slots.size() > 1 && platform::StandardErrorIsTerminal();
  size_t failed = 0;
  // Reported strictly in input order. If file 2 finishes before file 1, its messages wait until
  // file 1 has been emitted.
  for (size_t i = 0; i < slots.size(); ++i) {
    {
      std::unique_lock<std::mutex> lock(mutex);
      done_cv.wait(lock, [&] { return done[i] != 0; });
    }
    // Clears the progress line so a file's messages start on a clean line.
    if (progress) std::fputs("\r\x1b[K", stderr);
    Emit(slots[i].messages);
    // Planning failures count here as well, since their rc was set to kExitFile.
    if (slots[i].rc != kExitOk) ++failed;
    if (progress) std::fprintf(stderr, "%zu/%zu files, %zu failed", i + 1, slots.size(), failed);
    std::fflush(stderr);
  }
  // All slots are done by now, so each worker has left its loop or is about to.
  for (std::thread& t : pool)
    t.join();
  if (progress) std::fputs("\r\x1b[K", stderr);

  // For example, 5 inputs with one refused by Plan and one failed job print "5 files: 3 written, 2
  // failed".
  const size_t good = slots.size() - failed;
  std::printf("%zu file%s: %zu %s, %zu failed\n", slots.size(), slots.size() == 1 ? "" : "s", good,
              options.dry_run ? "would be written" : "written", failed);
  // A usage-type failure of a single file, such as CheckFixedFormatOptions, also ends as kExitFile
  // in batch mode.
  return failed == 0 ? kExitOk : kExitFile;
}

}  // namespace jwwkit::cli
