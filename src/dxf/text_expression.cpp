#include "dxf/text_expression.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>

#include "common/dates.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "common/strings.h"

namespace jwwkit {
namespace {

bool IsDigit1to9(char16_t c) {
  return c >= u'1' && c <= u'9';
}

// "In 1..9" compares as strings: "1" <= t <= "9" (so "12" is in, "9a" is not).
bool InRange(UStringView t, UStringView lo, UStringView hi) {
  return t >= lo && t <= hi;
}

bool OneOf(UStringView t, std::initializer_list<UStringView> set) {
  return std::find(set.begin(), set.end(), t) != set.end();
}

// The field letters of the date codes after "=" and "_" (file date) and after
// "&", "%" and "$" (export date); only the file date has "F" and "f".
bool IsDateField(UStringView t) {
  static constexpr UStringView kFields[] = {u"y",
                                            u"Y",
                                            u"m",
                                            u"ma",
                                            u"d",
                                            u"w",
                                            u"W",
                                            u"wa",
                                            u"h",
                                            u"H",
                                            u"M",
                                            u"S",
                                            u"n",
                                            u"N",
                                            u"j",
                                            u"J",
                                            u"E",
                                            u"G",
                                            u"G\uFF27",
                                            u"G\uFF27\uFF25",
                                            u"G\uFF27\uFF25\uFF25"};
  return std::find(std::begin(kFields), std::end(kFields), t) != std::end(kFields);
}

// ---- Dates -------------------------------------------------------------------

struct DateParts {
  int32_t year = 0, month = 0, day = 0;
  int32_t hour = 0, minute = 0, second = 0;
  int32_t weekday = 0;  // 0 Sunday .. 6 Saturday
  UString era;          // empty before 1868-10-23
  int32_t era_year = 0;
  char16_t era_letter = 0;
};

DateParts Decode(TDateTime t) {
  if (!std::isfinite(t) || std::fabs(t) > 3.0e6) t = 0;  // outside years 1..9999
  DateParts p;
  DecodeDate(t, p.year, p.month, p.day);
  const double whole = std::trunc(t);
  // The time of day counts from midnight whatever the sign of the date.
  int64_t ms = std::llround(std::fabs(t - whole) * 86400000.0);
  ms = std::min<int64_t>(ms, 86399999);
  p.hour = static_cast<int32_t>(ms / 3600000);
  p.minute = static_cast<int32_t>(ms / 60000 % 60);
  p.second = static_cast<int32_t>(ms / 1000 % 60);
  // Day 0, 1899-12-30, was a Saturday.
  p.weekday = static_cast<int32_t>(((static_cast<int64_t>(whole) + 6) % 7 + 7) % 7);
  // The era in use on that day (Reiwa from 2019-05-01).
  UString year, era1, year1, era_year;
  EraDate(t, year, era1, year1, p.era, era_year);
  p.era_year = StrToIntZ(era_year);
  static constexpr struct {
    char16_t first_kanji, letter;
  } kLetters[] = {{u'\u4EE4', u'R'},
                  {u'\u5E73', u'H'},
                  {u'\u662D', u'S'},
                  {u'\u5927', u'T'},
                  {u'\u660E', u'M'}};
  for (const auto& l : kLetters)
    if (!p.era.empty() && p.era[0] == l.first_kanji) p.era_letter = l.letter;
  return p;
}

// How a one-digit field is widened to two characters.
enum class Pad { kZero, kBlankLeft, kBlankRight };

Pad PadOf(char16_t c0) {
  switch (c0) {
    case u'_':
    case u'&':
      return Pad::kBlankLeft;
    case u'$':
      return Pad::kBlankRight;
    default:  // "=" and "%"
      return Pad::kZero;
  }
}

UString Two(int32_t v, Pad pad) {
  UString digits = IntToStr(v);
  if (v < 0 || v > 9) return digits;
  switch (pad) {
    case Pad::kZero:
      return u"0" + digits;
    case Pad::kBlankLeft:
      return u" " + digits;
    case Pad::kBlankRight:
      return digits + u" ";
  }
  return digits;
}

UString Four(int32_t v) {
  UString digits = IntToStr(v);
  if (v >= 0 && digits.size() < 4) digits.insert(0, 4 - digits.size(), u'0');
  return digits;
}

int32_t Hour12(int32_t h) {
  return h % 12 == 0 ? 12 : h % 12;
}

// The era year as written in dates: "元" (first) for year 1.
UString EraYearText(const DateParts& p, Pad pad) {
  return p.era_year == 1 ? UString(u"\u5143") : Two(p.era_year, pad);
}

// Year, month and day in the Japanese era; parts 1 = year only, 2 = year and
// month, 3 = the whole date.
UString EraDateText(const DateParts& p, Pad pad, bool with_era, int parts) {
  if (p.era.empty()) return UString();
  UString out = with_era ? p.era : UString();
  out += EraYearText(p, pad) + u"\u5E74";                // 年
  if (parts >= 2) out += Two(p.month, pad) + u"\u6708";  // 月
  if (parts >= 3) out += Two(p.day, pad) + u"\u65E5";    // 日
  return out;
}

// The date field `field` of time t; two-digit fields (nn) are widened as `pad`
// says. For 2024-01-05 09:03:07 with zero padding:
//   F  2024/01/05 09:03:07   f  2024/01/05   y 24   m 01   ma JAN   d 05
//   w  金   W, wa FRI   h a09 (a/p, 12-hour)   H 09   M 03   S 07
//   n  前 (後 from noon)   N AM09
// and in the Japanese era (Reiwa 6; "元" stands for a first year):
//   Y  06   E 6   G R (the era's initial)   GＧ 令和   GＧＥ 令和6   GＧＥＥ 令和06
//   j  06年01月05日   J 令和06年01月05日   j1/J1 the year only, j2/J2 with the month
// Era fields use the era in use on that day (a 2024 date is Reiwa 6, never
// Heisei 36); before 1868-10-23 they are empty.
UString DateField(TDateTime t, UStringView field, Pad pad) {
  static constexpr UStringView kMonths[12] = {u"JAN", u"FEB", u"MAR", u"APR", u"MAY", u"JUN",
                                              u"JUL", u"AUG", u"SEP", u"OCT", u"NOV", u"DEC"};
  static constexpr UStringView kDaysEn[7] = {u"SUN", u"MON", u"TUE", u"WED",
                                             u"THU", u"FRI", u"SAT"};
  // 日 月 火 水 木 金 土
  static constexpr char16_t kDaysJa[7] = {u'\u65E5', u'\u6708', u'\u706B', u'\u6C34',
                                          u'\u6728', u'\u91D1', u'\u571F'};
  const DateParts p = Decode(t);
  const UString ymd = Four(p.year) + u"/" + Two(p.month, pad) + u"/" + Two(p.day, pad);
  if (field == u"F")
    return ymd + u" " + Two(p.hour, pad) + u":" + Two(p.minute, pad) + u":" + Two(p.second, pad);
  if (field == u"f") return ymd;
  if (field == u"y") return Two(p.year % 100, pad);
  if (field == u"m") return Two(p.month, pad);
  if (field == u"ma") return UString(kMonths[(p.month + 11) % 12]);
  if (field == u"d") return Two(p.day, pad);
  if (field == u"w") return UString(1, kDaysJa[p.weekday]);
  if (field == u"W" || field == u"wa") return UString(kDaysEn[p.weekday]);
  if (field == u"h") return (p.hour < 12 ? u"a" : u"p") + Two(Hour12(p.hour), pad);
  if (field == u"H") return Two(p.hour, pad);
  if (field == u"M") return Two(p.minute, pad);
  if (field == u"S") return Two(p.second, pad);
  if (field == u"n") return p.hour < 12 ? u"\u524D" : u"\u5F8C";  // 前, 後
  if (field == u"N") return (p.hour < 12 ? u"AM" : u"PM") + Two(Hour12(p.hour), pad);
  if (p.era.empty()) return UString();
  if (field == u"Y") return Two(p.era_year, pad);
  const UString era_year = p.era_year == 1 ? UString(u"\u5143") : IntToStr(p.era_year);
  if (field == u"E") return era_year;
  if (field == u"G") return UString(1, p.era_letter);
  if (field == u"G\uFF27") return p.era;
  if (field == u"G\uFF27\uFF25") return p.era + era_year;
  if (field == u"G\uFF27\uFF25\uFF25") return p.era + Two(p.era_year, pad);
  // "j"/"J" and the same followed by the number of parts (1 year, 2 with month).
  if (!field.empty() && (field[0] == u'j' || field[0] == u'J')) {
    const int parts = field.size() == 2 ? std::min(field[1] - u'0', 3) : 3;
    return EraDateText(p, pad, field[0] == u'J', parts);
  }
  return UString();
}

// ---- File names, memo, scale, drawing time -----------------------------------

// The n-th folder name counted from the end of path's folder part (1 = the
// folder holding the file), or the first one when n exceeds their number.
UString FolderByDepth(UStringView path, int32_t n) {
  std::vector<UString> parts;
  SplitPath(path, parts);
  if (parts.size() < 2) return UString();  // no folder part
  const size_t folders = parts.size() - 1;
  const size_t depth = std::min<size_t>(static_cast<size_t>(n), folders);
  return parts[folders - depth];
}

UString NameWithoutExt(UStringView path) {
  UString name = FileNameOf(path);
  const size_t dot = name.rfind(u'.');
  if (dot != UString::npos) name.resize(dot);
  return name;
}

UString ScaleText(const TDXF_Moji_Exp_Info& e, int32_t ly, UStringView code) {
  double v = 1.0;
  if (ly > 3) {
    const int32_t group = (ly - 4) / 16;
    if (group < 16) v = e.scale[static_cast<size_t>(group)];
  }
  if (!std::isfinite(v) || v <= 0) return UString(code);  // no scale to show
  const bool ratio = code == u"%SS" || code == u"%SP";
  const bool print = code == u"%SP" || code == u"%sp";
  if (v < 0.9999999999) {
    double n = RoundDigits(3, 2, 1.0 / v);
    if (print && std::isfinite(e.prtscale) && e.prtscale > 0) n /= e.prtscale;
    return (ratio ? u"1/" : u"") + FloatToStrG(n);
  }
  return FloatToStrG(v) + (ratio ? u"/1" : u"");
}

UString DrawTimeText(int32_t seconds, Pad pad) {
  const int64_t t = std::max<int64_t>(seconds, 0) + 30;  // rounded to the minute
  return IntToStr(t / 3600) + u" : " + Two(static_cast<int32_t>(t / 60 % 60), pad);
}

}  // namespace

bool CheckMojiExp1(UStringView s) {
  if (s.size() < 2) return false;
  const char16_t c0 = s[0];
  if (c0 != u'&' && c0 != u'%' && c0 != u'=' && c0 != u'_' && c0 != u'$') return false;
  const UStringView r1 = s.substr(1);
  const UStringView r2 = s.substr(2);
  const UStringView p2 = s.substr(0, 2);
  if (p2 == u"%%") return true;
  if (OneOf(p2, {u"&F", u"%F", u"$F"}) && (r2.empty() || InRange(r2, u"1", u"9"))) return true;
  if (p2 == u"&f" && (r2.empty() || (r2.size() == 2 && r2[0] == u's' && IsDigit1to9(r2[1]))))
    return true;
  if (p2 == u"%f" && (r2.empty() || InRange(r2, u"1", u"9") || InRange(r2, u"a", u"f")))
    return true;
  const bool file_date = c0 == u'=' || c0 == u'_';
  if (file_date && (r1 == u"F" || r1 == u"f" || IsDateField(r1))) return true;
  if (OneOf(s, {u"%mm", u"%m1", u"%m2", u"%SS", u"%ss", u"%SP", u"%sp", u"&T", u"%T", u"=T", u"_T",
                u"$T"}))
    return true;
  if (!file_date) {
    if (IsDateField(r1)) return true;
    if ((s[1] == u'j' || s[1] == u'J') && InRange(r2, u"1", u"9")) return true;
  }
  return false;
}

UString GetMojiExp1(const TDXF_Moji_Exp_Info& e, int32_t ly, UStringView s) {
  if (s.size() < 2) return UString(s);
  const char16_t c0 = s[0];
  const UStringView r1 = s.substr(1);
  const UStringView r2 = s.substr(2);
  const UStringView p2 = s.substr(0, 2);
  if (p2 == u"%%") {
    for (const TStr2List& pair : e.refs)
      if (pair.s1 == s) return pair.s2;
    return UString(s);
  }
  if (OneOf(p2, {u"&F", u"%F", u"$F"})) {
    if (r2.empty()) return e.filename;
    const int32_t n = StrToIntZ(r2);
    return n >= 1 ? FolderByDepth(e.filename, n) : UString(s);
  }
  if (p2 == u"&f") {
    if (r2.empty()) return NameWithoutExt(e.filename);
    if (r2.size() == 2 && r2[0] == u's' && IsDigit1to9(r2[1]))
      return GetStrNSpace(NameWithoutExt(e.filename), r2[1] - u'0');
    return UString(s);
  }
  if (p2 == u"%f") {
    if (r2.empty()) return FileNameOf(e.filename);
    if (r2.size() == 1 && (IsDigit1to9(r2[0]) || (r2[0] >= u'a' && r2[0] <= u'f'))) {
      const int32_t columns = IsDigit1to9(r2[0]) ? r2[0] - u'0' : r2[0] - u'a' + 10;
      return StrColumns(FileNameOf(e.filename), 1, columns);
    }
    return UString(s);
  }
  if (s == u"%mm") {
    if (e.memo1.empty() && e.memo2.empty()) return UString(s);
    if (e.memo1.empty()) return e.memo2;
    if (e.memo2.empty()) return e.memo1;
    return e.memo1 + u"\u3000" + e.memo2;
  }
  if (s == u"%m1") return e.memo1.empty() ? UString(s) : e.memo1;
  if (s == u"%m2") return e.memo2.empty() ? UString(s) : e.memo2;
  if (OneOf(s, {u"%SS", u"%ss", u"%SP", u"%sp"})) return ScaleText(e, ly, s);
  if (r1 == u"T" && OneOf(p2, {u"&T", u"%T", u"=T", u"_T", u"$T"}))
    return DrawTimeText(e.drawtime, PadOf(c0));
  const bool file_date = c0 == u'=' || c0 == u'_';
  if (file_date && (r1 == u"F" || r1 == u"f" || IsDateField(r1)))
    return DateField(e.filedate, r1, PadOf(c0));
  if (c0 == u'&' || c0 == u'%' || c0 == u'$') {
    const bool era_parts = (s[1] == u'j' || s[1] == u'J') && r2.size() == 1 && IsDigit1to9(r2[0]);
    if (IsDateField(r1) || era_parts) return DateField(e.nowdate, r1, PadOf(c0));
  }
  return UString(s);
}

UString GetStrNSpace(UStringView f, int32_t n) {
  int32_t count = 0;
  for (size_t i = 0; i < f.size(); ++i) {
    if (f[i] == u' ' || ++count != n) continue;
    size_t j = i;
    while (j > 0 && f[j - 1] == u' ')
      --j;
    return UString(j < i ? f.substr(j, i - j) : f.substr(i));
  }
  size_t j = f.size();
  while (j > 0 && f[j - 1] == u' ')
    --j;
  return UString(f.substr(j));
}

// ---- Caret codes ---------------------------------------------------------------
//
// A formatted text is plain characters with caret codes between them. Lengths
// are in units of a base-line character's advance a (the pw of GetMojiExp2exp)
// and of the text height h; u runs along the text direction, v to its left
// (upwards for horizontal text).
//
//   ^u X, ^d X   X as superscript / subscript: half size, baseline at v = h/2
//                / v = -h/5, advancing a/2
//   ^c X         colour of pen X (1..9) for what follows; any other X: back to
//                the text's own colour
//   ^$ X         a gap of X (1..9) quarter advances
//   ^_ ^- ^#     underline (v = -h/10) / overline (v = 11h/10) / frame (four
//                lines between the two) from here to the next same code or the
//                end of the text
//   ^/           slanted on/off
//   ^! ^\ ^& ^%  no drawing; removed
//   ^* ... ^^    raw: the codes above from ^$ to here are taken as they stand
//   ^o ^n ^b     overline / underline / frame of the character before
//   ^B           frame around everything before
//   ^w X[Y]      X (and Y) at half size centred above the character before
//
// ^o ^n ^b ^B ^w before the first base-line character are plain characters. A
// final "^1".."^9" and final middle dots are not drawn. Only the characters that
// stay on the base line at full size count for GetMojiExp2Str.

namespace {

enum class Exp2Kind { kChar, kSuper, kSub, kColour, kGap, kToggle, kMark, kRuby };

struct Exp2Token {
  Exp2Kind kind;
  char16_t c = 0;  // the character, the code letter, or the code's argument (0: none)
  UString ruby;
};

// Final middle dots and a final "^1".."^9" carry no drawing.
UStringView TrimExp2(UStringView t) {
  if (!t.empty() && t.back() == u'\uFF65') t.remove_suffix(1);
  while (t.size() > 1 && t.back() == u'\u30FB')
    t.remove_suffix(1);
  if (t.size() > 2 && t[t.size() - 2] == u'^' && IsDigit1to9(t.back())) t.remove_suffix(2);
  return t;
}

// Splits a formatted text into characters and codes. Every step consumes at
// least one character and never looks past the end: a code at the very end
// loses only what is missing.
std::vector<Exp2Token> ScanExp2(UStringView s) {
  const UStringView t = TrimExp2(s);
  const size_t n = t.size();
  std::vector<Exp2Token> out;
  bool raw = false;
  size_t kept = 0;
  size_t i = 0;
  auto arg = [&](size_t k) -> char16_t { return k < n ? t[k] : 0; };
  while (i < n) {
    const char16_t c = t[i];
    const char16_t d = arg(i + 1);
    if (c == u'^' && d != 0) {
      if (!raw && std::u16string_view(u"!/_-#\\&%").find(d) != UStringView::npos) {
        out.push_back({Exp2Kind::kToggle, d, {}});
        i += 2;
        continue;
      }
      if (!raw && d == u'$') {
        out.push_back({Exp2Kind::kGap, arg(i + 2), {}});
        i = std::min(i + 3, n);
        continue;
      }
      if (!raw && d == u'*') {
        raw = true;
        i += 2;
        continue;
      }
      if (raw && d == u'^') {
        raw = false;
        i += 2;
        continue;
      }
      if (d == u'u' || d == u'd' || d == u'c') {
        const Exp2Kind kind =
            d == u'u' ? Exp2Kind::kSuper : (d == u'd' ? Exp2Kind::kSub : Exp2Kind::kColour);
        if (kind == Exp2Kind::kColour || i + 2 < n) out.push_back({kind, arg(i + 2), {}});
        i = std::min(i + 3, n);
        continue;
      }
      if (kept > 0 && (d == u'o' || d == u'b' || d == u'B' || d == u'n')) {
        out.push_back({Exp2Kind::kMark, d, {}});
        i += 2;
        continue;
      }
      if (kept > 0 && d == u'w') {
        size_t take = i + 2 < n ? 1 : 0;
        if (i + 3 < n && IsHalfWidth(t[i + 2]) && !IsHalfWidth(t[i + 3])) take = 2;
        out.push_back({Exp2Kind::kRuby, 0, UString(t.substr(i + 2, take))});
        i += 2 + take;
        continue;
      }
    }
    out.push_back({Exp2Kind::kChar, c, {}});
    ++kept;
    ++i;
  }
  return out;
}

double ClampSize(double v) {
  v = std::fabs(v);
  if (!(v >= 1.0e-10)) return 1.0e-10;  // NaN too
  return std::min(v, 1.0e10);
}

// Lays the tokens out and turns them into pieces in final coordinates.
class Exp2Layout {
 public:
  Exp2Layout(TDXF_Moji_Exp_Info& e, int32_t co, int32_t fl, double px, double py, double pw,
             double ph, double pa)
      : e_(e),
        co_(co),
        colour_(co),
        vertical_((fl & 1) != 0),
        slant_((fl & 2) != 0),
        px_(px),
        py_(py),
        adv_(ClampSize(pw)),
        h_(ClampSize(ph)),
        deg_(std::isfinite(pa) ? pa : 0.0),
        cos_(std::cos(deg_ * std::numbers::pi / 180.0)),
        sin_(std::sin(deg_ * std::numbers::pi / 180.0)) {}

