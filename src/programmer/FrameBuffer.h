#pragma once
// The frame buffer: the one 131-byte buffer through which every command letter,
// data frame and reply passes, bytes numbered 1 to 131. A write sends bytes 1..n,
// a read fills bytes 1..n.
//
// Access is bounds-safe: a position outside 1..131 reads as 0 and a write to it is
// ignored; a count outside 0..131 is clamped.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kb::programmer {

class FrameBuffer {
 public:
  static constexpr int kSize = 131;

  // The byte at 1-based position p, or 0 when p lies outside 1..kSize.
  [[nodiscard]] std::uint8_t Byte(int position) const {
    return InRange(position) ? bytes_[Index(position)] : std::uint8_t{0};
  }
  // Sets the byte at 1-based position p; ignored when p lies outside 1..kSize.
  void SetByte(int position, std::uint8_t value) {
    if (InRange(position)) bytes_[Index(position)] = value;
  }

  // Bytes 1..n (n clamped to 0..kSize): what a write sends and a read fills.
  [[nodiscard]] std::span<std::uint8_t> First(int n) {
    return std::span<std::uint8_t>(bytes_).first(static_cast<std::size_t>(Clamp(n)));
  }
  [[nodiscard]] std::span<const std::uint8_t> First(int n) const {
    return std::span<const std::uint8_t>(bytes_).first(static_cast<std::size_t>(Clamp(n)));
  }

  // Bytes from..from+n-1, cut to the buffer: where a read that goes on from byte from
  // puts what it reads.
  [[nodiscard]] std::span<std::uint8_t> From(int from, int n) {
    const int first = std::clamp(from, 1, kSize + 1);
    const int count = std::clamp(n, 0, kSize + 1 - first);
    return std::span<std::uint8_t>(bytes_).subspan(Index(first), static_cast<std::size_t>(count));
  }

  // Copies bytes into positions 1.. (at most kSize of them).
  void Assign(std::span<const std::uint8_t> source) {
    const auto n = std::min(source.size(), bytes_.size());
    std::copy_n(source.begin(), n, bytes_.begin());
  }

  void Clear() { bytes_.fill(0); }

  [[nodiscard]] static constexpr int Clamp(int n) { return std::clamp(n, 0, kSize); }

 private:
  static constexpr bool InRange(int position) { return position >= 1 && position <= kSize; }
  static constexpr std::size_t Index(int position) {
    return static_cast<std::size_t>(position - 1);
  }

  std::array<std::uint8_t, kSize> bytes_{};
};

}  // namespace kb::programmer
