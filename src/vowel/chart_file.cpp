/*
 * Converts a vowel chart to file bytes and back, and prints decoded contents as a text report.
 * DecodeChartFile checks the bytes and yields a ChartFileContents, which LoadChartFile puts into a
 * chart or ChartReport formats. EncodeChartFile writes the same field order that DecodeChartFile
 * reads, so the two must change together. PointsLosingF3 is meant to be asked before encoding,
 * since a Bark record has no F3 field.
 */
#include "vowel/chart_file.h"

#include <algorithm>
#include <cstdio>

#include "text/byte_io.h"

namespace voxtrel::vowel {

namespace {
// The point as a file of the given coordinates holds it.
ChartPoint InCoordinates(const ChartPoint& p, Coordinates c, int16_t reference_f0) {
  // A point already in these coordinates keeps its stored position; it is not recomputed from the
  // formants.
  if (p.coordinates == c) return p;
  ChartPoint q = p;
  q.coordinates = c;
  const ChartPosition pos = ChartPositionOf(c, p.f1, p.f2, p.f3, reference_f0);
  q.x = static_cast<int16_t>(pos.x);
  q.y = static_cast<int16_t>(pos.y);
  q.x3 = pos.has_f3_mark ? static_cast<int16_t>(pos.x3) : int16_t{0};
  return q;
}
}  // namespace

std::string EncodeChartFile(const VowelChart& chart, Coordinates c) {
  ByteWriter<std::string> w;
  const bool bark = c == Coordinates::kRelativeBark;
  if (bark) {
    w.I16(kBarkChartMarker);
    w.I16(chart.reference_f0);
  }
  w.I16(static_cast<int16_t>(chart.points.size()));
  for (const ChartPoint& original : chart.points) {
    const ChartPoint p = InCoordinates(original, c, chart.reference_f0);
    w.I16(p.x);
    w.I16(p.y);
    if (!bark) w.I16(p.x3);
    w.F32(p.f1);
    w.F32(p.f2);
    if (!bark) w.F32(p.f3);
  }
  return w.Take();
}

int PointsLosingF3(const VowelChart& chart, Coordinates c) {
  if (c != Coordinates::kRelativeBark) return 0;
  // Counts every F3 above zero, including one not above F2 that has no mark on the chart.
  return static_cast<int>(std::count_if(chart.points.begin(), chart.points.end(),
                                        [](const ChartPoint& p) { return p.f3 > 0; }));
}

std::optional<ChartFileContents> DecodeChartFile(std::string_view bytes) {
  ByteReader r(bytes);
  ChartFileContents file;
  const auto first = r.I16();
  if (!first) return std::nullopt;
  // The first value is taken as a hertz count until it proves to be the Bark marker; then the real
  // count is the third value.
  int16_t count = *first;
  if (*first == kBarkChartMarker) {
    file.coordinates = Coordinates::kRelativeBark;
    const auto f0 = r.I16();
    const auto n = r.I16();
    if (!f0 || !n) return std::nullopt;
    file.reference_f0 = *f0;
    count = *n;
  }
  const bool bark = file.coordinates == Coordinates::kRelativeBark;
  const size_t record = bark ? kBarkPointBytes : kHertzPointBytes;
  // This one check covers all records, which is why the loop dereferences its reads untested. It
  // uses the full count, even if fewer points are kept: 250 hertz points need 4500 bytes. Bytes
  // after the last record are ignored.
  if (count < 0 || !r.Has(static_cast<size_t>(count) * record)) return std::nullopt;
  const int kept = std::min<int>(count, kMaxChartPoints);
  for (int i = 0; i < kept; ++i) {
    ChartPoint p;
    p.coordinates = file.coordinates;
    p.x = *r.I16();
    p.y = *r.I16();
    if (!bark) p.x3 = *r.I16();
    p.f1 = *r.F32();
    p.f2 = *r.F32();
    if (!bark) p.f3 = *r.F32();
    file.points.push_back(p);
  }
  return file;
}

void LoadChartFile(VowelChart& chart, const ChartFileContents& file, bool take_coordinates) {
  // Points keep the coordinates they were decoded with. If the chart keeps different ones, a later
  // EncodeChartFile in the chart's coordinates places those points anew.
  chart.points = file.points;
  // A hertz file holds no reference pitch, so the chart's own value stays.
  if (file.coordinates == Coordinates::kRelativeBark) chart.reference_f0 = file.reference_f0;
  if (take_coordinates) {
    chart.coordinates = file.coordinates;
    chart.coordinates_chosen = true;
  }
}

std::string ChartReport(const ChartFileContents& file) {
  std::string out;
  char line[256];
  int number = 0;
  if (file.coordinates == Coordinates::kRelativeBark) {
    std::snprintf(line, sizeof line,
                  "\r\n 使用 Bark 相对坐标：Bark(f)=7*log((f/650.)+sqrt(f*f/422500.+1))\r\n\t\t  参考音高F0=%d, "
                  "B0=%4.2f\r\n ",
                  file.reference_f0, Bark(file.reference_f0));
    out += line;
    out += "\r\n 点序号      F1(Hz)       B1      F2(Hz)        B2\r\n";
    for (const ChartPoint& p : file.points) {
      // Bark values are computed from the formants, not from the stored pixel positions.
      std::snprintf(line, sizeof line, "%4d       %6.1f     %6.2f     %6.1f     %6.2f\r\n", ++number,
                    static_cast<double>(p.f1), Bark(p.f1), static_cast<double>(p.f2), Bark(p.f2));
      out += line;
    }
    return out;
  }
  out += "\r\n 点序号      F1(Hz)      F2(Hz)      F3(Hz)\r\n";
  for (const ChartPoint& p : file.points) {
    std::snprintf(line, sizeof line, "%4d       %6.1f       %6.1f       %6.1f\r\n", ++number,
                  static_cast<double>(p.f1), static_cast<double>(p.f2), static_cast<double>(p.f3));
    out += line;
  }
  return out;
}

}  // namespace voxtrel::vowel