  void Add(const Exp2Token& tk) {
    switch (tk.kind) {
      case Exp2Kind::kChar:
        Put(tk.c, 1.0, 0.0);
        break;
      case Exp2Kind::kSuper:
        Put(tk.c, 0.5, h_ * 0.5);
        break;
      case Exp2Kind::kSub:
        Put(tk.c, 0.5, -h_ * 0.2);
        break;
      case Exp2Kind::kColour:
        Flush();
        colour_ = IsDigit1to9(tk.c) ? e_.col[static_cast<size_t>(tk.c - u'1')] : co_;
        break;
      case Exp2Kind::kGap:
        if (IsDigit1to9(tk.c)) {
          Flush();
          u_ += adv_ * (tk.c - u'0') / 4.0;
        }
        break;
      case Exp2Kind::kToggle:
        Toggle(tk.c);
        break;
      case Exp2Kind::kMark:
        Mark(tk.c);
        break;
      case Exp2Kind::kRuby:
        Ruby(tk.ruby);
        break;
    }
  }

  void Finish() {
    Flush();
    for (char16_t code : {u'_', u'-', u'#'})
      if (Open(code) >= 0) Toggle(code);
  }

 private:
  static constexpr double kUnder = -0.1;  // times the height
  static constexpr double kOver = 1.1;

