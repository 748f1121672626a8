/*
 * Holds the window as constant data: the calculator blocks, the header panels, the templates of
 * the accessible texts and the keyboard order, each handed out through a read-only accessor. The
 * tables are joined by control name, and an empty name means that the block has no such control.
 * AccessibleTextsOf fills the templates from the block and panel rows, while the keyboard
 * functions walk the order by index. Because the order repeats names from the other two tables, a
 * compile-time check walks all three together and stops the build where they differ.
 */
#include "definition/main_window_definition.h"

#include <array>

namespace combcalc {

namespace {
// clang-format off
constexpr auto kBlocks = std::to_array<BlockDefinition>({
    {.button = "Button2", .clickHandler = "Button2Click", .routine = RoutineId::kArrangements,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "размещения"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число размещений из n по k: упорядоченных выборок k предметов из n без повторений."),
     .kBox = "Edit4", .nBox = "Edit5", .resultBox = "Edit6", .initialResult = "1",
     .buttonAt = {8, 192}, .kBoxAt = {80, 136}, .nBoxAt = {80, 160}, .resultBoxAt = {80, 200},
     .letter = {.name = "Label5", .text = "A", .at = {40, 144}},
     .index = {.name = "Label6", .text = "n", .at = {64, 160}},
     .upperIndex = {.name = "Label7", .text = "k", .at = {64, 136}},
     .bar = {}},
    {.button = "Button1", .clickHandler = "Button1Click", .routine = RoutineId::kIntPower,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "размещения с повторениями"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число размещений с повторениями из n по k, n в степени k."),
     .kBox = "Edit1", .nBox = "Edit2", .resultBox = "Edit3", .initialResult = "1",
     .buttonAt = {8, 72}, .kBoxAt = {80, 16}, .nBoxAt = {80, 40}, .resultBoxAt = {80, 80},
     .letter = {.name = "Label1", .text = "A", .at = {40, 24}},
     .index = {.name = "Label2", .text = "n", .at = {64, 40}},
     .upperIndex = {.name = "Label3", .text = "k", .at = {64, 16}},
     .bar = {.name = "Label4", .text = "_", .at = {40, -8}}},
    {.button = "Button3", .clickHandler = "Button3Click", .routine = RoutineId::kCombinations,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "сочетания"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число сочетаний из n по k: неупорядоченных выборок k предметов из n без повторений."),
     .kBox = "Edit7", .nBox = "Edit8", .resultBox = "Edit9", .initialResult = "1",
     .buttonAt = {8, 432}, .kBoxAt = {80, 376}, .nBoxAt = {80, 400}, .resultBoxAt = {80, 440},
     .letter = {.name = "Label8", .text = "C", .at = {40, 384}},
     .index = {.name = "Label9", .text = "n", .at = {64, 400}},
     .upperIndex = {.name = "Label10", .text = "k", .at = {64, 376}},
     .bar = {}},
    {.button = "Button4", .clickHandler = "Button4Click", .routine = RoutineId::kCombinationsRep,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "сочетания с повторениями"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число сочетаний с повторениями из n по k: неупорядоченных выборок k предметов из n видов."),
     .kBox = "Edit10", .nBox = "Edit11", .resultBox = "Edit12", .initialResult = "1",
     .buttonAt = {8, 312}, .kBoxAt = {80, 256}, .nBoxAt = {80, 280}, .resultBoxAt = {80, 320},
     .letter = {.name = "Label11", .text = "C", .at = {40, 264}},
     .index = {.name = "Label12", .text = "n", .at = {64, 280}},
     .upperIndex = {.name = "Label13", .text = "k", .at = {64, 256}},
     .bar = {.name = "Label14", .text = "_", .at = {40, 232}}},
    {.button = "Button5", .clickHandler = "Button5Click", .routine = RoutineId::kRencontres,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "перестановки с k неподвижными точками"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число перестановок n предметов ровно с k неподвижными точками."),
     .kBox = "Edit13", .nBox = "Edit14", .resultBox = "Edit15", .initialResult = "1",
     .buttonAt = {136, 536}, .kBoxAt = {208, 480}, .nBoxAt = {208, 504}, .resultBoxAt = {208, 544},
     .letter = {.name = "Label15", .text = "D", .at = {168, 488}},
     .index = {.name = "Label16", .text = "n", .at = {192, 504}},
     .upperIndex = {.name = "Label17", .text = "k", .at = {192, 480}},
     .bar = {}},
    {.button = "Button6", .clickHandler = "Button6Click", .routine = RoutineId::kDerangements,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "беспорядки"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число беспорядков: перестановок n предметов без неподвижных точек."),
     .kBox = "", .nBox = "Edit17", .resultBox = "Edit18", .initialResult = "1",
     .buttonAt = {384, 536}, .kBoxAt = {456, 480}, .nBoxAt = {456, 504}, .resultBoxAt = {456, 544},
     .letter = {.name = "Label18", .text = "D", .at = {416, 488}},
     .index = {.name = "Label19", .text = "n", .at = {440, 504}},
     .upperIndex = {},
     .bar = {}},
    {.button = "Button7", .clickHandler = "Button7Click", .routine = RoutineId::kDistinctIntoDistinct,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "различимые предметы, различимые ящики"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k различимым ящикам."),
     .kBox = "Edit16", .nBox = "Edit19", .resultBox = "Edit20", .initialResult = "1",
     .buttonAt = {288, 91}, .kBoxAt = {360, 40}, .nBoxAt = {360, 64}, .resultBoxAt = {360, 104},
     .letter = {.name = "Label20", .text = "U", .at = {312, 48}},
     .index = {.name = "Label21", .text = "n", .at = {344, 64}},
     .upperIndex = {.name = "Label22", .text = "k", .at = {344, 40}},
     .bar = {}},
    {.button = "Button8", .clickHandler = "Button8Click", .routine = RoutineId::kSurjections,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "различимые предметы, различимые ящики, без пустых"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k различимым ящикам без пустых ящиков."),
     .kBox = "Edit21", .nBox = "Edit22", .resultBox = "Edit23", .initialResult = "0",
     .buttonAt = {288, 187}, .kBoxAt = {360, 136}, .nBoxAt = {360, 160}, .resultBoxAt = {360, 200},
     .letter = {.name = "Label23", .text = "U", .at = {312, 144}},
     .index = {.name = "Label24", .text = "n", .at = {344, 160}},
     .upperIndex = {.name = "Label25", .text = "*k", .at = {336, 136}},
     .bar = {}},
    {.button = "Button9", .clickHandler = "Button9Click", .routine = RoutineId::kIdenticalIntoDistinct,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, различимые ящики"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k различимым ящикам."),
     .kBox = "Edit24", .nBox = "Edit25", .resultBox = "Edit26", .initialResult = "1",
     .buttonAt = {288, 307}, .kBoxAt = {360, 256}, .nBoxAt = {360, 280}, .resultBoxAt = {360, 320},
     .letter = {.name = "Label26", .text = "T", .at = {312, 264}},
     .index = {.name = "Label27", .text = "n", .at = {344, 280}},
     .upperIndex = {.name = "Label28", .text = "k", .at = {344, 256}},
     .bar = {}},
    {.button = "Button10", .clickHandler = "Button10Click", .routine = RoutineId::kIdenticalOntoDistinct,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, различимые ящики, без пустых"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k различимым ящикам без пустых ящиков."),
     .kBox = "Edit27", .nBox = "Edit28", .resultBox = "Edit29", .initialResult = "1",
     .buttonAt = {288, 403}, .kBoxAt = {360, 352}, .nBoxAt = {360, 376}, .resultBoxAt = {360, 416},
     .letter = {.name = "Label29", .text = "T", .at = {312, 360}},
     .index = {.name = "Label30", .text = "n", .at = {344, 376}},
     .upperIndex = {.name = "Label31", .text = "*k", .at = {336, 352}},
     .bar = {}},
    {.button = "Button11", .clickHandler = "Button11Click", .routine = RoutineId::kDistinctIntoIdentical,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "различимые предметы, неразличимые ящики"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k неразличимым ящикам."),
     .kBox = "Edit30", .nBox = "Edit31", .resultBox = "Edit32", .initialResult = "0",
     .buttonAt = {544, 91}, .kBoxAt = {616, 40}, .nBoxAt = {616, 64}, .resultBoxAt = {616, 104},
     .letter = {.name = "Label32", .text = "V", .at = {568, 48}},
     .index = {.name = "Label33", .text = "n", .at = {600, 64}},
     .upperIndex = {.name = "Label34", .text = "k", .at = {600, 40}},
     .bar = {}},
    {.button = "Button12", .clickHandler = "Button12Click", .routine = RoutineId::kStirling2,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "различимые предметы, неразличимые ящики, без пустых"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k неразличимым ящикам без пустых ящиков: число Стирлинга второго рода."),
     .kBox = "Edit33", .nBox = "Edit34", .resultBox = "Edit35", .initialResult = "0",
     .buttonAt = {544, 187}, .kBoxAt = {616, 136}, .nBoxAt = {616, 160}, .resultBoxAt = {616, 200},
     .letter = {.name = "Label35", .text = "V", .at = {568, 144}},
     .index = {.name = "Label36", .text = "n", .at = {600, 160}},
     .upperIndex = {.name = "Label37", .text = "*k", .at = {592, 136}},
     .bar = {}},
    {.button = "Button13", .clickHandler = "Button13Click", .routine = RoutineId::kPartitionsAtMost,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, неразличимые ящики"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k неразличимым ящикам: разбиений n не более чем на k слагаемых."),
     .kBox = "Edit36", .nBox = "Edit37", .resultBox = "Edit38", .initialResult = "0",
     .buttonAt = {544, 299}, .kBoxAt = {616, 248}, .nBoxAt = {616, 272}, .resultBoxAt = {616, 312},
     .letter = {.name = "Label38", .text = "W", .at = {560, 256}},
     .index = {.name = "Label39", .text = "n", .at = {600, 272}},
     .upperIndex = {.name = "Label40", .text = "k", .at = {600, 248}},
     .bar = {}},
    {.button = "Button14", .clickHandler = "Button14Click", .routine = RoutineId::kPartitionsExactly,
     .quantity = COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, неразличимые ящики, без пустых"),
     .meaning = COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k неразличимым ящикам без пустых ящиков: разбиений n ровно на k слагаемых."),
     .kBox = "Edit39", .nBox = "Edit40", .resultBox = "Edit41", .initialResult = "1",
     .buttonAt = {544, 395}, .kBoxAt = {616, 344}, .nBoxAt = {616, 368}, .resultBoxAt = {616, 408},
     .letter = {.name = "Label41", .text = "W", .at = {560, 352}},
     .index = {.name = "Label42", .text = "n", .at = {600, 368}},
     .upperIndex = {.name = "Label43", .text = "*k", .at = {592, 344}},
     .bar = {}},
});

