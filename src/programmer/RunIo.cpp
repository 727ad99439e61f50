#include "programmer/RunIo.h"

namespace kb::programmer {

Io WriteFrame(SerialLink& link, const FrameBuffer& frame, int n) {
  const TransferResult result = link.WriteBytes(frame, n);
  if (!result.ok) return Io::LinkFailure;
  return result.count == n ? Io::Complete : Io::Short;
}

ReadOutcome ReadReply(SerialLink& link, FrameBuffer& frame, int n, int from) {
  const TransferResult result = link.ReadBytes(frame, n, from);
  if (!result.ok) return {Io::LinkFailure, 0};
  return {result.count == n ? Io::Complete : Io::Short, result.count};
}

}  // namespace kb::programmer
