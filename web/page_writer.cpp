// combcalc-web-page: writes the page's window out of the window's
// definition tables, for Node at build time.
//
//   node combcalc-web-page.js TEMPLATE TRANSLATIONS_TSV INDEX_HTML DEFINITION_JS
//        WINDOW_TEXTS_JS MANIFEST_TEMPLATE MANIFEST MODULE_FILE
//
// INDEX_HTML is TEMPLATE with the window caption in place of
// @WINDOW_CAPTION@, the captions' language in place of @SOURCE_LANGUAGE@ and
// the media query of the narrow layout (below the window's width, and on a
// touch screen up to 1024 px) in place of @NARROW_MEDIA@; MANIFEST
// is MANIFEST_TEMPLATE with the caption as a JSON string in place of
// @WINDOW_CAPTION_JSON@. DEFINITION_JS sets self.COMBCALC_WINDOW to the
// window as the page's first paint draws it: every control in stacking
// order (the labels in their creation order, then the boxes, buttons and
// panels in keyboard order) with its kind, place, size, text, font and its
// place in the narrow layout; the longest text a box takes; the blocks with
// their routines; the keyboard order with where the keys go from each
// stop; the application title, made from MODULE_FILE (the site's file that
// holds the module) as the desktop program's is made from its
// executable's. WINDOW_TEXTS_JS, which the page loads after that paint,
// sets self.COMBCALC_WINDOW_TEXTS to each control's accessible name and
// description in every language the window speaks, keyed by the control's
// name, the languages, the page's own texts in every language (the
// popover's copy button's label is the desktop result box's menu entry),
// and every translation, for the module's texts about the exact count.
// The page itself holds no layout and no keyboard rule.
//
// TRANSLATIONS_TSV (web/translations_tsv.py) holds the finished
// translations of the accessible texts: SOURCE_LANGUAGE, LANGUAGE, SOURCE,
// TRANSLATION a line.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definition/accessible_language_rule.h"
#include "definition/accessible_texts.h"
#include "definition/keyboard_traversal.h"
#include "definition/main_window_definition.h"
#include "definition/narrow_layout.h"
#include "text/application_title.h"
#include "text/exact_text.h"
#include "web/json_html_writer.h"

namespace combcalc {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

// --- the accessible texts in every language -----------------------------------

std::string Unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
  }
  return out;
}

// The source language and, for each other language, its translations.
struct Translations {
  std::string sourceLanguage;
  std::map<std::string, std::map<std::string, std::string, std::less<>>> byLanguage;

  std::vector<std::string> Languages() const {
    std::vector<std::string> languages{sourceLanguage};
    for (const auto& [language, texts] : byLanguage) languages.push_back(language);
    return languages;
  }

  // As QCoreApplication::translate: the source text where the language has
  // no translation of it.
  std::string Translated(const std::string& language, std::string_view source) const {
    const auto texts = byLanguage.find(language);
    if (texts == byLanguage.end()) return std::string(source);
    const auto found = texts->second.find(source);
    return found != texts->second.end() ? found->second : std::string(source);
  }
};

Translations ReadTranslations(const std::string& path) {
  Translations translations;
  const std::string text = ReadFile(path);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (std::size_t tab; (tab = line.find('\t', from)) != std::string_view::npos; from = tab + 1) {
      fields.push_back(Unescaped(line.substr(from, tab - from)));
    }
    fields.push_back(Unescaped(line.substr(from)));
    if (fields.size() != 4) throw std::runtime_error(path + ": a line without four fields");
    if (translations.sourceLanguage.empty()) translations.sourceLanguage = fields[0];
    if (fields[0] != translations.sourceLanguage) {
      throw std::runtime_error(path + ": two source languages");
    }
    translations.byLanguage[fields[1]][fields[2]] = fields[3];
  }
  if (translations.sourceLanguage.empty()) throw std::runtime_error(path + ": no translations");
  return translations;
}

