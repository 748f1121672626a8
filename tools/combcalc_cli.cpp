// combcalc-cli: the calculator's blocks from the command line.
//
//   combcalc-cli ROUTINE N_TEXT [K_TEXT]   one result, as the block shows it
//   combcalc-cli --batch                   ROUTINE<TAB>N_TEXT[<TAB>K_TEXT] lines
//   --exact (before either)                 the exact count beside each answer
//
// Exit status: 0 success, 1 calculator error (single mode), 2 usage error.
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arithmetic_mode.h"
#include "engine/routine_table.h"
#include "window/text/block_road.h"
#include "window/text/click_answer.h"
#include "window/text/exact_text.h"
#include "window/text/locale_separator.h"

namespace {

using combcalc::CountingRoutine;

// Only single mode returns this; a batch reports a calculator error inside its output line and
// leaves the exit status alone.
constexpr int kExitCalculatorError = 1;
constexpr int kExitUsage = 2;

std::string RoutineNames() {
  std::string names;
  for (const CountingRoutine& routine : combcalc::AllCountingRoutines()) {
    if (!names.empty()) names += ", ";
    names += routine.name;
  }
  return names;
}

void PrintUsage() {
  std::cerr << "usage: combcalc-cli [--exact] ROUTINE N_TEXT [K_TEXT] | combcalc-cli --batch "
               "[--exact]\n"
            << "routines: " << RoutineNames() << "\n";
}

// What is wrong with a routine name and its argument count, or "" when
// nothing is.
std::string UsageProblem(const CountingRoutine* routine, std::string_view name,
                         std::size_t textCount) {
  // This test has to come first, because the lines below dereference the routine.
  if (routine == nullptr) return "unknown routine '" + std::string(name) + "'";
  const std::size_t wanted = routine->TakesK() ? 2 : 1;
  // A routine that takes k wants 2 texts, so one given only N_TEXT arrives with textCount 1 and is
  // refused; too many texts are refused the same way.
  if (textCount != wanted) {
    return std::string(routine->name) + " takes " +
           (wanted == 2 ? "N_TEXT and K_TEXT" : "N_TEXT only");
  }
  return "";
}

// The exact field for a click whose texts were converted, "" otherwise.
std::string ExactField(const CountingRoutine& routine, const combcalc::ClickAnswer& answer) {
  if (!answer.arguments) return "";
  return combcalc::CommandLineExactField(combcalc::ExactCountForClick(routine, *answer.arguments));
}

// Here argv[0] is the routine's name, not the program's, so argc - 1 is the number of texts.
int RunOne(int argc, char** argv, bool exact) {
  const std::string_view name = argv[0];
  const CountingRoutine* routine = combcalc::FindCountingRoutine(name);
  if (const std::string problem = UsageProblem(routine, name, static_cast<std::size_t>(argc - 1));
      !problem.empty()) {
    std::cerr << "combcalc-cli: " << problem << "\n";
    PrintUsage();
    return kExitUsage;
  }
  // The command line puts n before k, while AnswerClick takes k first. UsageProblem has already
  // made sure that argv[2] exists when the routine takes k.
  const std::string_view kText = routine->TakesK() ? std::string_view(argv[2]) : std::string_view();
  const combcalc::ClickAnswer answer = combcalc::AnswerClick(*routine, kText, argv[1]);
  (answer.ok ? std::cout : std::cerr) << answer.text << "\n";
  // The exact count goes to standard output even when the answer itself was an error sent to
  // standard error.
  if (exact && answer.arguments) std::cout << "exact: " << ExactField(*routine, answer) << "\n";
  return answer.ok ? 0 : kExitCalculatorError;
}

int RunBatch(bool exact) {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  // The fields are views into line, so they hold only until the next getline overwrites it.
  std::vector<std::string_view> fields;
  bool allWellFormed = true;
  while (std::getline(std::cin, line)) {
    fields.clear();
    std::string_view rest = line;
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;) {
      fields.push_back(rest.substr(0, tab));
      rest.remove_prefix(tab + 1);
    }
    // The text after the last tab is a field too: two tabs give three fields, and an empty line
    // gives one empty field, so fields[0] always exists.
    fields.push_back(rest);

    const CountingRoutine* routine = combcalc::FindCountingRoutine(fields[0]);
    if (const std::string problem = UsageProblem(routine, fields[0], fields.size() - 1);
        !problem.empty()) {
      allWellFormed = false;
      out.append("usage: ").append(problem);
      // The empty exact field keeps the tab that the answered lines have.
      if (exact) out.push_back('\t');
    } else {
      const std::string_view kText = routine->TakesK() ? fields[2] : std::string_view();
      const combcalc::ClickAnswer answer = combcalc::AnswerClick(*routine, kText, fields[1]);
      if (!answer.ok) out.append("error: ");
      out.append(answer.text);
      if (exact) out.append("\t").append(ExactField(*routine, answer));
    }
    out.push_back('\n');
    // Output is gathered and written once it passes 65536 bytes, which keeps memory bounded on
    // long input; the test runs after a whole line, so no line is split between writes.
    if (out.size() > (1U << 16)) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
  // A malformed line does not stop the batch; it only turns the final status into a usage error.
  return allWellFormed ? 0 : kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  combcalc::ResetFloatingPointUnit();
  combcalc::UpdateDecimalSeparatorFromLocale();
  // --exact stands first, or right after --batch; without it the
  // arguments read as they always have.
  std::vector<char*> arguments(argv, argv + argc);
  bool exact = false;
  // In "--batch --exact" the flag is found at 2 and removed; in "NAME --exact" it stays and is
  // read as N_TEXT.
  for (std::size_t at = 1; at < arguments.size() && at <= 2; ++at) {
    if (std::string_view(arguments[at]) == "--exact" &&
        (at == 1 || std::string_view(arguments[1]) == "--batch")) {
      arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(at));
      exact = true;
      break;
    }
  }
  const int count = static_cast<int>(arguments.size());
  if (count == 2 && std::string_view(arguments[1]) == "--batch") return RunBatch(exact);
  if (count < 3) {
    PrintUsage();
    return kExitUsage;
  }
  // Skipping the program's name leaves the routine's name first, and the check above ensures at
  // least one text after it.
  return RunOne(count - 1, arguments.data() + 1, exact);
}
