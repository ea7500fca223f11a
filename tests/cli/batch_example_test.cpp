// The README's example of measuring a corpus in parallel, run as it stands on a few generated files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../dsp/pitch_signals.h"
#include "../sound/wav_test_files.h"

namespace voxtrel::testing {
namespace {

constexpr int kRate = 11025;

// The shell lines of the README between its batch-example markers, without the code fences.
std::string ReadmeExample() {
  std::ifstream f(std::string(VOXTREL_SOURCE_DIR) + "/README.md");
  std::string script, line;
  bool inside = false;
  while (std::getline(f, line)) {
    if (line == "<!-- batch-example -->") inside = true;
    else if (line == "<!-- end batch-example -->") inside = false;
    else if (inside && line.rfind("```", 0) != 0) script += line + "\n";
  }
  return script;
}

TEST(BatchExample, MeasuresEveryFileOfTheCorpusIntoOneCsv) {
  const std::string example = ReadmeExample();
  ASSERT_NE(example.find("xargs -0 -P"), std::string::npos) << example;
  TempDir dir;
  std::filesystem::create_directories(dir.File("corpus/speaker2"));
  const std::vector<std::pair<std::string, double>> files = {
      {"corpus/a.wav", 120.0}, {"corpus/b.wav", 160.0}, {"corpus/speaker2/c.wav", 210.0}};
  for (const auto& [name, f0] : files) {
    std::vector<int16_t> s = Silence(kRate / 5);
    Append(s, VoicedSignal(kRate, 0.6, f0, f0));
    Append(s, Silence(kRate / 5));
    dir.Write(name, MonoWav(s, kRate));
  }
  dir.Write("corpus/broken.wav", Bytes{'R', 'I', 'F', 'F', 1, 2});
  std::ofstream(dir.File("example.sh")) << example;

  const std::string bin = std::filesystem::path(VOXTREL_CLI_PATH).parent_path().string();
  const std::string command = "cd '" + dir.File("") + "' && PATH='" + bin + "':\"$PATH\" bash example.sh 2>err.txt";
  EXPECT_EQ(std::system(command.c_str()), 0);

  std::ifstream csv(dir.File("pitch.csv"));
  std::vector<std::string> rows;
  for (std::string line; std::getline(csv, line);) rows.push_back(line);
  ASSERT_EQ(rows.size(), 1 + files.size());
  EXPECT_EQ(rows[0], "file,voiced_columns,mean_f0");
  for (size_t i = 0; i < files.size(); ++i) {
    std::istringstream row(rows[1 + i]);
    std::string name, voiced, mean;
    std::getline(row, name, ',');
    std::getline(row, voiced, ',');
    std::getline(row, mean, ',');
    EXPECT_EQ(name, files[i].first);  // sorted by name, one row each
    EXPECT_GT(std::stoi(voiced), 45) << rows[1 + i];  // of the 60 voiced columns
    EXPECT_NEAR(std::stod(mean), files[i].second, 3.0) << rows[1 + i];
  }
  // The broken file has no row, and its message reached the terminal.
  std::ifstream err(dir.File("err.txt"));
  std::stringstream messages;
  messages << err.rdbuf();
  EXPECT_NE(messages.str().find("wav"), std::string::npos) << messages.str();
}

}  // namespace
}  // namespace voxtrel::testing
