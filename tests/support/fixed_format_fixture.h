// What the JWC and JWK tests share: both kinds hold the same entity lists in
// the same fixed layout, behind a header of text blocks. Header-only, so any
// test program can use it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/types.h"
#include "support/test_support.h"

namespace jwwkit::test {

// One text header block: the fields, a zero byte, blanks, a line feed in byte 199.
inline std::string TextBlock(std::string fields) {
  fields.push_back('\0');
  fields.resize(199, ' ');
  fields.push_back('\n');
  return fields;
}

// A line record of pen 1, line type 1.
inline std::string LineRecord(float x1, float y1, float x2, float y2) {
  return Bytes().f32(x1).f32(y1).f32(x2).f32(y2).u8(1).u8(1).u8(0).u8(0).u8(0).u8(0).str();
}

// A new document with the defaults of its kind.
template <class Doc>
Doc NewFixedDocument() {
  Doc d;
  d.DataDefaultSet();
  return d;
}

template <class Doc>
std::string Written(Doc& d) {
  std::string out;
  EXPECT_TRUE(d.WriteBytes(out));
  return out;
}

// Every kind of record the two share, with attributes and values a float
// keeps exactly: two lines, an arc, a point, a text with a tab (which
// writing drops) and the image reference `image_text`, in that order of texts.
// Call between AddEntPre and AddEntPost.
template <class Doc>
void AddSharedEntities(Doc& d, const UString& image_text) {
  EXPECT_TRUE(d.AddEntLine({.lg = 1,
                            .ly = 2,
                            .co = 3,
                            .tp = 4,
                            .fl = 1,
                            .px1 = 0.5,
                            .py1 = 1.5,
                            .px2 = 100.25,
                            .py2 = -7}));
  EXPECT_TRUE(d.AddEntLine({.co = 1, .tp = 1, .px1 = -10, .py1 = -10, .px2 = 10, .py2 = 10}));
  EXPECT_TRUE(d.AddEntArc({.lg = 2,
                           .ly = 3,
                           .co = 5,
                           .tp = 9,
                           .fl = 2,
                           .px = 20,
                           .py = 30,
                           .pr = 5,
                           .ph = 0.5,
                           .psa = 45,
                           .pea = 300.5,
                           .pka = 12.25}));
  EXPECT_TRUE(d.AddEntTen({.co = 2, .fl = 1, .px = 3.5, .py = 4.5}));
  EXPECT_TRUE(d.AddEntMoji(
      {.ly = 1, .mn = 3, .fl = 4, .px1 = 1, .py1 = 2, .px2 = 31, .py2 = 2, .ps = u"寸法\ttext"}));
  EXPECT_TRUE(
      d.AddEntMoji({.ly = 1, .mn = 3, .px1 = 1, .py1 = 5, .px2 = 31, .py2 = 5, .ps = image_text}));
}

}  // namespace jwwkit::test
