// Reading back what the DXF writer wrote: groups in a compact form that a test can
// spell out ("code|value", one group a line), sections, and ezdxf's audit.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace jwwkit::test {

// Every group of a DXF text as "code|value\n" (the code without its padding, the
// value as it stands). Lines must end with CR LF and codes must be padded as the
// format wants ("  0", " 10", "100"); a line that breaks the rule is reported as
// "BAD LINE|..." so the comparison shows where.
std::string Compact(std::string_view dxf);

// The compact groups of one section, from "0|SECTION" to "0|ENDSEC"; empty when
// the file has no such section.
std::string SectionOf(std::string_view dxf, std::string_view name);

// The compact groups of one table of the TABLES section, from "0|TABLE" to
// "0|ENDTAB"; empty when absent.
std::string TableOf(std::string_view dxf, std::string_view name);

// The compact groups from the first group that starts an entity or object of
// the given type ("0|IMAGEDEF") to the next group of code 0 (exclusive).
std::string ObjectOf(std::string_view dxf, std::string_view type);

// Every handle the file gives out (groups 5 and 105 outside the HEADER).
std::vector<unsigned long> HandlesOf(std::string_view dxf);
// A handle as the file writes it.
std::string Hex(unsigned long handle);
// The value of $HANDSEED.
unsigned long HandSeedOf(std::string_view dxf);

// text with every {key} replaced by its value.
std::string Fill(std::string text,
                 std::initializer_list<std::pair<std::string_view, std::string_view>> values);

// The expected text of a compact listing written in a test: lines are trimmed of
// a leading newline only, so a raw string can start on its own line.
inline std::string Groups(std::string_view listing) {
  if (!listing.empty() && listing.front() == '\n') listing.remove_prefix(1);
  return std::string(listing);
}

enum class EzdxfResult { kMissing, kClean, kErrors };

// ezdxf (/usr/bin/python3) reads each file and audits it; out gets its report.
EzdxfResult EzdxfAudit(const std::vector<std::filesystem::path>& files, std::string* out);

// The TEXT contents of a file as ezdxf's recovering reader decodes them (\U+XXXX
// escapes turned into characters), as UTF-8, one per element.
EzdxfResult EzdxfTexts(const std::filesystem::path& file, std::vector<std::string>* texts);

}  // namespace jwwkit::test

// Ends a test as skipped when ezdxf is missing, fails it when the audit finds errors.
#define EXPECT_EZDXF_CLEAN(...)                                                           \
  do {                                                                                    \
    std::string ezdxf_report_;                                                            \
    const auto ezdxf_result_ = ::jwwkit::test::EzdxfAudit({__VA_ARGS__}, &ezdxf_report_); \
    if (ezdxf_result_ == ::jwwkit::test::EzdxfResult::kMissing)                           \
      GTEST_SKIP() << "/usr/bin/python3 cannot import ezdxf";                             \
    EXPECT_EQ(ezdxf_result_, ::jwwkit::test::EzdxfResult::kClean) << ezdxf_report_;       \
  } while (0)
