#pragma once
// Filling a text of the tables with what it speaks of: "%d" a number, "%s" a name, and
// so on. Each language's text puts its placeholders where its grammar wants them.

#include <initializer_list>
#include <string>
#include <string_view>

namespace kb::texts {

struct Placeholder {
  char letter;             // "%d" is 'd'
  std::string_view value;  // what stands in its place
};

// `pattern` with every "%x" replaced by the value given for x. A "%" followed by any
// other character, or at the end, stays as it is.
[[nodiscard]] std::string FillPlaceholders(std::string_view pattern,
                                           std::initializer_list<Placeholder> values);

}  // namespace kb::texts
