// One conversion of a document: read it, remove points, choose the output text
// form and write it again. The launcher-facing run and the jwwkit commands
// share it; what the run keeps for the process it takes through the hooks.
#pragma once

#include <cstdint>
#include <functional>

#include "common/types.h"
#include "formats/document_kind.h"
#include "jww/jww_data.h"
#include "jww/point_removal.h"

namespace jwwkit {

// What the launcher-facing run does around reading a drawing. None of it changes
// the output file; each may be empty.
struct DrawingReadHooks {
  // Before the drawing is read: the run's other documents are emptied.
  std::function<void()> before_read;
  // Right after the drawing was read whole: the run takes its drawing
  // information and file date, and reloads the reference list against the
  // drawing's folder (RefFileOpen).
  std::function<void(TJwwData&)> after_read;
  // After the images are unpacked: colour and line-type adoption
  // (JwwFileColorSet, JwwFileLtypeSet), layer attributes (SetGAttLayer) and the
  // paper size.
  std::function<void(TJwwData&)> prepare_tables;
};

struct ConversionSettings {
  bool remove_points = true;
  int32_t rg1 = 0;          // 0: temporary points only, 1: every point
  int32_t rg2 = 0;          // 1: the drawing's own list too; else definitions only
  int32_t cb2 = 0;          // 1: ANSI texts, 2: UTF-16 texts, else as the input held them
  int32_t out_version = 0;  // 0: the version read
  // Writes the block definitions no insert reaches too (see EntityWriteOptions).
  bool keep_unreferenced_blocks = false;
  // Everything but the file: the output is made in memory and dropped, so what a
  // write would refuse is still found.
  bool dry_run = false;
  // The caller's process ends right after this conversion and needs nothing of
  // it but the output and the result: a drawing is then written as it is read,
  // without its model where it allows, and what memory is used is left to the
  // system to take back instead of being freed piece by piece.
  bool leave_memory_to_exit = false;
};

enum class ConversionStage { kNone, kRead, kImages, kWrite };

struct ConversionResult {
  bool written = false;
  ConversionStage failed_at = ConversionStage::kNone;
  DocumentError error;  // why, when failed_at is not kNone
  PointRemovalStats removed;
  int32_t version_read = 0;
  int32_t version_written = 0;
  // The definitions no insert reaches, after the points went; the writer leaves
  // them out unless keep_unreferenced_blocks.
  UnreferencedBlocks unreferenced;
};

// The output option for cb2: 0 (ANSI) for 1, 32 (UTF-16) for 2, otherwise 32
// exactly when the input held texts in UTF-16 form.
int32_t OutputTextOption(int32_t cb2, bool moji_encode);

// A TDateTime truncated to the two-second steps of a packed DOS date and time.
TDateTime TruncateToDosTime(TDateTime t);

// Deletes the image files of the document's last read, then empties it; the
// image folder and switches stay.
void JwwDataFree(TJwwData& JW);

// Reads fn into JWW1: signature check, before_read, the document emptied, the
// whole file, after_read, the images unpacked, prepare_tables. False if the
// signature or the read failed (LastError says why).
bool ReadDrawingFile(TJwwData& JWW1, const UString& fn, const DrawingReadHooks& hooks = {});

// One folder for the images of one run, made inside a shared folder so that
// runs at the same time never touch each other's files.
class RunImageFolder {
 public:
  RunImageFolder() = default;
  ~RunImageFolder() { Remove(); }
  RunImageFolder(const RunImageFolder&) = delete;
  RunImageFolder& operator=(const RunImageFolder&) = delete;

  // Makes parent/<pid>-<random>/ (the parent too, when missing). False if no
  // folder could be made; Path() is then empty.
  bool Create(const UString& parent);
  // The folder with a trailing separator, or empty.
  const UString& Path() const { return path_; }
  // Removes the folder if it is empty (the images deleted before); the parent stays.
  void Remove();

 private:
  UString path_;
};

// Reads src, removes points as the settings say, and writes dst in the version
// read (or out_version) with the chosen text form. The images go through a
// folder of this run inside JWW1.BindImageFolder (or nowhere, when that is
// empty); their files are deleted and the image list emptied at the end, and
// BindImageFolder is restored.
// A drawing that cannot be read whole, or whose images cannot be unpacked, is
// not written; dst then appears whole or not at all.
ConversionResult ConvertDrawingFile(TJwwData& JWW1, const UString& src, const UString& dst,
                                    const ConversionSettings& settings,
                                    const DrawingReadHooks& hooks = {});

// Reads a JWS figure from src, removes points by the drawing's rule and writes
// dst in the figure's output version for out_version (or the version read).
ConversionResult ConvertFigureFile(const UString& src, const UString& dst,
                                   const ConversionSettings& settings);

// The same for a JWC drawing or a JWK symbol. Their points carry no temporary
// mark, so only rg1 = 1 with rg2 = 1 removes any (every point); out_version and
// cb2 do not apply. Nothing is written when the texts do not fit the format.
ConversionResult ConvertFixedFormatFile(DocumentKind kind, const UString& src, const UString& dst,
                                        const ConversionSettings& settings);

// The conversion of the kind; a JWW drawing's images pass through a folder of
// this run inside image_folder. An unknown kind fails at the read.
ConversionResult ConvertDocumentFile(DocumentKind kind, const UString& src, const UString& dst,
                                     const ConversionSettings& settings,
                                     const UString& image_folder);

}  // namespace jwwkit
