#pragma once
// Tracing the functions of the core that one route runs through (see TraceHook.cpp).

namespace kb::route {

void StartTrace();
// Ends the trace and writes its events to `file`, a line each: '>' or '<' and the
// function's offset in the program in hex. False when the file could not be written or
// the route ran through more events than are kept.
bool StopTrace(const char* file);

}  // namespace kb::route
