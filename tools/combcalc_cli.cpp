// combcalc-cli: the calculator's blocks from the command line.
//
//   combcalc-cli ROUTINE N_TEXT [K_TEXT]   one result, as the block shows it
//   combcalc-cli --batch                   ROUTINE<TAB>N_TEXT[<TAB>K_TEXT] lines
//
// Exit status: 0 success, 1 calculator error (single mode), 2 usage error.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/arithmetic_mode.h"
#include "engine/errors.h"
#include "engine/routine_table.h"
#include "window/locale_separator.h"
#include "window/text/block_road.h"
#include "window/text/click_answer.h"

namespace {

using combcalc::CountingRoutine;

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
  std::cerr << "usage: combcalc-cli ROUTINE N_TEXT [K_TEXT] | combcalc-cli --batch\n"
            << "routines: " << RoutineNames() << "\n";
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

int RunOne(int argc, char** argv) {
  const std::string_view name = argv[1];
  const CountingRoutine* routine = combcalc::FindCountingRoutine(name);
  if (const std::string problem = UsageProblem(routine, name, static_cast<std::size_t>(argc - 2));
      !problem.empty()) {
    std::cerr << "combcalc-cli: " << problem << "\n";
    PrintUsage();
    return kExitUsage;
  }
  try {
    const std::string_view kText =
        routine->TakesK() ? std::string_view(argv[3]) : std::string_view();
    std::cout << combcalc::ComputeResultText(*routine, kText, argv[2]) << "\n";
    return 0;
  } catch (const combcalc::Exception& error) {
    std::cerr << combcalc::ErrorBoxText(std::current_exception()) << "\n";
    return kExitCalculatorError;
  }
}

int RunBatch() {
  std::ios::sync_with_stdio(false);
  std::string line;
  std::string out;
  std::vector<std::string_view> fields;
  bool allWellFormed = true;
  while (std::getline(std::cin, line)) {
    fields.clear();
    std::string_view rest = line;
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;) {
      fields.push_back(rest.substr(0, tab));
      rest.remove_prefix(tab + 1);
    }
    fields.push_back(rest);

    const CountingRoutine* routine = combcalc::FindCountingRoutine(fields[0]);
    if (const std::string problem = UsageProblem(routine, fields[0], fields.size() - 1);
        !problem.empty()) {
      allWellFormed = false;
      out.append("usage: ").append(problem).push_back('\n');
    } else {
      try {
        const std::string_view kText = routine->TakesK() ? fields[2] : std::string_view();
        out.append(combcalc::ComputeResultText(*routine, kText, fields[1])).push_back('\n');
      } catch (const combcalc::Exception& error) {
        out.append("error: ")
            .append(combcalc::ErrorBoxText(std::current_exception()))
            .push_back('\n');
      }
    }
    if (out.size() > (1U << 16)) {
      std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
      out.clear();
    }
  }
  std::cout.write(out.data(), static_cast<std::streamsize>(out.size()));
  std::cout.flush();
  return allWellFormed ? 0 : kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  combcalc::ResetFloatingPointUnit();
  combcalc::UpdateDecimalSeparatorFromLocale();
  if (argc == 2 && std::string_view(argv[1]) == "--batch") return RunBatch();
  if (argc < 3) {
    PrintUsage();
    return kExitUsage;
  }
  return RunOne(argc, argv);
}
