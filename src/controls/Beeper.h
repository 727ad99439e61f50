#pragma once
// The system's default alert sound. Failures of the run, notices and refused keys
// in the word fields sound it; the Qt view plays it, tests count it.

namespace kb::controls {

class Beeper {
 public:
  virtual ~Beeper() = default;
  virtual void Beep() = 0;
};

// Makes no sound and remembers how often it was asked to.
class CountingBeeper final : public Beeper {
 public:
  void Beep() override { ++count_; }
  [[nodiscard]] int Count() const { return count_; }

 private:
  int count_ = 0;
};

}  // namespace kb::controls