  double& Open(char16_t code) { return code == u'_' ? under_ : (code == u'-' ? over_ : frame_); }

  void Put(char16_t c, double size, double v) {
    if (c == 0) return;
    if (!piece_.empty() && (size != size_ || v != v_)) Flush();
    if (piece_.empty()) {
      start_ = u_;
      size_ = size;
      v_ = v;
    }
    piece_.push_back(c);
    last_from_ = u_;
    u_ += adv_ * size;
    last_to_ = u_;
  }

  void Flush() {
    if (piece_.empty()) return;
    Text(start_, v_, size_, piece_);
    piece_.clear();
  }

  void Text(double u, double v, double size, const UString& st) {
    TDXF_ExpMoji m;
    Point(u, v, m.x1, m.y1);
    Point(u + adv_ * size * static_cast<double>(st.size()), v, m.x2, m.y2);
    m.w = adv_ * size;
    m.h = h_ * size;
    m.a = deg_;
    m.col = colour_;
    m.tate = vertical_;
    m.syat = slant_;
    m.st = st;
    e_.eMoji.push_back(std::move(m));
  }

  void Line(double u1, double v1, double u2, double v2) {
    TDXF_ExpLine l;
    Point(u1, v1, l.x1, l.y1);
    Point(u2, v2, l.x2, l.y2);
    l.col = colour_;
    e_.eLine.push_back(l);
  }