// Each rectangle is laid along the blocks it heads, so moving a block may mean moving its panel.
// Panel1 runs from 288 to 288 + 241 = 529 across, over the U and T blocks, and Panel2 from 536 to
// 777, over V and W. Panel3 runs from 40 to 233 down, beside U and V, and Panel4 from 248 to 449,
// beside T and W. In an accessible name %1 takes the panel's caption; the description is
// translated as it stands, so a %1 there would stay unfilled. The rows must keep the order of the
// panel stops in kKeyboardOrder.
constexpr auto kPanels = std::to_array<PanelDefinition>({
    {.name = "Panel1", .caption = "различимые ящики", .at = {288, 8}, .size = {241, 25},
     .accessibleName = COMBCALC_TRANSLATABLE("Form1", "%1: столбец блоков U и T"),
     .accessibleDescription = COMBCALC_TRANSLATABLE("Form1", "Заголовок столбца: в блоках U и T ящики различимы.")},
    {.name = "Panel2", .caption = "неразличимые ящики", .at = {536, 8}, .size = {241, 25},
     .accessibleName = COMBCALC_TRANSLATABLE("Form1", "%1: столбец блоков V и W"),
     .accessibleDescription = COMBCALC_TRANSLATABLE("Form1", "Заголовок столбца: в блоках V и W ящики неразличимы.")},
    {.name = "Panel3", .caption = "РАЗЛ", .at = {248, 40}, .size = {33, 193},
     .accessibleName = COMBCALC_TRANSLATABLE("Form1", "%1, различимые предметы: строка блоков U и V"),
     .accessibleDescription = COMBCALC_TRANSLATABLE("Form1", "Заголовок строки: в блоках U и V предметы различимы.")},
    {.name = "Panel4", .caption = "НЕ РА", .at = {248, 248}, .size = {33, 201},
     .accessibleName = COMBCALC_TRANSLATABLE("Form1", "%1, неразличимые предметы: строка блоков T и W"),
     .accessibleDescription = COMBCALC_TRANSLATABLE("Form1", "Заголовок строки: в блоках T и W предметы неразличимы.")},
    {.name = "Panel5", .caption = "n\\k", .at = {248, 8}, .size = {33, 25},
     .accessibleName = COMBCALC_TRANSLATABLE("Form1", "угол таблицы: по строкам предметы n, по столбцам ящики k"),
     .accessibleDescription = COMBCALC_TRANSLATABLE("Form1", "Таблица раскладок n предметов по k ящикам: строки задают вид предметов, столбцы вид ящиков.")},
});

