#include "labels/textgrid_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "text/ipa_codes.h"
#include "text/praat_number.h"

namespace voxtrel::labels {
namespace {

constexpr char kTextFileType[] = "ooTextFile";
constexpr char kTextGridClass[] = "TextGrid";
constexpr char kBinaryFileTag[] = "ooBinaryFile";
constexpr char kChronologicalTag[] = "Praat chronological TextGrid text file";
constexpr char kIntervalTierClass[] = "IntervalTier";
constexpr char kPointTierClass[] = "TextTier";
constexpr char kExistsFlag[] = "<exists>";
constexpr char kAbsentFlag[] = "<absent>";
constexpr char kJoinSeparator[] = " ";
constexpr uint32_t kReplacementCharacter = 0xFFFD;
// Tokens of one item: class, name, xmin, xmax and count of a tier; xmin, xmax and text of an interval;
// time and mark of a point.
constexpr size_t kTokensPerEmptyTier = 5;
constexpr size_t kTokensPerInterval = 3;
constexpr size_t kTokensPerPoint = 2;

// ---- Writing ------------------------------------------------------------------------------------------

std::string Seconds(int32_t sample, int32_t rate) { return PraatNumber(static_cast<double>(sample) / rate); }

// A text between Praat's quotes: a quote inside is doubled.
std::string Quoted(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

std::string TierName(int tier) { return kTextGridTierName + std::to_string(tier + 1); }

std::string SpanText(int32_t start, int32_t end, int32_t rate) {
  return Seconds(start, rate) + "–" + Seconds(end, rate) + " s";
}

struct PraatInterval {
  int32_t start = 0, end = 0;
  std::string text;  // UTF-8
};
struct PraatPoint {
  int32_t at = 0;
  std::string text;
};

// The labels of one span joined in the order they were added, as UTF-8.
struct Joined {
  std::vector<std::string> texts;
};

class Writer {
 public:
  Writer(int32_t sample_count, int32_t rate, TextGridWrite& result)
      : n_(sample_count), rate_(rate), result_(result) {}

  std::string Utf8(const std::string& bytes) {
    int replaced = 0;
    std::string u = IpaTextToUtf8(bytes, &replaced);
    result_.replaced += replaced;
    return u;
  }

  // kind: "interval" or "point", for the note.
  std::string JoinedText(const Joined& j, int tier, const std::string& where, const char* kind) {
    std::string text;
    for (size_t i = 0; i < j.texts.size(); ++i) text += (i ? kJoinSeparator : "") + Utf8(j.texts[i]);
    if (j.texts.size() > 1) {
      result_.notes.push_back("tier " + std::to_string(tier + 1) + ": " + std::to_string(j.texts.size()) +
                              " labels of " + where + " share one " + kind + ": " + Quoted(text));
    }
    return text;
  }

  // False (and the refusal in result_) when the tier cannot be written.
  bool Layout(const Tier& tier, int t, std::vector<PraatInterval>& intervals, std::vector<PraatPoint>& points) {
    for (int32_t m : tier.markers) {
      if (m < 0 || m > n_) {
        return Refuse(kTextGridLabelOutside, "tier " + std::to_string(t + 1) + ": a marker at sample " +
                                                 std::to_string(m) + " lies outside the sound (0–" +
                                                 std::to_string(n_) + ")");
      }
    }
    std::map<std::pair<int32_t, int32_t>, Joined> segments;
    std::map<int32_t, Joined> point_labels;
    for (const LabelRecord& l : tier.labels) {
      if (l.start < 0 || l.end > n_ || l.start > l.end) {
        return Refuse(kTextGridLabelOutside, "tier " + std::to_string(t + 1) + ": a label over samples " +
                                                 std::to_string(l.start) + "–" + std::to_string(l.end) +
                                                 " lies outside the sound (0–" + std::to_string(n_) + ")");
      }
      (l.IsPoint() ? point_labels[l.start] : segments[{l.start, l.end}]).texts.push_back(l.text);
    }
    // Segments in start order; the next must begin where the last one ended or later.
    const std::pair<int32_t, int32_t>* last = nullptr;
    for (const auto& [span, joined] : segments) {
      if (last && span.first < last->second) {
        return Refuse(kTextGridLabelsOverlap, "tier " + std::to_string(t + 1) + ": the labels of " +
                                                  SpanText(last->first, last->second, rate_) + " and " +
                                                  SpanText(span.first, span.second, rate_) + " overlap");
      }
      last = &span;
    }
    std::set<int32_t> edges = {0, n_};
    for (const auto& [span, joined] : segments) edges.insert({span.first, span.second});
    for (int32_t m : tier.markers) {
      const bool inside = std::any_of(segments.begin(), segments.end(),
                                      [&](const auto& s) { return s.first.first < m && m < s.first.second; });
      if (inside) {
        result_.notes.push_back("tier " + std::to_string(t + 1) + ": the marker at " + Seconds(m, rate_) +
                                " s lies inside a segment label and bounds no interval");
      } else if ((m == 0 || m == n_) && !point_labels.contains(m)) {
        result_.notes.push_back("tier " + std::to_string(t + 1) + ": the marker at " + Seconds(m, rate_) +
                                " s, at an end of the sound, bounds no interval");
      } else {
        edges.insert(m);
      }
    }
    for (auto it = edges.begin(); std::next(it) != edges.end(); ++it) {
      const int32_t a = *it, b = *std::next(it);
      const auto s = segments.find({a, b});
      const std::string text = s == segments.end() ? "" : JoinedText(s->second, t, SpanText(a, b, rate_), "interval");
      intervals.push_back({a, b, text});
    }
    for (const auto& [at, joined] : point_labels) {
      points.push_back({at, JoinedText(joined, t, Seconds(at, rate_) + " s", "point")});
    }
    return true;
  }

  bool Refuse(const char* message, std::string detail) {
    result_.message = message;
    result_.detail = std::move(detail);
    return false;
  }

 private:
  int32_t n_, rate_;
  TextGridWrite& result_;
};

void AppendTierHead(std::string& out, int item, const char* cls, const std::string& name, const std::string& xmax) {
  out += "    item [" + std::to_string(item) + "]:\n";
  out += std::string("        class = ") + Quoted(cls) + " \n";
  out += "        name = " + Quoted(name) + " \n";
  out += "        xmin = 0 \n        xmax = " + xmax + " \n";
}

// ---- Reading ------------------------------------------------------------------------------------------

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string FromUtf16(std::string_view bytes, bool little_endian) {
  std::string out;
  auto unit = [&](size_t i) {
    const auto b0 = static_cast<uint8_t>(bytes[i]), b1 = static_cast<uint8_t>(bytes[i + 1]);
    return static_cast<uint32_t>(little_endian ? (b1 << 8 | b0) : (b0 << 8 | b1));
  };
  for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacementCharacter : u);
  }
  return out;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<uint8_t>(s[i]);
    size_t n = 0;
    if (c < 0x80) n = 1;
    else if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) n = 3;
    else if (c >= 0xF0 && c <= 0xF4) n = 4;
    else return false;
    if (i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k) {
      if ((static_cast<uint8_t>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// The file as UTF-8, in whichever of Praat's encodings it came.
std::string DecodeText(std::string_view bytes) {
  if (bytes.size() >= 2) {
    const auto b0 = static_cast<uint8_t>(bytes[0]), b1 = static_cast<uint8_t>(bytes[1]);
    if (b0 == 0xFF && b1 == 0xFE) return FromUtf16(bytes, true);
    if (b0 == 0xFE && b1 == 0xFF) return FromUtf16(bytes, false);
  }
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  for (char c : bytes) AppendUtf8(out, static_cast<uint8_t>(c));
  return out;
}

struct Token {
  enum Kind { kNumber, kString, kFlag } kind = kNumber;
  double number = 0.0;
  std::string text;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Praat's text form: numbers, quoted texts and <flags> in order, among labels ("xmin =", "item [1]:")
// that a reader passes over; "!" starts a comment to the end of the line.
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (IsSpace(c)) {
      ++i;
    } else if (c == '!') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (c == '"') {
      Token t{Token::kString, 0.0, {}};
      for (++i; i < text.size(); ++i) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            t.text += '"';
            ++i;
          } else {
            ++i;
            break;
          }
        } else {
          t.text += text[i];
        }
      }
      tokens.push_back(std::move(t));
    } else if (c == '[') {
      while (i < text.size() && text[i] != ']') ++i;
      ++i;
    } else {
      size_t end = i;
      while (end < text.size() && !IsSpace(text[end]) && text[end] != '"' && text[end] != '!') ++end;
      const std::string word = text.substr(i, end - i);
      i = end;
      if (word[0] == '<') {
        tokens.push_back({Token::kFlag, 0.0, word});
      } else if (word == "--undefined--") {
        tokens.push_back({Token::kNumber, NAN, {}});
      } else if (std::isdigit(static_cast<unsigned char>(word[0])) || word[0] == '-' || word[0] == '+' ||
                 word[0] == '.') {
        char* stop = nullptr;
        const double v = std::strtod(word.c_str(), &stop);
        if (stop == word.c_str() + word.size()) tokens.push_back({Token::kNumber, v, {}});
      }
    }
  }
  return tokens;
}