  void Frame(double u1, double u2) {
    const double lo = h_ * kUnder, hi = h_ * kOver;
    Line(u1, lo, u2, lo);
    Line(u2, lo, u2, hi);
    Line(u2, hi, u1, hi);
    Line(u1, hi, u1, lo);
  }

  void Toggle(char16_t code) {
    if (code == u'/') {
      Flush();
      slant_ = !slant_;
      return;
    }
    if (code != u'_' && code != u'-' && code != u'#') return;  // no drawing
    double& from = Open(code);
    if (from < 0) {
      from = u_;
      return;
    }
    if (u_ > from) {
      if (code == u'#')
        Frame(from, u_);
      else
        Line(from, h_ * (code == u'_' ? kUnder : kOver), u_, h_ * (code == u'_' ? kUnder : kOver));
    }
    from = -1;
  }

  void Mark(char16_t code) {
    switch (code) {
      case u'o':
        Line(last_from_, h_ * kOver, last_to_, h_ * kOver);
        break;
      case u'n':
        Line(last_from_, h_ * kUnder, last_to_, h_ * kUnder);
        break;
      case u'b':
        Frame(last_from_, last_to_);
        break;
      default:  // 'B'
        Frame(0.0, last_to_);
        break;
    }
  }

  void Ruby(const UString& st) {
    if (st.empty()) return;
    Flush();
    const double width = adv_ * 0.5 * static_cast<double>(st.size());
    Text((last_from_ + last_to_ - width) / 2.0, h_ * 1.05, 0.5, st);
  }