// The numbers in these templates are fixed by the arguments AccessibleTextsOf passes. In a label's
// name %1 is the caption and %2 the block's quantity, so the first block's letter becomes "буква
// A: размещения"; the bar gets the letter as %1, not its own text. In the button's name %1 is the
// button caption. The box names have the quantity as their only argument, and every description
// has the meaning. A translation may put %1 and %2 in another order but must keep their roles. The
// source text is what the translator is asked for, so rewording one here also changes what its
// translations must match.
constexpr AccessibleTextTemplates kAccessibleTexts{
    .letterName = COMBCALC_TRANSLATABLE("Form1", "буква %1: %2"),
    .indexName = COMBCALC_TRANSLATABLE("Form1", "нижний индекс %1: %2"),
    .upperIndexName = COMBCALC_TRANSLATABLE("Form1", "верхний индекс %1: %2"),
    .barName = COMBCALC_TRANSLATABLE("Form1", "черта над буквой %1: %2"),
    .labelDescription = COMBCALC_TRANSLATABLE("Form1", "Часть обозначения. %1"),
    .kBoxName = COMBCALC_TRANSLATABLE("Form1", "k: %1"),
    .kBoxDescription = COMBCALC_TRANSLATABLE("Form1", "Целое число k. %1"),
    .nBoxName = COMBCALC_TRANSLATABLE("Form1", "n: %1"),
    .nBoxDescription = COMBCALC_TRANSLATABLE("Form1", "Целое число n. %1"),
    .resultBoxName = COMBCALC_TRANSLATABLE("Form1", "результат: %1"),
    .resultBoxDescription = COMBCALC_TRANSLATABLE("Form1", "Результат, только для чтения. %1"),
    .buttonName = COMBCALC_TRANSLATABLE("Form1", "%1: %2"),
    .buttonDescription = COMBCALC_TRANSLATABLE("Form1", "Вычисляет результат. %1"),
};

