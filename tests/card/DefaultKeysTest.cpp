#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "card/DefaultKeys.h"
#include "store/DefaultKeysFile.h"

namespace kb::card {
namespace {

const char* const kKeys[] = {
    "0123456789ABCDEF", "1111111111111111", "2222222222222222", "3333333333333333",
    "4444444444444444", "FEDCBA9876543210", "5555555555555555", "6666666666666666",
    "7777777777777777", "8888888888888888",
};

std::string TenKeys(const std::string& lineEnd = "\n") {
  std::string text;
  for (const char* key : kKeys) text += std::string(key) + lineEnd;
  return text;
}

void ExpectDemoTable(const DefaultKeysResult& result) {
  ASSERT_TRUE(result.table.has_value()) << result.error;
  EXPECT_TRUE(result.error.empty());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(result.table->Entry(KeyList::Key1, i), kKeys[i]) << i;
    EXPECT_EQ(result.table->Entry(KeyList::Key2, i), kKeys[5 + i]) << i;
  }
}

TEST(DefaultKeys, ReadsTenKeysFiveForEachList) { ExpectDemoTable(ParseDefaultKeys(TenKeys())); }

TEST(DefaultKeys, SkipsCommentsAndBlankLinesAndToleratesCrLfAndBlanks) {
  std::string text = "\xEF\xBB\xBF# demonstration keys\r\n\r\n   \r\n";
  for (int i = 0; i < 10; ++i) {
    text += (i % 2 ? "  " : "\t") + std::string(kKeys[i]) + " \r\n";
    if (i == 4) text += "  # Key2 sources\r\n";
  }
  text.pop_back();  // last line without its LF
  ExpectDemoTable(ParseDefaultKeys(text));
}

TEST(DefaultKeys, RejectsBadFilesWithTheFileAndLine) {
  struct Case {
    const char* name;
    std::string content;
    std::string error;
  };
  const std::string expected = "HcsKeys.txt line 3: expected 16 upper-case hexadecimal digits, ";
  const std::string head = "# keys\n" + std::string(kKeys[0]) + "\n";
  const Case cases[] = {
      {"lower case", head + "0123456789abcdef\n", expected + "character 11 is lower-case"},
      {"short", head + "0123456789ABCDE\n", expected + "found 15 characters"},
      {"long", head + "0123456789ABCDEF0\n", expected + "found 17 characters"},
      {"inner blank", head + "01234567 9ABCDEF\n",
       expected + "character 9 is not a hexadecimal digit"},
      {"letter G", head + "G123456789ABCDEF\n",
       expected + "character 1 is not a hexadecimal digit"},
      {"prefix", head + "0x0123456789ABCD\n", expected + "character 2 is not a hexadecimal digit"},
      {"eleven keys", TenKeys() + "\n# more\n9999999999999999\n",
       "HcsKeys.txt line 13: more than ten keys (five for Key1, then five for Key2)"},
      {"nine keys", TenKeys().substr(17),
       "HcsKeys.txt: 9 keys found, ten expected (five for Key1, then five for Key2)"},
      {"empty", "", "HcsKeys.txt: 0 keys found, ten expected (five for Key1, then five for Key2)"},
  };
  for (const auto& c : cases) {
    const DefaultKeysResult result = ParseDefaultKeys(c.content);
    EXPECT_FALSE(result.table.has_value()) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
  }
}

class DefaultKeysFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           (std::string("keyburn-defaultkeys-") + info->name() + "-" +
            std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path Write(const std::string& content) {
    const auto file = dir_ / "HcsKeys.txt";
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }

  std::filesystem::path dir_;
};

TEST_F(DefaultKeysFile, LoadsAGoodFile) {
  ExpectDemoTable(store::LoadDefaultKeys(Write(TenKeys("\r\n"))));
}

TEST_F(DefaultKeysFile, NamesTheFileWithoutItsFolderInErrors) {
  const auto file = Write("0123\n");
  const DefaultKeysResult bad = store::LoadDefaultKeys(file);
  EXPECT_FALSE(bad.table.has_value());
  EXPECT_EQ(bad.error,
            file.filename().string() +
                " line 1: expected 16 upper-case hexadecimal digits, found 4 characters");

  const auto missing = dir_ / "NoSuchKeys.txt";
  const DefaultKeysResult none = store::LoadDefaultKeys(missing);
  EXPECT_FALSE(none.table.has_value());
  EXPECT_EQ(none.error, "NoSuchKeys.txt: file not found");

  const DefaultKeysResult directory = store::LoadDefaultKeys(dir_);
  EXPECT_FALSE(directory.table.has_value());
  EXPECT_EQ(directory.error, dir_.filename().string() + ": not a regular file");
}

TEST_F(DefaultKeysFile, AFileLargerThanAnyKeyFileIsRefusedUnread) {
  // Ten good keys, then comment lines past the limit.
  const auto file = Write(TenKeys("\n") + std::string(kMaxDefaultKeysBytes, '#'));
  const DefaultKeysResult big = store::LoadDefaultKeys(file);
  EXPECT_FALSE(big.table.has_value());
  EXPECT_EQ(big.error, file.filename().string() + ": too large for a key file");
}

TEST(DefaultKeys, ShippedExampleIsAValidKeyFile) {
  const auto example = std::filesystem::path(KEYBURN_SOURCE_DIR) / "config" / "HcsKeys.example.txt";
  const DefaultKeysResult result = store::LoadDefaultKeys(example);
  EXPECT_TRUE(result.table.has_value()) << result.error;
}

}  // namespace
}  // namespace kb::card
