// The application title made from a program file's path: which part of the
// name is kept, and which part the front end's lower case gets.
#include "text/application_title.h"

#include <gtest/gtest.h>

#include <string>

namespace combcalc {
namespace {

// Marks what the rule hands to the lower case, so that a case shows both
// the cut and the part lowered.
std::u16string Marked(std::u16string_view text) {
  return u"<" + std::u16string(text) + u">";
}

TEST(ApplicationTitleTest, NameWithoutFolderAndFromItsFirstStopOnTheRestLowered) {
  struct Case {
    const char* name;
    std::u16string_view path;
    std::u16string_view title;
  };
  const Case cases[] = {
      {"folder and suffix", u"/usr/bin/CombCalc.x86_64", u"C<ombCalc>"},
      {"the first stop of several", u"CombCalc.tar.gz", u"C<ombCalc>"},
      {"a stop in the folder stays out", u"/opt/v1.2/combcalc", u"c<ombcalc>"},
      {"a page's module file", u"combcalc.js", u"c<ombcalc>"},
      {"one character", u"/x", u"x<>"},
      {"a name that starts with its stop", u"/home/me/.combcalc", u""},
      {"a folder alone", u"/usr/bin/", u""},
      {"nothing", u"", u""},
      {"a Windows path", u"C:\\Apps\\combcalc 1.0\\combcalc.exe", u"c<ombcalc>"},
      {"a Windows path with forward slashes", u"C:/Apps/CombCalc.EXE", u"C<ombCalc>"},
      {"both slashes, the last one counts", u"C:\\Apps/v1.2\\combcalc.exe", u"c<ombcalc>"},
      {"a drive letter without a folder", u"d:combcalc.exe", u"c<ombcalc>"},
      {"a network share", u"\\\\server\\share\\Calc.exe", u"C<alc>"},
      {"a colon later in a name is the name's", u"ab:c.exe", u"a<b:c>"},
      {"a surrogate pair first stays whole", u"\U0001D49EALC.exe", u"\U0001D49E<ALC>"},
      {"a lone high half is one character", u"\xD835", u"\xD835<>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplicationTitleFromFileName(c.path, Marked), c.title) << c.name;
  }
}

}  // namespace
}  // namespace combcalc
