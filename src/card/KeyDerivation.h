#pragma once
// Key derivation: the 64-bit manufacturer key of a table entry and the KeeLoq
// learning methods that turn it into a card's Key1 or Key2. Everything here is
// pure and never fails; the window-side GenerateKey1/GenerateKey2 read the
// method, source and serial number from the controls, call DeriveKey1/DeriveKey2
// and write KeyWordTexts of the result into the key fields.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kb::card {

// Methods by item index of the Key1 and Key2 method boxes.
enum class Key1Method {
  Zero = 0,
  Simple = 1,
  Normal = 2,
  SecureXor = 3,
  SecureDecrypted = 4,
  User1 = 5
};
enum class Key2Method { Zero = 0, Simple = 1, Normal = 2, User2 = 3 };

// The key of a table entry: characters 1-4 are word 0 (least significant),
// 5-8 word 1, 9-12 word 2, 13-16 word 3, each read with ParseWordText (so any
// character that is not an upper-case hexadecimal digit reads as 0). A text
// shorter than 16 characters reads its missing characters as 0; characters
// beyond the 16th are ignored.
[[nodiscard]] std::uint64_t KeyFromKeyText(std::string_view entry);

// Replaces word `wordIndex` (0-3) of a table entry with the word's four
// characters, leaving the other words' characters as they are. An entry shorter
// than 16 characters is first padded with '0'. An index outside 0-3 changes
// nothing.
void SetKeyTextWord(std::string& entry, int wordIndex, std::uint16_t word);

// Normal learning: with s = serial AND 0x0FFFFFFF, the low half is
// KeeLoqDecrypt(s | 0x20000000, mk) and the high half KeeLoqDecrypt(s | 0x60000000, mk).
// The serial number's top four bits therefore have no influence.
[[nodiscard]] std::uint64_t NormalKey(std::uint32_t serial, std::uint64_t mk);

// Secure learning, XOR form: mk XOR seed, with the seed's top four bits dropped.
[[nodiscard]] std::uint64_t SecureXorKey(std::uint64_t mk, std::uint64_t seed);

// Secure learning, decrypted form: the low half is KeeLoqDecrypt(seed bits 0-31, mk),
// the high half KeeLoqDecrypt(seed bits 32-63 AND 0x0FFFFFFF, mk).
[[nodiscard]] std::uint64_t SecureDecryptedKey(std::uint64_t mk, std::uint64_t seed);

// Key1 by the method box's item index: 0 gives 0, 1 gives mk, 2 NormalKey(serial,
// mk), 3 SecureXorKey(mk, seed), 4 SecureDecryptedKey(mk, seed). User1 (5) has no
// algorithm of its own and derives as Simple; the notice and the box's fall-back
// to Simple are the window's. No selection (-1) or any other index gives mk.
[[nodiscard]] std::uint64_t DeriveKey1(int methodIndex, std::uint64_t mk, std::uint32_t serial,
                                       std::uint64_t seed);

// Key2 by the method box's item index: 0 gives 0, 1 gives mk, 2 NormalKey(serial,
// mk); User2 (3), no selection and any other index give mk.
[[nodiscard]] std::uint64_t DeriveKey2(int methodIndex, std::uint64_t mk, std::uint32_t serial);

// The four word texts of a key, word 0 (least significant) first: the texts of
// the key fields Ek10..Ek13 or Ek20..Ek23.
[[nodiscard]] std::array<std::string, 4> KeyWordTexts(std::uint64_t key);

}  // namespace kb::card
