#pragma once
// The manufacturer key table: five Key1 sources and five Key2 sources. Each entry
// is a text of 16 characters, four word texts one after the other, least
// significant word first; it is edited word by word from the key fields, so it is
// kept as text (an entry may hold a blank or other non-digit, which reads as 0).

#include <array>
#include <cstdint>
#include <string>

namespace kb::card {

enum class KeyList { Key1 = 0, Key2 = 1 };

struct ManufacturerKeyTable {
  static constexpr int kEntries = 5;
  static constexpr int kWordsPerEntry = 4;

  // Until the table is first filled every entry reads as key 0.
  std::array<std::array<std::string, kEntries>, 2> lists{
      {{"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000"},
       {"0000000000000000", "0000000000000000", "0000000000000000", "0000000000000000",
        "0000000000000000"}}};

  std::string& Entry(KeyList list, int index) {
    return lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)];
  }
  [[nodiscard]] const std::string& Entry(KeyList list, int index) const {
    return lists[static_cast<std::size_t>(list)][static_cast<std::size_t>(index)];
  }
};

}  // namespace kb::card