class Reader {
 public:
  Reader(const std::vector<Token>& tokens, int32_t sample_count, int32_t rate)
      : t_(tokens), n_(sample_count), rate_(rate) {}

  TextGridRead Read();

 private:
  // What a Praat tier gives to one of our tiers.
  struct Taken {
    std::vector<int32_t> markers;
    std::vector<LabelRecord> labels;
  };

  size_t Left() const { return t_.size() - at_; }
  bool NextIs(Token::Kind k) const { return at_ < t_.size() && t_[at_].kind == k; }
  bool Number(double* v) {
    if (!NextIs(Token::kNumber)) return false;
    *v = t_[at_++].number;
    return true;
  }
  bool String(std::string* s) {
    if (!NextIs(Token::kString)) return false;
    *s = t_[at_++].text;
    return true;
  }
  // A count of items of `tokens_each` tokens that the rest of the file can hold.
  bool Count(size_t tokens_each, size_t* count) {
    double v = 0;
    if (!Number(&v) || !(v >= 0) || v != std::floor(v) || v > static_cast<double>(Left() / tokens_each))
      return false;
    *count = static_cast<size_t>(v);
    return true;
  }

  TextGridRead Refuse(const char* message, std::string detail) {
    TextGridRead r;
    r.message = message;
    r.detail = std::move(detail);
    return r;
  }
  std::string Where() const {
    return "Praat tier " + std::to_string(tier_ + 1) + " (" + Quoted(name_) + ")";
  }