// Each control's accessible texts in every language the window speaks, as
// AccessibleTextsOf composes them for the desktop window too: a test of the
// web stage holds the two to the same texts in each language.
class AccessibleTextsByLanguage {
 public:
  explicit AccessibleTextsByLanguage(const Translations& translations) {
    for (const std::string& language : translations.Languages()) {
      auto& texts = byLanguage_.emplace_back(language, TextsOfControls{}).second;
      const auto translate = [&](std::string_view /*context*/, std::string_view source) {
        return translations.Translated(language, source);
      };
      for (ControlAccessibleText& text : AccessibleTextsOf(translate)) {
        texts.emplace(std::string(text.control), std::move(text));
      }
    }
  }

  // The control's texts as two JSON objects keyed by language.
  Object Of(std::string_view control) const {
    Object names;
    Object descriptions;
    for (const auto& [language, texts] : byLanguage_) {
      const auto found = texts.find(control);
      if (found == texts.end()) {
        throw std::runtime_error("no accessible texts for " + std::string(control));
      }
      names.Add(language, found->second.name);
      descriptions.Add(language, found->second.description);
    }
    Object json;
    json.Raw("accessibleName", names.Json()).Raw("accessibleDescription", descriptions.Json());
    return json;
  }

 private:
  using TextsOfControls = std::map<std::string, ControlAccessibleText, std::less<>>;
  std::vector<std::pair<std::string, TextsOfControls>> byLanguage_;
};

// --- the page's own texts -------------------------------------------------------

// Shown where the browser will not start the page's computations for a page
// opened from disk.
constexpr char kServeFolderNotice[] = COMBCALC_TRANSLATABLE(
    "WebPage",
    "Этот браузер не выполняет вычисления страницы, открытой из файла. "
    "Откройте папку калькулятора через веб-сервер, например: python3 -m http.server -d build-web");

// Shown once a new build is installed while the page runs the old one, with
// the button that reloads the page into the new build.
constexpr char kNewBuildNotice[] =
    COMBCALC_TRANSLATABLE("WebPage", "Установлена новая версия калькулятора.");
constexpr char kNewBuildReload[] = COMBCALC_TRANSLATABLE("WebPage", "Перезагрузить");

std::string NarrowJson(const NarrowPlace& p) {
  Object o;
  o.Add("left", p.left).Add(p.middle ? "middle" : "top", p.top);
  if (p.width > 0) o.Add("width", p.width);
  if (!p.middle && p.width == 0) o.Add("right", p.right);
  if (p.height > 0) o.Add("height", p.height);
  o.Add("fontPixels", p.fontPixels);
  return o.Json();
}

// --- the window ----------------------------------------------------------------

Object LabelJson(const LabelDefinition& label, std::string_view sort, int fontPixels) {
  Object o;
  o.Add("name", label.name)
      .Add("kind", "label")
      .Add("sort", sort)
      .Add("text", label.text)
      .Add("left", label.at.left)
      .Add("top", label.at.top)
      .Add("fontPixels", fontPixels);
  return o;
}

Object BoxJson(std::string_view name, Place at, std::string_view text, bool readOnly) {
  Object o;
  o.Add("name", name)
      .Add("kind", "box")
      .Add("text", text)
      .Add("readOnly", readOnly)
      .Add("left", at.left)
      .Add("top", at.top)
      .Add("width", WindowMetrics::kBox.width)
      .Add("height", WindowMetrics::kBox.height)
      .Add("fontPixels", WindowMetrics::kBoxFontPixels);
  return o;
}

Object ButtonJson(const BlockDefinition& b) {
  Object o;
  o.Add("name", b.button)
      .Add("kind", "button")
      .Add("text", kButtonCaption)
      .Add("left", b.buttonAt.left)
      .Add("top", b.buttonAt.top)
      .Add("width", WindowMetrics::kButton.width)
      .Add("height", WindowMetrics::kButton.height)
      .Add("fontPixels", WindowMetrics::kBaseFontPixels);
  return o;
}

Object PanelJson(const PanelDefinition& p) {
  Object o;
  o.Add("name", p.name)
      .Add("kind", "panel")
      .Add("text", p.caption)
      .Add("left", p.at.left)
      .Add("top", p.at.top)
      .Add("width", p.size.width)
      .Add("height", p.size.height)
      .Add("fontPixels", WindowMetrics::kBaseFontPixels);
  return o;
}