// Positions in this table are the indices that the traversal functions take and return. The first
// block has 0 to 3; the block of Button6 has 20 to 22, three stops for want of a k box; Button14
// is 54, and the panels are 55 to 59. Names follow the rows of kBlocks, not their own numbers,
// which is why Edit17 comes before Edit16 and Button2 before Button1. The flag tells whether Tab
// stops there: going back from Edit4, Tab wraps to 59, passes the five panels and lands on
// Button14, while an arrow key would stop at Panel5.
constexpr auto kKeyboardOrder = std::to_array<KeyboardStop>({
    {"Edit4", true},  {"Edit5", true},  {"Edit6", true},  {"Button2", true},
    {"Edit1", true},  {"Edit2", true},  {"Edit3", true},  {"Button1", true},
    {"Edit7", true},  {"Edit8", true},  {"Edit9", true},  {"Button3", true},
    {"Edit10", true}, {"Edit11", true}, {"Edit12", true}, {"Button4", true},
    {"Edit13", true}, {"Edit14", true}, {"Edit15", true}, {"Button5", true},
    {"Edit17", true}, {"Edit18", true}, {"Button6", true},
    {"Edit16", true}, {"Edit19", true}, {"Edit20", true}, {"Button7", true},
    {"Edit21", true}, {"Edit22", true}, {"Edit23", true}, {"Button8", true},
    {"Edit24", true}, {"Edit25", true}, {"Edit26", true}, {"Button9", true},
    {"Edit27", true}, {"Edit28", true}, {"Edit29", true}, {"Button10", true},
    {"Edit30", true}, {"Edit31", true}, {"Edit32", true}, {"Button11", true},
    {"Edit33", true}, {"Edit34", true}, {"Edit35", true}, {"Button12", true},
    {"Edit36", true}, {"Edit37", true}, {"Edit38", true}, {"Button13", true},
    {"Edit39", true}, {"Edit40", true}, {"Edit41", true}, {"Button14", true},
    {"Panel1", false}, {"Panel2", false}, {"Panel3", false}, {"Panel4", false}, {"Panel5", false},
});
// clang-format on