  // The sample of a time; a refusal when it is not a number or lies outside the sound.
  std::optional<TextGridRead> Sample(double time_s, int32_t* sample) {
    if (!std::isfinite(time_s)) return Refuse(kTextGridBroken, Where() + ": a time that is not a number");
    const double s = std::round(time_s * rate_);
    if (!(s >= 0 && s <= n_)) {
      return Refuse(kTextGridOutsideSound, Where() + ": the time " + PraatNumber(time_s) +
                                               " s lies outside the sound (0–" + Seconds(n_, rate_) + " s)");
    }
    *sample = static_cast<int32_t>(s);
    return std::nullopt;
  }

  // The label bytes of a text; a refusal when it does not fit.
  std::optional<TextGridRead> LabelText(const std::string& utf8, const std::string& item, std::string* bytes) {
    const bool control = std::any_of(utf8.begin(), utf8.end(), [](char c) {
      return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
    int replaced = 0;
    *bytes = Utf8ToIpaText(utf8, &replaced);
    if (control || replaced > 0 || utf8.find("\xEF\xBF\xBD") != std::string::npos) {
      return Refuse(kTextGridBadCharacter, Where() + ", " + item + ": the text " + Quoted(utf8) +
                                               " has a character that is neither GBK nor IPA (or a control character)");
    }
    if (bytes->size() > kLabelTextBytes) {
      return Refuse(kTextGridTextTooLong, Where() + ", " + item + ": the text " + Quoted(utf8) + " takes " +
                                              std::to_string(bytes->size()) + " bytes in GBK; a label holds " +
                                              std::to_string(kLabelTextBytes));
    }
    return std::nullopt;
  }

  std::optional<TextGridRead> ReadIntervals(size_t count, Taken& taken);
  std::optional<TextGridRead> ReadPoints(size_t count, Taken& taken);

  const std::vector<Token>& t_;
  size_t at_ = 0;
  int32_t n_, rate_;
  int tier_ = 0;        // the Praat tier being read
  std::string name_;    // its name
};

std::optional<TextGridRead> Reader::ReadIntervals(size_t count, Taken& taken) {
  double last_end = -INFINITY;
  for (size_t i = 0; i < count; ++i) {
    double xmin = 0, xmax = 0;
    std::string text;
    if (!Number(&xmin) || !Number(&xmax) || !String(&text)) {
      return Refuse(kTextGridBroken, Where() + ": interval " + std::to_string(i + 1) + " is not two times and a text");
    }
    if (!(xmin <= xmax) || !(xmin >= last_end)) {
      return Refuse(kTextGridBroken, Where() + ": interval " + std::to_string(i + 1) +
                                         " ends before it starts or before the interval ahead of it ends");
    }
    last_end = xmax;
    int32_t a = 0, b = 0;
    if (auto refused = Sample(xmin, &a)) return refused;
    if (auto refused = Sample(xmax, &b)) return refused;
    for (int32_t edge : {a, b}) {
      if (edge != 0 && edge != n_) taken.markers.push_back(edge);
    }
    if (text.empty()) continue;
    const std::string item = "interval " + std::to_string(i + 1);
    if (a == b) {
      return Refuse(kTextGridIntervalTooShort,
                    Where() + ", " + item + ": " + Quoted(text) + " covers less than one sample");
    }
    std::string bytes;
    if (auto refused = LabelText(text, item, &bytes)) return refused;
    taken.labels.push_back({a, b, bytes});
  }
  return std::nullopt;
}

std::optional<TextGridRead> Reader::ReadPoints(size_t count, Taken& taken) {
  for (size_t i = 0; i < count; ++i) {
    double time = 0;
    std::string text;
    if (!Number(&time) || !String(&text)) {
      return Refuse(kTextGridBroken, Where() + ": point " + std::to_string(i + 1) + " is not a time and a text");
    }
    int32_t s = 0;
    if (auto refused = Sample(time, &s)) return refused;
    std::string bytes;
    if (auto refused = LabelText(text, "point " + std::to_string(i + 1), &bytes)) return refused;
    taken.markers.push_back(s);
    taken.labels.push_back({s, s, bytes});
  }
  return std::nullopt;
}

TextGridRead Reader::Read() {
  std::string file_type, object_class;
  if (!String(&file_type) || file_type != kTextFileType) {
    if (file_type == kChronologicalTag) {
      return Refuse(kTextGridNotTextGrid, "a chronological TextGrid; save it from Praat with \"Save as text file\"");
    }
    return Refuse(kTextGridNotTextGrid, "not a Praat text file (no File type = \"ooTextFile\")");
  }
  if (!String(&object_class) || object_class != kTextGridClass) {
    return Refuse(kTextGridNotTextGrid, "a Praat " + (object_class.empty() ? std::string("object") : object_class) +
                                            ", not a TextGrid");
  }
  double xmin = 0, xmax = 0;
  if (!Number(&xmin) || !Number(&xmax)) return Refuse(kTextGridBroken, "the TextGrid ends before its time domain");
  size_t tiers = 0;
  bool absent = false;
  if (NextIs(Token::kFlag)) {
    absent = t_[at_].text == kAbsentFlag;
    if (!absent && t_[at_].text != kExistsFlag) {
      return Refuse(kTextGridBroken, "the TextGrid says " + t_[at_].text + " where <exists> belongs");
    }
    ++at_;
  }
  if (!absent && !Count(kTokensPerEmptyTier, &tiers)) {
    return Refuse(kTextGridBroken, "the TextGrid's tier count does not fit the file");
  }

  LabelSet set;
  int used = 0;                // our tiers filled so far
  std::string last_interval;   // name of the Praat tier before, when it was an interval tier
  for (size_t p = 0; p < tiers; ++p) {
    tier_ = static_cast<int>(p);
    name_.clear();
    std::string cls;
    double tier_min = 0, tier_max = 0;
    if (!String(&cls) || !String(&name_) || !Number(&tier_min) || !Number(&tier_max)) {
      return Refuse(kTextGridBroken, "Praat tier " + std::to_string(p + 1) + " ends before its items");
    }
    const bool interval = cls == kIntervalTierClass;
    if (!interval && cls != kPointTierClass) {
      return Refuse(kTextGridBroken, Where() + " is a " + cls + ", neither an IntervalTier nor a TextTier");
    }
    size_t count = 0;
    if (!Count(interval ? kTokensPerInterval : kTokensPerPoint, &count)) {
      return Refuse(kTextGridBroken, Where() + ": its item count does not fit the file");
    }
    const bool joins = !interval && used > 0 && !last_interval.empty() && name_ == last_interval + kTextGridPointSuffix;
    if (!joins && used == kTierCount) {
      return Refuse(kTextGridTooManyTiers, Where() + " would be a fifth tier; the label editor has " +
                                               std::to_string(kTierCount));
    }
    const int ours = joins ? used - 1 : used++;
    last_interval = interval ? name_ : "";
    Taken taken;
    if (auto refused = interval ? ReadIntervals(count, taken) : ReadPoints(count, taken)) return *refused;

    Tier& tier = set.tiers[static_cast<size_t>(ours)];
    tier.markers.insert(tier.markers.end(), taken.markers.begin(), taken.markers.end());
    std::sort(tier.markers.begin(), tier.markers.end());
    tier.markers.erase(std::unique(tier.markers.begin(), tier.markers.end()), tier.markers.end());
    tier.labels.insert(tier.labels.end(), taken.labels.begin(), taken.labels.end());
    std::stable_sort(tier.labels.begin(), tier.labels.end(), [](const LabelRecord& a, const LabelRecord& b) {
      return a.start != b.start ? a.start < b.start : a.end < b.end;
    });
    const std::string to = " gives tier " + std::to_string(ours + 1) + " ";
    if (tier.markers.size() > kTierSlots) {
      return Refuse(kTextGridTooManyMarkers, Where() + to + std::to_string(tier.markers.size()) +
                                                 " markers; a tier holds " + std::to_string(kTierSlots));
    }
    if (tier.labels.size() > kTierSlots) {
      return Refuse(kTextGridTooManyLabels, Where() + to + std::to_string(tier.labels.size()) +
                                                " labels; a tier holds " + std::to_string(kTierSlots));
    }
  }
  TextGridRead r;
  r.labels = std::move(set);
  r.praat_tiers = static_cast<int>(tiers);
  return r;
}

}  // namespace

TextGridWrite TextGridFromLabels(const LabelSet& set, int32_t sample_count, int32_t sample_rate) {
  TextGridWrite result;
  if (sample_count <= 0 || sample_rate <= 0) {
    result.message = kTextGridNoSound;
    result.detail = "the recording has no samples";
    return result;
  }
  Writer writer(sample_count, sample_rate, result);
  struct PraatTiers {
    std::vector<PraatInterval> intervals;
    std::vector<PraatPoint> points;
  };
  std::vector<PraatTiers> tiers(kTierCount);
  for (int t = 0; t < kTierCount; ++t) {
    if (!writer.Layout(set.tiers[static_cast<size_t>(t)], t, tiers[static_cast<size_t>(t)].intervals,
                       tiers[static_cast<size_t>(t)].points)) {
      result.notes.clear();
      return result;
    }
  }
  size_t praat_tiers = 0;
  for (const PraatTiers& p : tiers) praat_tiers += p.points.empty() ? 1 : 2;
  const std::string xmax = Seconds(sample_count, sample_rate);
  std::string out = "File type = \"ooTextFile\"\nObject class = \"TextGrid\"\n\n";
  out += "xmin = 0 \nxmax = " + xmax + " \ntiers? <exists> \nsize = " + std::to_string(praat_tiers) + " \n";
  out += "item []: \n";
  int item = 0;
  for (int t = 0; t < kTierCount; ++t) {
    const PraatTiers& p = tiers[static_cast<size_t>(t)];
    AppendTierHead(out, ++item, kIntervalTierClass, TierName(t), xmax);
    out += "        intervals: size = " + std::to_string(p.intervals.size()) + " \n";
    for (size_t i = 0; i < p.intervals.size(); ++i) {
      out += "        intervals [" + std::to_string(i + 1) + "]:\n";
      out += "            xmin = " + Seconds(p.intervals[i].start, sample_rate) + " \n";
      out += "            xmax = " + Seconds(p.intervals[i].end, sample_rate) + " \n";
      out += "            text = " + Quoted(p.intervals[i].text) + " \n";
    }
    if (p.points.empty()) continue;
    AppendTierHead(out, ++item, kPointTierClass, TierName(t) + kTextGridPointSuffix, xmax);
    out += "        points: size = " + std::to_string(p.points.size()) + " \n";
    for (size_t i = 0; i < p.points.size(); ++i) {
      out += "        points [" + std::to_string(i + 1) + "]:\n";
      out += "            number = " + Seconds(p.points[i].at, sample_rate) + " \n";
      out += "            mark = " + Quoted(p.points[i].text) + " \n";
    }
  }
  result.text = std::move(out);
  return result;
}

TextGridRead LabelsFromTextGrid(std::string_view bytes, int32_t sample_count, int32_t sample_rate) {
  if (sample_count <= 0 || sample_rate <= 0) {
    TextGridRead r;
    r.message = kTextGridOutsideSound;
    r.detail = "the recording has no samples";
    return r;
  }
  if (bytes.substr(0, sizeof kBinaryFileTag - 1) == kBinaryFileTag) {
    TextGridRead r;
    r.message = kTextGridNotTextGrid;
    r.detail = "a binary Praat file; save it from Praat with \"Save as text file\"";
    return r;
  }
  const std::vector<Token> tokens = Tokenize(DecodeText(bytes));
  return Reader(tokens, sample_count, sample_rate).Read();
}

}  // namespace voxtrel::labels
