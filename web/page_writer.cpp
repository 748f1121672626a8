// combcalc-web-page: writes the page's window out of the window's
// definition tables, for Node at build time.
//
//   node combcalc-web-page.js TEMPLATE TRANSLATIONS_TSV INDEX_HTML DEFINITION_JS
//
// INDEX_HTML is TEMPLATE with the window caption in place of
// @WINDOW_CAPTION@. DEFINITION_JS sets self.COMBCALC_WINDOW to the window as
// the page builds it: every control in stacking order (the labels in their
// creation order, then the boxes, buttons and panels in keyboard order) with
// its kind, place, size, text, font, and its accessible name and
// description in every language the window speaks; the blocks with their
// routines; the keyboard order; the page's own texts in every language;
// and every translation, for the module's texts about the exact count. The
// page itself holds no layout.
//
// TRANSLATIONS_TSV (web/translations_tsv.py) holds the finished
// translations of the accessible texts: SOURCE_LANGUAGE, LANGUAGE, SOURCE,
// TRANSLATION a line.
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "window/main_window_definition.h"

namespace combcalc {
namespace {

std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// One JSON object, its members in the order they are added.
class Object {
 public:
  Object& Add(std::string_view key, std::string_view value) { return Raw(key, Quoted(value)); }
  Object& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
  Object& Add(std::string_view key, const std::string& value) {
    return Add(key, std::string_view(value));
  }
  Object& Add(std::string_view key, int value) { return Raw(key, std::to_string(value)); }
  Object& Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  Object& Raw(std::string_view key, std::string_view json) {
    if (!members_.empty()) members_ += ", ";
    members_ += Quoted(key) + ": " + std::string(json);
    return *this;
  }
  std::string Json() const { return "{" + members_ + "}"; }

