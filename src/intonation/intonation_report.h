#pragma once
// The intonation report of the utterances of a data file (the file's name with "txt"), and the average of
// comparable utterances (same segments, syllables and syllables per segment), which the report writes and
// which the range plot can draw as record 6.
//
// Pitch is averaged in semitones, not hertz, as hearing compares it. The averaged contour of a syllable
// keeps the averaged voiceless share: with mean length L and mean voiced length V its first
// a = 13 − ⌊13·V/L + 0.5⌋ points are 0 and points a ... 12 are each record's voiced points (from its first
// voiced one to point 12) stretched over them by linear interpolation.

#include <span>
#include <string>

#include "intonation/intonation_record.h"

namespace voxtrel {

inline constexpr int kAverageSlot = 6;  // the record number that names the average

// More than one record, all with record 1's G, B and syllables per segment.
bool RecordsComparable(std::span<const IntonationRecord> records);
// The average of one or more comparable records.
IntonationRecord AverageRecords(std::span<const IntonationRecord> records);
// The number of voiceless points of an averaged contour (0 ... 13).
int AveragedVoicelessPoints(double mean_length, double mean_voiced_length);

// The report in UTF-8 with "\r\n" line ends: every record, then, when `average` is given, the averages.
std::string IntonationReportText(std::span<const IntonationRecord> records, const IntonationRecord* average);
// The data file's path with its last three characters replaced by "txt".
std::string ReportPathFor(const std::string& data_path);
// Writes the report in GBK (WriteFileAtomically); characters GBK lacks become '?'.
bool WriteReportFile(const std::string& path, const std::string& utf8_text);

// "画段调域图" with several loaded records: 1 ... count, or 6 when the averages were computed.
bool RecordChoiceAcceptable(long entry, int record_count, bool averaged);

}  // namespace voxtrel
