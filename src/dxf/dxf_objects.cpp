/*
 * Writes the OBJECTS section and copies image files beside a saved DXF file. The section holds the
 * root dictionary, the color, group, layout and plot-style dictionaries, the plot-style
 * placeholder and one LAYOUT per layout. When image files are listed, it also holds the image
 * dictionary, the raster variables, the image definitions and their reactors. Handles 1 to ltn_+5
 * are fixed here, and the root names the four dictionaries at DXFHnd through DXFHnd+3. Image
 * reactors sit one handle above their image entity, so they depend on handles set when the
 * entities were written.
 */
#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"
#include "dxf/dxf_writer.h"
#include "platform/file_system.h"

namespace jwwkit {
namespace {

// Used by both the layout dictionary entries and the LAYOUT objects, each with the layout number
// appended, so the two sets of names match.
const char16_t kLayoutName[] = u"\u30EC\u30A4\u30A2\u30A6\u30C8";  // "レイアウト"

}  // namespace

// Image entities that were written, block definitions first, then the model, each
// in drawing order. Records that were not written keep handle 0 and have no
// reactor: one written for them would take handle 1, the placeholder's.
template <typename Fn>
void DxfWriter::ForEachWrittenImage(Fn fn) {
  // Each list's No array gives drawing order; an entry is used only when it names an image whose
  // index lies inside Imag and whose handle has been set.
  auto walk = [&](const TDXF_EntityLists& l) {
    for (const TDXF_EntNo& e : l.No)
      if (e.tp == kDxfImage && e.no >= 0 && static_cast<size_t>(e.no) < l.Imag.size() &&
          l.Imag[static_cast<size_t>(e.no)].hnd != 0)
        fn(l.Imag[static_cast<size_t>(e.no)]);
  };
  // Block definitions are walked before the model, so both callers in Objects visit the images in
  // the same order.
  for (const TDXF_BlockDef& b : m_.deBlockDef)
    walk(b.dm);
  walk(m_.de);
}

// The owner is written twice: once inside the reactor list and once as the object's own 330 owner
// group, so the object is watched by and owned by the same handle.
void DxfWriter::ReactorGroup(int32_t owner) {
  g_.Str(102, "{ACAD_REACTORS");
  g_.Hex(330, static_cast<uint64_t>(owner));
  g_.Str(102, "}");
  g_.Hex(330, static_cast<uint64_t>(owner));
}

// Writes the plot settings and layout body shared by the model and paper layouts; the caller has
// already written the LAYOUT line, its handle and its reactors. pw and ph go to groups 44 and 45,
// the limits always use papx and papy, and the extents use MinW and MaxW without the scale the
// header applies.
void DxfWriter::Layout(std::string_view name, int32_t flags, int32_t plot_type, int32_t tab,
                       double pw, double ph, int32_t block_record) {
  g_.Str(100, "AcDbPlotSettings");
  g_.Str(1, "");
  g_.Str(2, "none_device");
  g_.Str(4, "");
  g_.Str(6, "");
  for (int code = 40; code <= 43; ++code)
    g_.Real(code, 0);
  g_.Real(44, pw);
  g_.Real(45, ph);
  for (int code = 46; code <= 49; ++code)
    g_.Real(code, 0);
  g_.Real(140, 0);
  g_.Real(141, 0);
  g_.Real(142, 1);
  g_.Real(143, 1);
  g_.Int(70, flags);
  g_.Int(72, 1);
  g_.Int(73, 0);
  g_.Int(74, plot_type);
  g_.Str(7, "");
  g_.Int(75, 16);
  g_.Real(147, 1);
  g_.Real(148, 0);
  g_.Real(149, 0);
  g_.Str(100, "AcDbLayout");
  g_.Str(1, name);
  g_.Int(70, 1);
  g_.Int(71, tab);
  g_.Point2(10, 0, 0);
  g_.Point2(11, m_.papx, m_.papy);
  g_.Point(12, 0, 0, 0);
  g_.Point(14, m_.MinWx, m_.MinWy, 0);
  g_.Point(15, m_.MaxWx, m_.MaxWy, 0);
  g_.Real(146, 0);
  g_.Point(13, 0, 0, 0);
  g_.Point(16, 1, 0, 0);
  g_.Point(17, 0, 1, 0);
  g_.Int(76, 0);
  // block_record is the owning BLOCK_RECORD handle: hn_blk+1 for the model, hn_blk+i+1 for layout
  // i.
  g_.Hex(330, static_cast<uint64_t>(block_record));
}

void DxfWriter::Objects() {
  const bool images = !m_.deFList.empty();
  // These match the range Write reserves: the placeholder uses 1 and layouts use 2 to ltn_+2, so
  // these three follow. With ltn_ 2 that is root 5, image dictionary 6 and raster variables 7.
  const int32_t root = ltn_ + 3, image_dict = ltn_ + 4, raster_vars = ltn_ + 5;
  // d is read before any handle is taken in this section; the root names d to d+3 for the four
  // dictionaries headed below, in the same order.
  const int32_t d = m_.DXFHnd;
  g_.Str(0, "SECTION");
  g_.Str(2, "OBJECTS");

  g_.Str(0, "DICTIONARY");
  g_.Hex(5, static_cast<uint64_t>(root));
  g_.Str(330, "0");
  g_.Str(100, "AcDbDictionary");
  g_.Int(281, 1);
  const char* entries[] = {"ACAD_COLOR", "ACAD_GROUP", "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME"};
  for (int k = 0; k < 4; ++k) {
    g_.Str(3, entries[k]);
    g_.Hex(350, static_cast<uint64_t>(d + k));
  }
  // Image entries appear only when image files are listed, the same test CLASSES uses to drop the
  // raster classes.
  if (images) {
    g_.Str(3, "ACAD_IMAGE_DICT");
    g_.Hex(350, static_cast<uint64_t>(image_dict));
    g_.Str(3, "ACAD_IMAGE_VARS");
    g_.Hex(350, static_cast<uint64_t>(raster_vars));
  }

  if (images) {
    // Each written image gets a reactor one handle above its own; ComputeHandleSeed counts one
    // extra handle per image record to leave room for it.
    ForEachWrittenImage([&](const TDXF_Image& r) {
      g_.Str(0, "IMAGEDEF_REACTOR");
      g_.Hex(5, static_cast<uint64_t>(r.hnd) + 1);
      g_.Hex(330, static_cast<uint64_t>(r.hnd));
      g_.Str(100, "AcDbRasterImageDefReactor");
      g_.Int9(90, 2);
      g_.Hex(330, static_cast<uint64_t>(r.hnd));
    });
  }

  // Takes a fresh handle, writes a dictionary owned by and reacting to the root, and returns the
  // handle so its entries can name it as owner.
  auto dictionary_head = [&](const char* type) {
    const int32_t h = Next();
    g_.Str(0, type);
    g_.Hex(5, static_cast<uint64_t>(h));
    ReactorGroup(root);
    g_.Str(100, "AcDbDictionary");
    g_.Int(281, 1);
    return h;
  };
  dictionary_head("DICTIONARY");  // ACAD_COLOR
  dictionary_head("DICTIONARY");  // ACAD_GROUP
  // The model layout is fixed at handle 2 and layout i at i+2, the same handles the LAYOUT objects
  // below are given.
  const int32_t layouts = dictionary_head("DICTIONARY");
  g_.Str(3, "Model");
  g_.Str(350, "2");
  for (int32_t i = 1; i <= ltn_; ++i) {
    g_.Str(3, Text(kLayoutName + IntToStr(i)));
    g_.Hex(350, static_cast<uint64_t>(i + 2));
  }
  // Both the only entry and the default point at the placeholder, handle 1, which every LAYER
  // record also names through group 390.
  const int32_t plot_styles = dictionary_head("ACDBDICTIONARYWDFLT");
  g_.Str(3, "Normal");
  g_.Str(350, "1");
  g_.Str(100, "AcDbDictionaryWithDefault");
  g_.Str(340, "1");

  g_.Str(0, "ACDBPLACEHOLDER");
  g_.Str(5, "1");
  ReactorGroup(plot_styles);

  g_.Str(0, "LAYOUT");
  g_.Str(5, "2");
  ReactorGroup(layouts);
  // The model layout uses handle 2, tab 0 and the full paper size, and is owned by the first block
  // record after the BLOCK_RECORD table.
  Layout("Model", 11952, 0, 0, m_.papx, m_.papy, m_.hn_blk + 1);
  for (int32_t i = 1; i <= ltn_; ++i) {
    double pw = m_.papx, ph = m_.papy;
    // With Spa 1 the second layout gets zero size. With Spa 2 each layout takes its frame's size,
    // e.g. x1 0, x2 420, y1 0, y2 297 gives 420 by 297, and a layout without a frame gets zero.
    // Otherwise papx and papy are used.
    if (m_.Spa == 1 && i == 2) {
      pw = ph = 0;
    } else if (m_.Spa == 2) {
      if (static_cast<size_t>(i) <= m_.zw_w.size()) {
        const TJwZumenWakuWork& fr = m_.zw_w[static_cast<size_t>(i) - 1];
        pw = fr.x2 - fr.x1;
        ph = fr.y2 - fr.y1;
      } else {
        pw = ph = 0;
      }
    }
    g_.Str(0, "LAYOUT");
    g_.Hex(5, static_cast<uint64_t>(i + 2));
    ReactorGroup(layouts);
    // The name is copied out because Text returns a shared buffer that the next encoding call
    // overwrites.
    const std::string name = Text(kLayoutName + IntToStr(i));
    Layout(name, 688, 5, i, pw, ph, m_.hn_blk + i + 1);
  }

  if (images) {
    g_.Str(0, "DICTIONARY");
    g_.Hex(5, static_cast<uint64_t>(image_dict));
    ReactorGroup(root);
    g_.Str(100, "AcDbDictionary");
    g_.Int(281, 1);
    // One entry per listed file, keyed by its bare file name and pointing at the IMAGEDEF handle
    // that ComputeHandleSeed assigned.
    for (const TDXF_FileNameList& e : m_.deFList) {
      g_.Str(3, Text(FileNameOf(e.dst)));
      g_.Hex(350, static_cast<uint64_t>(e.hnd));
    }
    g_.Str(0, "RASTERVARIABLES");
    g_.Hex(5, static_cast<uint64_t>(raster_vars));
    ReactorGroup(root);
    g_.Str(100, "AcDbRasterVariables");
    g_.Int9(90, 0);
    g_.Int(70, 1);
    g_.Int(71, 1);
    g_.Int(72, 1);
    // k is the file's position in deFList; GetFList is compared against it below to find the
    // images that use this file.
    for (size_t k = 0; k < m_.deFList.size(); ++k) {
      const TDXF_FileNameList& e = m_.deFList[k];
      g_.Str(0, "IMAGEDEF");
      g_.Hex(5, static_cast<uint64_t>(e.hnd));
      g_.Str(102, "{ACAD_REACTORS");
      g_.Hex(330, static_cast<uint64_t>(image_dict));
      // The images that point at this definition: the same lookup as theirs.
      ForEachWrittenImage([&](const TDXF_Image& r) {
        if (m_.GetFList(r.fna) == static_cast<int32_t>(k))
          g_.Hex(330, static_cast<uint64_t>(r.hnd) + 1);
      });
      g_.Str(102, "}");
      g_.Hex(330, static_cast<uint64_t>(image_dict));
      g_.Str(100, "AcDbRasterImageDef");
      g_.Int9(90, 0);
      g_.Str(1, Text(FileNameOf(e.dst)));
      // Group 10 holds ix and iy, and groups 11 and 21 hold sx/ix and sy/iy; for example, sx 100
      // over ix 200 writes 0.5.
      g_.Point2(10, e.ix, e.iy);
      g_.Real(11, e.sx / e.ix);
      g_.Real(21, e.sy / e.iy);
      g_.Int(280, 1);
      g_.Int(281, 0);
    }
  }
  g_.Str(0, "ENDSEC");
}

// ---------------------------------------------------------------- image files

// An image is copied only to a plain file name inside the DXF file's folder, never
// over the DXF file itself; the copy appears whole or not at all.
void TDXFmodel::CopyImages(const UString& dst) {
  // Nothing is copied for a drawing without image files.
  if (deFList.empty()) return;
  const platform::fs::path folder = platform::PathFromU16(FileDirOf(dst));
  const platform::fs::path dxf = platform::PathFromU16(dst);
  for (const TDXF_FileNameList& e : deFList) {
    const UString name = FileNameOf(e.dst);
    // A name that is empty, a dot entry or contains a colon is skipped.
    if (name.empty() || name == u"." || name == u".." || name.find(u':') != UString::npos) continue;
    const platform::fs::path target = platform::PathFromU16(e.dst);
    // The target's folder is compared with the DXF file's folder as files, so different spellings
    // of the same folder still match.
    if (!platform::SameFile(platform::PathFromU16(FileDirOf(e.dst)), folder)) continue;
    if (platform::SameFile(target, dxf)) continue;
    CopyFileZ(e.src, e.dst);
  }
}

}  // namespace jwwkit
