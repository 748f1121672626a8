// combcalc-cli: the calculator's blocks from the command line.
//
//   combcalc-cli ROUTINE N_TEXT [K_TEXT]   one result, as the block shows it
//   combcalc-cli --batch                   ROUTINE<TAB>N_TEXT[<TAB>K_TEXT] lines
//   --exact (before either)                 the exact count beside each answer
//
// Exit status: 0 success, 1 calculator error (single mode) or a batch line
// left unanswered for want of memory, 2 usage error, 3 the output could not
// be written.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arithmetic_mode.h"
#include "engine/platform.h"
#include "engine/routine_table.h"
#include "text/block_road.h"
#include "text/click_answer.h"
#include "text/exact_text.h"
#include "text/locale_separator.h"

#if COMBCALC_POSIX
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#endif
#if COMBCALC_WINDOWS
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

using combcalc::CountingRoutine;

constexpr int kExitCalculatorError = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOutputFailed = 3;

// Windows' C library buffers standard error too; flushed at once, each
// message comes before the output lines that follow it, as elsewhere.
void PrintError(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

// The errno of a failed write, read right after it. Windows' C library
// gives EINVAL for a pipe whose reader has gone; its system error tells
// that case, which is EPIPE everywhere else.
int WriteErrno() {
  const int error = errno;
#if COMBCALC_WINDOWS
  const DWORD system = GetLastError();
  if (error == EINVAL && (system == ERROR_NO_DATA || system == ERROR_BROKEN_PIPE ||
                          system == ERROR_PIPE_NOT_CONNECTED)) {
    return EPIPE;
  }
#endif
  return error;
}

std::string RoutineNames() {
  std::string names;
  for (const CountingRoutine& routine : combcalc::AllCountingRoutines()) {
    if (!names.empty()) names += ", ";
    names += routine.name;
  }
  return names;
}

void PrintUsage() {
  PrintError(
      "usage: combcalc-cli [--exact] ROUTINE N_TEXT [K_TEXT] | combcalc-cli --batch "
      "[--exact]\nroutines: " +
      RoutineNames() + "\n");
}

// Standard output through one buffer, every write checked. A closed pipe is
// a failed write like a full disk, not the end of the process.
class Output {
 public:
  Output() {
#if COMBCALC_POSIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
  }

  std::string& text() {
    return text_;
  }

  // Writes the buffer out; false, with the reason on standard error, when
  // the system does not take all of it.
  bool Flush() {
    if (failed_) return false;
    errno = 0;
    const bool written = std::fwrite(text_.data(), 1, text_.size(), stdout) == text_.size() &&
                         std::fflush(stdout) == 0;
    const int error = written ? 0 : WriteErrno();
    text_.clear();
    if (!written) {
      failed_ = true;
      PrintError(std::string("combcalc-cli: cannot write the output: ") +
                 (error != 0 ? std::strerror(error) : "write error") + "\n");
    }
    return written;
  }

 private:
  std::string text_;
  bool failed_ = false;
};

// Whether somebody may be reading the output as it comes (a terminal or a
// pipe), so that each line goes out at once, not with the next 64 KiB.
bool OutputIsWatched() {
#if COMBCALC_POSIX
  struct stat status {};
  return isatty(STDOUT_FILENO) == 1 ||
         (fstat(STDOUT_FILENO, &status) == 0 && S_ISFIFO(status.st_mode));
#else
  return false;
#endif
}

// What is wrong with a routine name and its argument count, or "" when
// nothing is.
std::string UsageProblem(const CountingRoutine* routine, std::string_view name,
                         std::size_t textCount) {
  if (routine == nullptr) return "unknown routine '" + std::string(name) + "'";
  const std::size_t wanted = routine->TakesK() ? 2 : 1;
  if (textCount != wanted) {
    return std::string(routine->name) + " takes " +
           (wanted == 2 ? "N_TEXT and K_TEXT" : "N_TEXT only");
  }
  return "";
}

// The exact field for a click whose texts were converted, "" otherwise.
// Before a count that may take long, onSlow runs.
template <typename OnSlow>
std::string ExactField(const CountingRoutine& routine, const combcalc::ClickAnswer& answer,
                       OnSlow onSlow) {
  if (!answer.arguments) return "";
  const combcalc::ExactCountPlan plan =
      combcalc::ExactCountPlanForClick(routine, *answer.arguments);
  if (plan.kind == combcalc::ExactCountPlan::Kind::kSlow) onSlow();
  return combcalc::CommandLineExactField(combcalc::ExactCountForClick(plan));
}

int RunOne(const std::vector<std::string_view>& texts, bool exact) {
  const std::string_view name = texts[0];
  const CountingRoutine* routine = combcalc::FindCountingRoutine(name);
  if (const std::string problem = UsageProblem(routine, name, texts.size() - 1); !problem.empty()) {
    PrintError("combcalc-cli: " + problem + "\n");
    PrintUsage();
    return kExitUsage;
  }
  const std::string_view kText = routine->TakesK() ? texts[2] : std::string_view();
  const combcalc::ClickAnswer answer = combcalc::AnswerClick(*routine, kText, texts[1]);
  Output output;
  if (answer.ok) {
    output.text().append(answer.text).push_back('\n');
  } else {
    PrintError(answer.text + "\n");
  }
  if (exact && answer.arguments) {
    output.text().append("exact: ").append(ExactField(*routine, answer, [] {})).push_back('\n');
  }
  if (!output.Flush()) return kExitOutputFailed;
  return answer.ok ? 0 : kExitCalculatorError;
}

// Standard input as lines of bytes, with or without a last newline, and
// with one carriage return before the newline dropped (a file saved with
// CRLF line ends). A line too long for the memory there is is skipped up to
// its newline and reported as unheld, so that the lines after it are still
// read.
class LineReader {
 public:
  enum class Read { kLine, kUnheld, kEnd };

  Read Next(std::string& line) {
    line.clear();
    bool unheld = false;
    bool any = false;
    for (;;) {
      if (at_ == end_ && !Refill()) break;
      any = true;
      const char* newline = static_cast<const char*>(std::memchr(at_, '\n', end_ - at_));
      const char* stop = newline != nullptr ? newline : end_;
      if (!unheld) {
        try {
          line.append(at_, stop);
        } catch (const std::bad_alloc&) {
          unheld = true;
          std::string().swap(line);
        }
      }
      at_ = newline != nullptr ? newline + 1 : end_;
      if (newline != nullptr) break;
    }
    if (!any) return Read::kEnd;
    if (unheld) return Read::kUnheld;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return Read::kLine;
  }

 private:
  bool Refill() {
    const std::size_t got = std::fread(buffer_.data(), 1, buffer_.size(), stdin);
    at_ = buffer_.data();
    end_ = at_ + got;
    return got > 0;
  }

  std::vector<char> buffer_ = std::vector<char>(std::size_t{1} << 16);
  const char* at_ = nullptr;
  const char* end_ = nullptr;
};

// A batch line's fields: at most four, the fourth holding the rest of the
// line, since a line with a fourth field is malformed whatever it holds.
std::vector<std::string_view> Fields(std::string_view line) {
  constexpr std::size_t kMostFields = 4;
  std::vector<std::string_view> fields;
  for (std::size_t tab;
       fields.size() + 1 < kMostFields && (tab = line.find('\t')) != std::string_view::npos;) {
    fields.push_back(line.substr(0, tab));
    line.remove_prefix(tab + 1);
  }
  fields.push_back(line);
  return fields;
}

constexpr std::string_view kUnanswered = "error: not enough memory to answer this line";

struct LineAnswer {
  std::string text;  // without its newline
  bool wellFormed = true;
};

// One batch line's answer. Before a count that may take long, the lines
// already answered are written out, so that nothing computed waits on it.
LineAnswer AnswerLine(std::string_view line, bool exact, Output& output) {
  LineAnswer answer;
  const std::vector<std::string_view> fields = Fields(line);
  const CountingRoutine* routine = combcalc::FindCountingRoutine(fields[0]);
  if (const std::string problem = UsageProblem(routine, fields[0], fields.size() - 1);
      !problem.empty()) {
    answer.text.append("usage: ").append(problem);
    if (exact) answer.text.push_back('\t');
    answer.wellFormed = false;
    return answer;
  }
  const std::string_view kText = routine->TakesK() ? fields[2] : std::string_view();
  const combcalc::ClickAnswer click = combcalc::AnswerClick(*routine, kText, fields[1]);
  if (!click.ok) answer.text.append("error: ");
  answer.text.append(click.text);
  if (exact) {
    answer.text.append("\t").append(ExactField(*routine, click, [&output] { output.Flush(); }));
  }
  return answer;
}

int RunBatch(bool exact) {
  constexpr std::size_t kChunk = std::size_t{1} << 16;
  const bool watched = OutputIsWatched();
  Output output;
  LineReader reader;
  std::string line;
  bool allWellFormed = true;
  bool allAnswered = true;
  for (LineReader::Read read; (read = reader.Next(line)) != LineReader::Read::kEnd;) {
    std::string& out = output.text();
    bool answered = false;
    if (read == LineReader::Read::kLine) {
      try {
        const LineAnswer answer = AnswerLine(line, exact, output);
        out.append(answer.text);
        allWellFormed &= answer.wellFormed;
        answered = true;
      } catch (const std::bad_alloc&) {
      }
    }
    if (!answered) {
      allAnswered = false;
      out.append(kUnanswered);
      if (exact) out.push_back('\t');
    }
    out.push_back('\n');
    if ((watched || out.size() >= kChunk) && !output.Flush()) return kExitOutputFailed;
  }
  if (!output.Flush()) return kExitOutputFailed;
  if (!allWellFormed) return kExitUsage;
  return allAnswered ? 0 : kExitCalculatorError;
}

int Run(std::vector<std::string_view> arguments) {
  // The options stand before ROUTINE, in any order; what follows it are the
  // texts, whatever they look like.
  bool exact = false;
  bool batch = false;
  std::size_t at = 0;
  for (; at < arguments.size() && arguments[at].starts_with('-'); ++at) {
    if (arguments[at] == "--exact") {
      exact = true;
    } else if (arguments[at] == "--batch") {
      batch = true;
    } else {
      PrintError("combcalc-cli: unknown option '" + std::string(arguments[at]) + "'\n");
      PrintUsage();
      return kExitUsage;
    }
  }
  arguments.erase(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(at));
  if (batch) {
    if (arguments.empty()) return RunBatch(exact);
    PrintError("combcalc-cli: --batch reads its lines from standard input, not '" +
               std::string(arguments[0]) + "'\n");
    PrintUsage();
    return kExitUsage;
  }
  if (arguments.size() < 2) {
    PrintUsage();
    return kExitUsage;
  }
  return RunOne(arguments, exact);
}

// The streams carry bytes on every system: a line ends in LF alone, and no
// byte (Windows' Ctrl-Z) ends the input early; a CR before an LF is the
// batch reader's to drop. A stream that is not open keeps its mode, and its
// reads and writes fail where they are checked.
void UseBinaryStandardStreams() {
#if COMBCALC_WINDOWS
  for (std::FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  combcalc::ResetFloatingPointUnit();
  UseBinaryStandardStreams();
  combcalc::UpdateDecimalSeparatorFromLocale();
  // Memory may run out outside any one line too; what was written stays
  // written, and the rest is said to be lost.
  try {
    return Run(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const std::bad_alloc&) {
    PrintError("combcalc-cli: out of memory; the output stops here\n");
    return kExitCalculatorError;
  }
}