Object BlockJson(const BlockDefinition& b) {
  Object o;
  o.Add("button", b.button)
      .Add("clickHandler", b.clickHandler)
      .Add("routine", RoutineOf(b.routine).name)
      .Add("kBox", b.kBox)
      .Add("nBox", b.nBox)
      .Add("resultBox", b.resultBox)
      .Add("initialResult", b.initialResult);
  return o;
}

struct Control {
  std::string name;
  Object json;
};

// The window's controls as the page builds them, each with its table row
// and its place in the narrow layout, and apart from them each control's
// accessible texts.
class WindowControls {
 public:
  explicit WindowControls(const Translations& translations)
      : narrow_(MakeNarrowLayout()), accessible_(translations) {
    for (const BlockDefinition& b : BlockDefinitions()) AddBlock(b);
    for (const PanelDefinition& p : PanelDefinitions()) Add(p.name, PanelJson(p));
  }

  int NarrowHeight() const { return narrow_.height; }
  const std::vector<std::string>& Blocks() const { return blocks_; }
  // An object with each control's accessible texts under its name.
  std::string Texts() const { return texts_.Json(); }

  // The labels in their creation order, then the boxes, buttons and panels
  // in keyboard order, each in front of the ones before it.
  std::vector<std::string> Stacked() {
    std::vector<std::string> stacked = labels_;
    for (const KeyboardStop& stop : KeyboardOrder()) {
      bool found = false;
      for (Control& control : controls_) {
        if (control.name != stop.control) continue;
        control.json.Add("tabStop", stop.tabStop);
        stacked.push_back(control.json.Json());
        found = true;
      }
      if (!found) {
        throw std::runtime_error("the keyboard order names no control " +
                                 std::string(stop.control));
      }
    }
    if (stacked.size() != labels_.size() + controls_.size()) {
      throw std::runtime_error("the keyboard order leaves out a control");
    }
    return stacked;
  }

 private:
  void AddBlock(const BlockDefinition& b) {
    // Creation order within a block: letter, index, upper index, bar.
    AddLabel(b.letter, "letter", WindowMetrics::kLetterFontPixels);
    AddLabel(b.index, "index", WindowMetrics::kIndexFontPixels);
    AddLabel(b.upperIndex, "index", WindowMetrics::kIndexFontPixels);
    AddLabel(b.bar, "bar", WindowMetrics::kLetterFontPixels);
    if (!b.kBox.empty()) Add(b.kBox, BoxJson(b.kBox, b.kBoxAt, kInputBoxInitialText, false));
    Add(b.nBox, BoxJson(b.nBox, b.nBoxAt, kInputBoxInitialText, false));
    Add(b.resultBox, BoxJson(b.resultBox, b.resultBoxAt, b.initialResult, true));
    Add(b.button, ButtonJson(b));
    blocks_.push_back(BlockJson(b).Json());
  }

  void AddLabel(const LabelDefinition& label, std::string_view sort, int fontPixels) {
    if (label.name.empty()) return;
    Object json = LabelJson(label, sort, fontPixels);
    Finish(json, label.name);
    labels_.push_back(json.Json());
  }

  void Add(std::string_view name, Object json) {
    Finish(json, name);
    controls_.push_back({std::string(name), std::move(json)});
  }

  void Finish(Object& json, std::string_view name) {
    const auto found = narrow_.places.find(name);
    if (found == narrow_.places.end()) {
      throw std::runtime_error("the narrow layout leaves out " + std::string(name));
    }
    json.Raw("narrow", NarrowJson(found->second));
    texts_.Raw(name, accessible_.Of(name).Json());
  }

  const NarrowLayout narrow_;
  const AccessibleTextsByLanguage accessible_;
  std::vector<std::string> labels_;
  std::vector<Control> controls_;
  std::vector<std::string> blocks_;
  Object texts_;
};