  // Local (u, v) to final coordinates.
  void Point(double u, double v, double& x, double& y) const {
    x = px_ + u * cos_ - v * sin_;
    y = py_ + u * sin_ + v * cos_;
  }

  TDXF_Moji_Exp_Info& e_;
  const int32_t co_;
  int32_t colour_;
  const bool vertical_;
  bool slant_;
  const double px_, py_, adv_, h_, deg_, cos_, sin_;
  double u_ = 0.0;
  UString piece_;
  double start_ = 0.0, size_ = 1.0, v_ = 0.0;
  double last_from_ = 0.0, last_to_ = 0.0;      // the character drawn last
  double under_ = -1, over_ = -1, frame_ = -1;  // where an open line began; -1 closed
};

}  // namespace

bool CheckMojiExp2(UStringView s) {
  if (s.size() < 3) return false;
  if (s.back() == u'\u30FB' || s.back() == u'\uFF65') return true;
  static constexpr UStringView kCodes = u"!/_-#\\&%*^udcowbBn123456789";
  for (size_t i = 0; i + 1 < s.size(); ++i) {
    if (s[i] != u'^') continue;
    const char16_t d = s[i + 1];
    if (kCodes.find(d) != UStringView::npos) return true;
    if (d == u'$' && i + 2 < s.size() && IsDigit1to9(s[i + 2])) return true;
  }
  return false;
}

UString GetMojiExp2Str(int32_t /*fl*/, UStringView s) {
  UString out;
  for (const Exp2Token& tk : ScanExp2(s))
    if (tk.kind == Exp2Kind::kChar) out.push_back(tk.c);
  return out;
}

double GetMojiExp2Len(int32_t fl, double pw, double pd, UStringView s) {
  const UString visible = GetMojiExp2Str(fl, s);
  if (visible.empty()) return 0.0;
  const double w = ClampSize(pw);
  const double spacing = std::isfinite(pd) ? pd : 0.0;
  const double len =
      (fl & 1) ? TextWidthFixed(visible, spacing, w) : TextWidth(visible, spacing, w);
  // Negative spacing or control characters must not make the text vanish.
  return len > 0 ? len : w * static_cast<double>(visible.size());
}

void GetMojiExp2exp(TDXF_Moji_Exp_Info& e, int32_t co, int32_t fl, double px1, double py1,
                    double pw, double ph, double pa, UStringView s) {
  Exp2Layout layout(e, co, fl, px1, py1, pw, ph, pa);
  for (const Exp2Token& tk : ScanExp2(s))
    layout.Add(tk);
  layout.Finish();
}

}  // namespace jwwkit
