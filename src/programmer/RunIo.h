#pragma once
// One exchange step of the run, reduced to the three outcomes the states act on.

#include "programmer/FrameBuffer.h"
#include "programmer/SerialLink.h"

namespace kb::programmer {

enum class Io {
  Complete,     // every byte asked for was written or read
  Short,        // the call worked but moved fewer bytes (a read: what has arrived)
  LinkFailure,  // the system call failed; the link has shown its message
};

struct ReadOutcome {
  Io io = Io::LinkFailure;
  int count = 0;
};

// Writes bytes 1..n of the frame buffer.
[[nodiscard]] Io WriteFrame(SerialLink& link, const FrameBuffer& frame, int n);
// Reads up to n bytes into the frame buffer, from byte `from` on.
[[nodiscard]] ReadOutcome ReadReply(SerialLink& link, FrameBuffer& frame, int n, int from = 1);

}  // namespace kb::programmer
