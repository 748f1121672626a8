// combcalc-web-page: writes the page's window out of the window's
// definition tables, for Node at build time.
//
//   node combcalc-web-page.js TEMPLATE INDEX_HTML DEFINITION_JS
//
// INDEX_HTML is TEMPLATE with the window caption in place of
// @WINDOW_CAPTION@. DEFINITION_JS sets self.COMBCALC_WINDOW to the window as
// the page builds it: every control in stacking order (the labels in their
// creation order, then the boxes, buttons and panels in keyboard order) with
// its kind, place, size, text, font and accessible name; the blocks with
// their routines; the keyboard order. The page itself holds no layout.
#include <fstream>
#include <iostream>
#include <iterator>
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
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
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
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// One JSON object, its members in the order they are added.
class Object {
 public:
  Object& Add(std::string_view key, std::string_view value) {
    return Raw(key, Quoted(value));
  }
  Object& Add(std::string_view key, const char* value) { return Add(key, std::string_view(value)); }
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

// The accessible names, made from the tables' words as the desktop window
// makes its own (main_window.cpp): a test of the web stage holds the two to
// the same names.
struct AccessibleNames {
  static std::string Letter(const BlockDefinition& b) {
    return "letter " + std::string(b.letter.text) + " of " + std::string(b.quantity);
  }
  static std::string Index(const BlockDefinition& b) {
    return "index n of " + std::string(b.quantity);
  }
  static std::string UpperIndex(const BlockDefinition& b) {
    return "upper index " + std::string(b.upperIndex.text) + " of " + std::string(b.quantity);
  }
  static std::string Bar(const BlockDefinition& b) {
    return "bar over " + std::string(b.letter.text) + " of " + std::string(b.quantity);
  }
  static std::string KBox(const BlockDefinition& b) { return "k for " + std::string(b.quantity); }
  static std::string NBox(const BlockDefinition& b) { return "n for " + std::string(b.quantity); }
  static std::string ResultBox(const BlockDefinition& b) {
    return "result: " + std::string(b.quantity);
  }
  static std::string Button(const BlockDefinition& b) {
    return "compute " + std::string(b.quantity);
  }
  static std::string Panel(const PanelDefinition& p) { return std::string(p.heads); }
};

struct Control {
  std::string name;
  Object json;
};

Object LabelJson(const LabelDefinition& label, std::string_view sort, int fontPixels,
                 const std::string& accessibleName) {
  Object o;
  o.Add("name", label.name)
      .Add("kind", "label")
      .Add("sort", sort)
      .Add("text", label.text)
      .Add("left", label.at.left)
      .Add("top", label.at.top)
      .Add("fontPixels", fontPixels)
      .Add("accessibleName", accessibleName);
  return o;
}

Object BoxJson(std::string_view name, Place at, std::string_view text, bool readOnly,
               const std::string& accessibleName) {
  Object o;
  o.Add("name", name)
      .Add("kind", "box")
      .Add("text", text)
      .Add("readOnly", readOnly)
      .Add("left", at.left)
      .Add("top", at.top)
      .Add("width", WindowMetrics::kBox.width)
      .Add("height", WindowMetrics::kBox.height)
      .Add("fontPixels", WindowMetrics::kBoxFontPixels)
      .Add("accessibleName", accessibleName);
  return o;
}

std::string DefinitionScript() {
  std::vector<std::string> labels;
  std::vector<Control> controls;
  std::vector<std::string> blocks;
  for (const BlockDefinition& b : BlockDefinitions()) {
    // Creation order within a block: letter, index, upper index, bar.
    labels.push_back(LabelJson(b.letter, "letter", WindowMetrics::kLetterFontPixels,
                               AccessibleNames::Letter(b)).Json());
    labels.push_back(LabelJson(b.index, "index", WindowMetrics::kIndexFontPixels,
                               AccessibleNames::Index(b)).Json());
    if (!b.upperIndex.name.empty()) {
      labels.push_back(LabelJson(b.upperIndex, "index", WindowMetrics::kIndexFontPixels,
                                 AccessibleNames::UpperIndex(b)).Json());
    }
    if (!b.bar.name.empty()) {
      labels.push_back(LabelJson(b.bar, "bar", WindowMetrics::kLetterFontPixels,
                                 AccessibleNames::Bar(b)).Json());
    }
    if (!b.kBox.empty()) {
      controls.push_back({std::string(b.kBox),
                          BoxJson(b.kBox, b.kBoxAt, "0", false, AccessibleNames::KBox(b))});
    }
    controls.push_back({std::string(b.nBox),
                        BoxJson(b.nBox, b.nBoxAt, "0", false, AccessibleNames::NBox(b))});
    controls.push_back({std::string(b.resultBox),
                        BoxJson(b.resultBox, b.resultBoxAt, b.initialResult, true,
                                AccessibleNames::ResultBox(b))});
    Object button;
    button.Add("name", b.button)
        .Add("kind", "button")
        .Add("text", "OK")
        .Add("left", b.buttonAt.left)
        .Add("top", b.buttonAt.top)
        .Add("width", WindowMetrics::kButton.width)
        .Add("height", WindowMetrics::kButton.height)
        .Add("fontPixels", WindowMetrics::kBaseFontPixels)
        .Add("accessibleName", AccessibleNames::Button(b));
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
        .Add("fontPixels", WindowMetrics::kBaseFontPixels)
        .Add("accessibleName", AccessibleNames::Panel(p));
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
    if (!found) throw std::runtime_error("keyboard order names no control " + std::string(stop.control));
    Object o;
    o.Add("control", stop.control).Add("tabStop", stop.tabStop);
    order.push_back(o.Json());
  }
  if (stacked.size() != labels.size() + controls.size()) {
    throw std::runtime_error("the keyboard order leaves out a control");
  }

  Object window;
  window.Add("name", "Form1")
      .Add("caption", kWindowCaption)
      .Add("designFontFamily", kDesignFontFamily)
      .Add("width", WindowMetrics::kClient.width)
      .Add("height", WindowMetrics::kClient.height)
      .Add("baseFontPixels", WindowMetrics::kBaseFontPixels)
      .Raw("controls", Array(stacked, "    "))
      .Raw("blocks", Array(blocks, "    "))
      .Raw("keyboardOrder", Array(order, "    "));
  return "// Written by combcalc-web-page from the window's definition tables.\n"
         "self.COMBCALC_WINDOW = " +
         window.Json() + ";\n";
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
  if (argc != 4) {
    std::cerr << "usage: combcalc-web-page TEMPLATE INDEX_HTML DEFINITION_JS\n";
    return 2;
  }
  try {
    combcalc::WriteFile(argv[2], combcalc::PageFromTemplate(combcalc::ReadFile(argv[1])));
    combcalc::WriteFile(argv[3], combcalc::DefinitionScript());
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "combcalc-web-page: " << error.what() << "\n";
    return 1;
  }
}