// The rules' texts are UTF-16, as the page's strings are; the script is
// UTF-8.
std::string Utf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The module file's name is the build's own, in ASCII, whose lower case
// needs no table.
std::u16string AsciiLowerCase(std::u16string_view text) {
  std::u16string lower(text);
  for (char16_t& c : lower) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lower;
}

std::string ApplicationTitle(std::string_view moduleFile) {
  std::u16string path;
  for (const char c : moduleFile) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      throw std::runtime_error("the module file's name is not ASCII");
    }
    path += static_cast<char16_t>(c);
  }
  return Utf8(ApplicationTitleFromFileName(path, AsciiLowerCase));
}

// Each stop with where Tab, Shift+Tab and the arrow keys take the focus
// from it (TabStopAfter, ArrowStopAfter), as control names; a stop that
// keeps its arrow keys (ArrowKeysMoveFrom) has no "arrow".
std::string KeyboardOrderJson() {
  const auto order = KeyboardOrder();
  const auto name = [&](std::optional<std::size_t> position) {
    if (!position) throw std::runtime_error("the keyboard order has no tab stop");
    return order[*position].control;
  };
  std::vector<std::string> stops;
  for (std::size_t i = 0; i < order.size(); ++i) {
    Object tab;
    tab.Add("forward", name(TabStopAfter(i, true))).Add("backward", name(TabStopAfter(i, false)));
    Object o;
    o.Add("control", order[i].control).Add("tabStop", order[i].tabStop).Raw("tab", tab.Json());
    if (ArrowKeysMoveFrom(i)) {
      Object arrow;
      arrow.Add("forward", name(ArrowStopAfter(i, true)))
          .Add("backward", name(ArrowStopAfter(i, false)));
      o.Raw("arrow", arrow.Json());
    }
    stops.push_back(o.Json());
  }
  return Array(stops, "    ");
}

// Tab and Shift+Tab from outside the keyboard order.
std::string KeyboardEntryJson() {
  const auto order = KeyboardOrder();
  Object o;
  o.Add("forward", order[TabStopAfter(std::nullopt, true).value()].control)
      .Add("backward", order[TabStopAfter(std::nullopt, false).value()].control);
  return o.Json();
}

// A page text in every language.
std::string PageTextJson(const Translations& translations, std::string_view source) {
  Object text;
  for (const std::string& language : translations.Languages()) {
    text.Add(language, translations.Translated(language, source));
  }
  return text.Json();
}

// The popover's button, the result box's menu entry in the desktop window.
std::string CopyExactValueJson(const Translations& translations) {
  Object label;
  for (const std::string& language : translations.Languages()) {
    label.Add(language,
              CopyExactValueText([&](std::string_view /*context*/, std::string_view source) {
                return translations.Translated(language, source);
              }));
  }
  return label.Json();
}

std::string TranslationListsJson(const Translations& translations) {
  Object lists;
  for (const std::string& language : translations.Languages()) {
    std::string list = "[";
    const auto texts = translations.byLanguage.find(language);
    if (texts != translations.byLanguage.end()) {
      for (const auto& [source, translation] : texts->second) {
        if (list.size() > 1) list += ", ";
        list += Quoted(source) + ", " + Quoted(translation);
      }
    }
    lists.Raw(language, list + "]");
  }
  return lists.Json();
}

// The two scripts of the window: what its first paint draws, and what
// comes after it.
struct DefinitionScripts {
  std::string window;
  std::string texts;
};

