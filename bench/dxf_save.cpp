// Times TDXFmodel::SaveDXF on a model of mixed entities:
//   dxf_save OUT.dxf [ENTITIES] [VERSION]
// The model holds ENTITIES entities (default 1,000,000) in model space, cycling
// through lines, arcs, circles, ellipses, points, solids, texts, polylines of five
// vertices and inserts of 100 block definitions, on 260 layers with the usual
// tables. VERSION is 0 (AC1009), 1 (AC1015, default) or 2 (AC1021). Prints the
// seconds SaveDXF took (including the flush to disk), the file's size, and the
// processor seconds it used.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "dxf/dxf_model.h"
#include "platform/file_system.h"
#include "platform/text_codec.h"

namespace {

using namespace jwwkit;

void Fill(TDXFmodel& m, int32_t n) {
  const double dashed[] = {12.7, -6.35};
  m.AddLtype(u"Continuous", u"Solid line", 0, {});
  m.AddLtype(u"DASHED", u"Dashed __ __", 2, dashed);
  for (int32_t i = 0; i < 260; ++i)
    m.AddLayer(u"L" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                   std::u16string(1, static_cast<char16_t>(u'0' + i / 26)),
               1 + i % 255, 1 + i % 2, 0, true, true);
  m.AddStyle(u"Standard", u"txt", u"", 0, 1, 0, 2.5, false);
  m.AddStyle(u"Annotative", u"txt", u"", 0, 1, 0, 2.5, false);
  for (int32_t b = 0; b < 100; ++b) {
    const int32_t d =
        m.AddBlockDef(u"B" + std::u16string(1, static_cast<char16_t>(u'0' + b % 10)), b);
    for (int32_t k = 0; k < 5; ++k)
      m.AddBlockLine(d, 0, 0, -1, -1, -1, 0, k, 10, k * 1.5);
  }
  TDXF_PLinePoint v[5];
  for (int32_t i = 0; i < n; ++i) {
    const double x = (i % 1000) * 1.25, y = (i / 1000) * 0.75;
    const int32_t ly = i % 260, co = 1 + i % 9;
    switch (i % 10) {
      case 0:
      case 1:
        m.AddLine(0, ly, co, 1, 0, x, y, x + 12.345678, y + 0.5);
        break;
      case 2:
        m.AddArc(0, ly, co, 2, 25, x, y, 3.75, 1, i % 360, 90, 0);
        break;
      case 3:
        m.AddArc(0, ly, co, 1, 0, x, y, 2.5, 1, 0, 360, 0);
        break;
      case 4:
        m.AddArc(0, ly, co, 1, 0, x, y, 4, 0.5, 0, 360, 30);
        break;
      case 5:
        m.AddTen(0, ly, co, 0, 0, x, y, 0, 1);
        break;
      case 6:
        m.AddSolid4(0, ly, co, x, y, x + 1, y, x + 1, y + 1, x, y + 1);
        break;
      case 7:
        m.AddMojiA(0, ly, co, i % 2, 0, 0, x, y, x + 20, y, 2.5, 2.5, 0, 0, u"MS Gothic",
                   u"Text 123 \u56F3\u9762");
        break;
      case 8:
        for (int32_t k = 0; k < 5; ++k)
          v[k] = {x + k, y + (k % 2) * 0.5, k == 2 ? 0.5 : 0.0};
        m.AddPLine(0, ly, co, 1, 0, 0, 0, false, 5, v);
        break;
      default:
        m.AddBlock(0, ly, co, 1, 0, i % 100, x, y, 15, 1, 1);
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dxf_save OUT.dxf [ENTITIES] [VERSION]\n");
    return 2;
  }
  const int32_t n = argc > 2 ? std::atoi(argv[2]) : 1000000;
  const int32_t version = argc > 3 ? std::atoi(argv[3]) : kDxfAC1015;
  TDXFmodel m;
  m.SetDXFVer(version, 0);
  m.SetAppName(u"jwwkit bench");
  Fill(m, n);
  const UString out = platform::Utf8ToUtf16(argv[1]);
  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  const bool ok = m.SaveDXF(u"", out);
  const std::clock_t c1 = std::clock();
  const auto t1 = std::chrono::steady_clock::now();
  if (!ok) {
    std::fprintf(stderr, "dxf_save: %s\n", m.LastError().detail.c_str());
    return 1;
  }
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform::PathFromU16(out), ec);
  if (ec) return 1;
  std::printf("%.6f %llu %.6f\n", std::chrono::duration<double>(t1 - t0).count(),
              static_cast<unsigned long long>(size), double(c1 - c0) / CLOCKS_PER_SEC);
  return 0;
}
