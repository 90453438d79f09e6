// Feeding a driver line by line: a script (stops at the first refused command) or an
// interactive session (goes on after errors). Each answer goes to the sink as one line.
#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>

namespace glimmora {

class Driver;

// A longer command line is answered with a refusal and not run (its bytes are not kept).
inline constexpr size_t kMaxLineBytes = 65536;

// Receives one answer line (without the newline); the program writes and flushes it.
using AnswerSink = std::function<void(const std::string& line)>;

// Runs the lines until the end, `quit` or the first failed command. 0 when every command
// succeeded, 1 otherwise.
int runScript(Driver& driver, std::istream& in, const AnswerSink& out);
// Runs the lines until the end or `quit`; failures are answered and the session goes on.
// Always 0.
int runRepl(Driver& driver, std::istream& in, const AnswerSink& out);

}  // namespace glimmora