 private:
  std::string members_;
};

std::string Array(const std::vector<std::string>& items, std::string_view indent) {
  std::string out = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += std::string(indent) + items[i];
  }
  return out + "]";
}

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

// QString::arg with several arguments: %1 takes the first, %2 the second, in
// one pass, so that an argument holding "%2" stays as it is.
std::string Arg(std::string_view pattern, const std::vector<std::string>& arguments) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
        static_cast<std::size_t>(pattern[i + 1] - '1') < arguments.size()) {
      out += arguments[static_cast<std::size_t>(pattern[i + 1] - '1')];
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// The accessible name and description of one control in one language,
// made from the tables' texts as the desktop window makes them
// (TForm1::TranslateAccessibleTexts): a test of the web stage holds the two
// to the same texts in each language.
struct AccessibleText {
  std::string name;
  std::string description;
};

class AccessibleTexts {
 public:
  explicit AccessibleTexts(const Translations& translations) : translations_(translations) {}

  // The control's texts in every language, as two JSON objects keyed by
  // language.
  template <typename Make>
  void AddTo(Object& control, Make make) const {
    Object names;
    Object descriptions;
    for (const std::string& language : translations_.Languages()) {
      const auto tr = [&](std::string_view source) {
        return translations_.Translated(language, source);
      };
      const AccessibleText text = make(tr);
      names.Add(language, text.name);
      descriptions.Add(language, text.description);
    }
    control.Raw("accessibleName", names.Json()).Raw("accessibleDescription", descriptions.Json());
  }

 private:
  const Translations& translations_;
};

// --- the page's own texts -------------------------------------------------------

// Shown where the browser will not start the page's computations for a page
// opened from disk.
constexpr char kServeFolderNotice[] = COMBCALC_TRANSLATABLE(
    "WebPage",
    "Этот браузер не выполняет вычисления страницы, открытой из файла. "
    "Откройте папку калькулятора через веб-сервер, например: python3 -m http.server -d build-web");

// --- the window ----------------------------------------------------------------

struct Control {
  std::string name;
  Object json;
};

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

std::string DefinitionScript(const Translations& translations) {
  const AccessibleTextTemplates& templates = combcalc::AccessibleTexts();
  const AccessibleTexts accessible(translations);
  std::vector<std::string> labels;
  std::vector<Control> controls;
  std::vector<std::string> blocks;
  for (const BlockDefinition& b : BlockDefinitions()) {
    // A label's name holds its caption (the bar label's, the letter under
    // it) and the block's quantity; all of a block's labels share one
    // description.
    const auto addLabel = [&](const LabelDefinition& label, std::string_view sort, int fontPixels,
                              std::string_view nameTemplate, std::string_view caption) {
      if (label.name.empty()) return;
      Object json = LabelJson(label, sort, fontPixels);
      accessible.AddTo(json, [&](const auto& tr) {
        return AccessibleText{Arg(tr(nameTemplate), {std::string(caption), tr(b.quantity)}),
                              Arg(tr(templates.labelDescription), {tr(b.meaning)})};
      });
      labels.push_back(json.Json());
    };
    // Creation order within a block: letter, index, upper index, bar.
    addLabel(b.letter, "letter", WindowMetrics::kLetterFontPixels, templates.letterName,
             b.letter.text);
    addLabel(b.index, "index", WindowMetrics::kIndexFontPixels, templates.indexName, b.index.text);
    addLabel(b.upperIndex, "index", WindowMetrics::kIndexFontPixels, templates.upperIndexName,
             b.upperIndex.text);
    addLabel(b.bar, "bar", WindowMetrics::kLetterFontPixels, templates.barName, b.letter.text);

    const auto addBox = [&](std::string_view name, Place at, std::string_view text, bool readOnly,
                            std::string_view nameTemplate, std::string_view descriptionTemplate) {
      if (name.empty()) return;
      Object json = BoxJson(name, at, text, readOnly);
      accessible.AddTo(json, [&](const auto& tr) {
        return AccessibleText{Arg(tr(nameTemplate), {tr(b.quantity)}),
                              Arg(tr(descriptionTemplate), {tr(b.meaning)})};
      });
      controls.push_back({std::string(name), json});
    };
    addBox(b.kBox, b.kBoxAt, kInputBoxInitialText, false, templates.kBoxName,
           templates.kBoxDescription);
    addBox(b.nBox, b.nBoxAt, kInputBoxInitialText, false, templates.nBoxName,
           templates.nBoxDescription);
    addBox(b.resultBox, b.resultBoxAt, b.initialResult, true, templates.resultBoxName,
           templates.resultBoxDescription);

    Object button;
    button.Add("name", b.button)
        .Add("kind", "button")
        .Add("text", kButtonCaption)
        .Add("left", b.buttonAt.left)
        .Add("top", b.buttonAt.top)
        .Add("width", WindowMetrics::kButton.width)
        .Add("height", WindowMetrics::kButton.height)
        .Add("fontPixels", WindowMetrics::kBaseFontPixels);
    accessible.AddTo(button, [&](const auto& tr) {
      return AccessibleText{
          Arg(tr(templates.buttonName), {std::string(kButtonCaption), tr(b.quantity)}),
          Arg(tr(templates.buttonDescription), {tr(b.meaning)})};
    });
    controls.push_back({std::string(b.button), button});

    Object block;
    block.Add("button", b.button)
        .Add("clickHandler", b.clickHandler)
        .Add("routine", b.routine)
        .Add("kBox", b.kBox)
        .Add("nBox", b.nBox)
        .Add("resultBox", b.resultBox)
        .Add("initialResult", b.initialResult);
    blocks.push_back(block.Json());
  }
  for (const PanelDefinition& p : PanelDefinitions()) {
    Object panel;
    panel.Add("name", p.name)
        .Add("kind", "panel")
        .Add("text", p.caption)
        .Add("left", p.at.left)
        .Add("top", p.at.top)
        .Add("width", p.size.width)
        .Add("height", p.size.height)
        .Add("fontPixels", WindowMetrics::kBaseFontPixels);
    // The corner's name says "n\k" in words and has no %1.
    accessible.AddTo(panel, [&](const auto& tr) {
      return AccessibleText{Arg(tr(p.accessibleName), {std::string(p.caption)}),
                            tr(p.accessibleDescription)};
    });
    controls.push_back({std::string(p.name), panel});
  }

  // The boxes, buttons and panels are stacked in keyboard order, each in
  // front of the ones before it.
  std::vector<std::string> stacked = labels;
  std::vector<std::string> order;
  for (const KeyboardStop& stop : KeyboardOrder()) {
    bool found = false;
    for (Control& control : controls) {
      if (control.name != stop.control) continue;
      control.json.Add("tabStop", stop.tabStop);
      stacked.push_back(control.json.Json());
      found = true;
    }
    if (!found) {
      throw std::runtime_error("the keyboard order names no control " + std::string(stop.control));
    }
    Object o;
    o.Add("control", stop.control).Add("tabStop", stop.tabStop);
    order.push_back(o.Json());
  }
  if (stacked.size() != labels.size() + controls.size()) {
    throw std::runtime_error("the keyboard order leaves out a control");
  }

  std::vector<std::string> languages;
  Object serveFolderNotice;
  Object translationLists;
  for (const std::string& language : translations.Languages()) {
    languages.push_back(Quoted(language));
    serveFolderNotice.Add(language, translations.Translated(language, kServeFolderNotice));
    std::string list = "[";
    const auto texts = translations.byLanguage.find(language);
    if (texts != translations.byLanguage.end()) {
      for (const auto& [source, translation] : texts->second) {
        if (list.size() > 1) list += ", ";
        list += Quoted(source) + ", " + Quoted(translation);
      }
    }
    translationLists.Raw(language, list + "]");
  }
  Object window;
  window.Add("name", "Form1")
      .Add("caption", kWindowCaption)
      .Add("designFontFamily", kDesignFontFamily)
      .Add("width", WindowMetrics::kClient.width)
      .Add("height", WindowMetrics::kClient.height)
      .Add("baseFontPixels", WindowMetrics::kBaseFontPixels)
      .Add("accessibleSourceLanguage", translations.sourceLanguage)
      .Raw("accessibleLanguages", Array(languages, "    "))
      .Raw("controls", Array(stacked, "    "))
      .Raw("blocks", Array(blocks, "    "))
      .Raw("keyboardOrder", Array(order, "    "))
      .Raw("serveFolderNotice", serveFolderNotice.Json())
      // Source, translation, source, translation, ... of each language.
      .Raw("translations", translationLists.Json());
  return "// Written by combcalc-web-page from the window's definition tables.\n"
         "self.COMBCALC_WINDOW = " +
         window.Json() + ";\n";
}

std::string PageFromTemplate(std::string page) {
  constexpr std::string_view kCaptionMark = "@WINDOW_CAPTION@";
  const std::size_t at = page.find(kCaptionMark);
  if (at == std::string::npos) throw std::runtime_error("the template has no @WINDOW_CAPTION@");
  page.replace(at, kCaptionMark.size(), HtmlEscaped(kWindowCaption));
  return page;
}

}  // namespace
}  // namespace combcalc

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: combcalc-web-page TEMPLATE TRANSLATIONS_TSV INDEX_HTML DEFINITION_JS\n";
    return 2;
  }
  try {
    const combcalc::Translations translations = combcalc::ReadTranslations(argv[2]);
    combcalc::WriteFile(argv[3], combcalc::PageFromTemplate(combcalc::ReadFile(argv[1])));
    combcalc::WriteFile(argv[4], combcalc::DefinitionScript(translations));
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "combcalc-web-page: " << error.what() << "\n";
    return 1;
  }
}