DefinitionScripts DefinitionScriptsOf(const Translations& translations,
                                      std::string_view moduleFile) {
  if (translations.sourceLanguage != TheAccessibleLanguageRule().source) {
    throw std::runtime_error("the translations are not made from the window's own language");
  }
  WindowControls controls(translations);
  std::vector<std::string> languages;
  for (const std::string& language : translations.Languages()) {
    languages.push_back(Quoted(language));
  }
  Object window;
  window.Add("name", "Form1")
      .Add("caption", kWindowCaption)
      .Add("designFontFamily", kDesignFontFamily)
      .Add("width", WindowMetrics::kClient.width)
      .Add("height", WindowMetrics::kClient.height)
      .Add("baseFontPixels", WindowMetrics::kBaseFontPixels)
      .Add("longestBoxText", WindowMetrics::kLongestBoxText)
      .Add("narrowHeight", controls.NarrowHeight())
      .Add("accessibleSourceLanguage", translations.sourceLanguage)
      .Raw("controls", Array(controls.Stacked(), "    "))
      .Raw("blocks", Array(controls.Blocks(), "    "))
      .Raw("keyboardOrder", KeyboardOrderJson())
      .Raw("keyboardEntry", KeyboardEntryJson())
      .Add("applicationTitle", ApplicationTitle(moduleFile));
  Object texts;
  texts.Raw("controls", controls.Texts())
      .Raw("accessibleLanguages", Array(languages, "    "))
      .Raw("serveFolderNotice", PageTextJson(translations, kServeFolderNotice))
      .Raw("newBuildNotice", PageTextJson(translations, kNewBuildNotice))
      .Raw("newBuildReload", PageTextJson(translations, kNewBuildReload))
      .Raw("copyExactValue", CopyExactValueJson(translations))
      // Source, translation, source, translation, ... of each language.
      .Raw("translations", TranslationListsJson(translations));
  constexpr char kWritten[] =
      "// Written by combcalc-web-page from the window's definition tables.\n";
  return {kWritten + std::string("self.COMBCALC_WINDOW = ") + window.Json() + ";\n",
          kWritten + std::string("self.COMBCALC_WINDOW_TEXTS = ") + texts.Json() + ";\n"};
}

// Every mark in the template must be there.
std::string Substituted(std::string text, std::string_view mark, std::string_view value) {
  std::size_t at = text.find(mark);
  if (at == std::string::npos) {
    throw std::runtime_error("the template has no " + std::string(mark));
  }
  for (; at != std::string::npos; at = text.find(mark, at + value.size())) {
    text.replace(at, mark.size(), value);
  }
  return text;
}

std::string PageFromTemplate(std::string page) {
  page = Substituted(std::move(page), "@WINDOW_CAPTION@", HtmlEscaped(kWindowCaption));
  page = Substituted(std::move(page), "@SOURCE_LANGUAGE@", TheAccessibleLanguageRule().source);
  // The window from its own width on; a fraction below it, for browsers
  // whose viewport width is not a whole number. A touch screen keeps the
  // column, whose controls are large enough to touch, up to a tablet's
  // width.
  return Substituted(std::move(page), "@NARROW_MEDIA@",
                     "(max-width: " + std::to_string(WindowMetrics::kClient.width - 1) +
                         ".98px), (pointer: coarse) and (max-width: " +
                         std::to_string(NarrowMetrics::kWidestTouchColumn) + "px)");
}

std::string ManifestFromTemplate(std::string manifest) {
  manifest =
      Substituted(std::move(manifest), "@SOURCE_LANGUAGE@", TheAccessibleLanguageRule().source);
  return Substituted(std::move(manifest), "@WINDOW_CAPTION_JSON@", Quoted(kWindowCaption));
}

}  // namespace
}  // namespace combcalc

int main(int argc, char** argv) {
  if (argc != 9) {
    std::cerr << "usage: combcalc-web-page TEMPLATE TRANSLATIONS_TSV INDEX_HTML DEFINITION_JS "
                 "WINDOW_TEXTS_JS MANIFEST_TEMPLATE MANIFEST MODULE_FILE\n";
    return 2;
  }
  try {
    const combcalc::Translations translations = combcalc::ReadTranslations(argv[2]);
    combcalc::WriteFile(argv[3], combcalc::PageFromTemplate(combcalc::ReadFile(argv[1])));
    const combcalc::DefinitionScripts scripts =
        combcalc::DefinitionScriptsOf(translations, argv[8]);
    combcalc::WriteFile(argv[4], scripts.window);
    combcalc::WriteFile(argv[5], scripts.texts);
    combcalc::WriteFile(argv[7], combcalc::ManifestFromTemplate(combcalc::ReadFile(argv[6])));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "combcalc-web-page: " << error.what() << "\n";
    return 1;
  }
}