// The keyboard order is a table of its own, for the window and the page to
// walk, but it holds no choice of its own: it follows the block table, and
// then the panel table by the arrow keys only.
constexpr bool KeyboardOrderFollowsTables() {
  // The next stop not yet matched. Both loops share it through the lambda, so the panels must
  // begin exactly where the blocks end, at 55.
  std::size_t at = 0;
  // Matches one expected control against the order and moves on by one. It has a side effect, so
  // the calls below must be made once for each control and in keyboard order.
  const auto next = [&](std::string_view control, bool tabStop) {
    // An order that is too short is answered with false here. Reading past the array instead would
    // not be a constant expression, and the build would stop with an error other than the
    // assertion's own message.
    if (at == kKeyboardOrder.size()) return false;
    const KeyboardStop& stop = kKeyboardOrder[at++];
    // The flag is compared as well as the name: a box marked false would drop out of the Tab
    // order, and a panel marked true would join it.
    return stop.control == control && stop.tabStop == tabStop;
  };
  // Walks the blocks in table order, so swapping two rows of kBlocks means swapping their stops
  // too. Coordinates are not looked at: the order need not follow the layout on screen.
  for (const BlockDefinition& b : kBlocks) {
    // The test for an empty name comes first, so a block without a k box uses up no stop. The name
    // decides this, not the position: the block of Button6 has a kBoxAt but an empty kBox, and its
    // first stop is Edit17.
    if (!b.kBox.empty() && !next(b.kBox, true)) return false;
    // The operands run from left to right, which sets the order within a block: n box, result box,
    // button. The first mismatch ends the walk, so a cursor already moved past it does no harm.
    if (!next(b.nBox, true) || !next(b.resultBox, true) || !next(b.button, true)) return false;
  }
  // Panels come after every block and must carry false, since only the arrow keys reach them.
  for (const PanelDefinition& p : kPanels) {
    if (!next(p.name, false)) return false;
  }
  // Catches stops left over at the end, which the loops cannot see: with a 61st entry every name
  // would still match, but the cursor would stand at 60.
  return at == kKeyboardOrder.size();
}
// Whoever adds, removes or reorders a block or panel must change kKeyboardOrder in the same step,
// or the build stops here.
static_assert(KeyboardOrderFollowsTables(),
              "the keyboard order must walk the blocks' k box, n box, result box and OK button in "
              "block order, then the header panels");
}  // namespace

// The span views a constant array that lives as long as the program, so callers may keep it and
// the string views in its rows. Row order matters to them: AccessibleTextsOf returns its texts in
// this order.
std::span<const BlockDefinition> BlockDefinitions() {
  return kBlocks;
}

// In the order of the panel stops, which are the last five of KeyboardOrder(), so panel i has
// keyboard position 55 + i.
std::span<const PanelDefinition> PanelDefinitions() {
  return kPanels;
}

// Returns the templates unfilled and in the source language; the caller translates each one first
// and fills in its arguments afterwards, so that the lookup sees the text with its %1 still in
// place.
const AccessibleTextTemplates& AccessibleTexts() {
  return kAccessibleTexts;
}

// Must not be empty: ArrowStopAfter takes a remainder by its size. ArrowKeysMoveFrom indexes it
// without a range check, so a position passed there has to be below that size, 60 now.
std::span<const KeyboardStop> KeyboardOrder() {
  return kKeyboardOrder;
}

}  // namespace combcalc
