/*
 * Holds the window's contents as constant data: the calculation blocks, the heading panels, the
 * templates of the accessible texts and the keyboard order. The tables sit in an unnamed namespace
 * and are reached from outside through the four accessors at the end, which copy nothing. The
 * keyboard order refers to the other tables by object name, such as Edit4 or Button2, so renaming
 * a box, button or panel means changing its stop too; the compiler does not compare the names.
 * Russian texts inside COMBCALC_TRANSLATABLE are source texts for translation, while the panels'
 * visible captions stand outside it.
 */
#include "window/definition/main_window_definition.h"

#include <array>

namespace combcalc {

namespace {
// clang-format off
constexpr auto kBlocks = std::to_array<BlockDefinition>({
    {"Button2", "Button2Click", "Arrangements",
     COMBCALC_TRANSLATABLE("Form1", "размещения"),
     COMBCALC_TRANSLATABLE("Form1", "Число размещений из n по k: упорядоченных выборок k предметов из n без повторений."),
     "Edit4", "Edit5", "Edit6", "1",
     {8, 192}, {80, 136}, {80, 160}, {80, 200},
     {"Label5", "A", {40, 144}}, {"Label6", "n", {64, 160}}, {"Label7", "k", {64, 136}}, {}},
    {"Button1", "Button1Click", "IntPower",
     COMBCALC_TRANSLATABLE("Form1", "размещения с повторениями"),
     COMBCALC_TRANSLATABLE("Form1", "Число размещений с повторениями из n по k, n в степени k."),
     "Edit1", "Edit2", "Edit3", "1",
     {8, 72}, {80, 16}, {80, 40}, {80, 80},
     {"Label1", "A", {40, 24}}, {"Label2", "n", {64, 40}}, {"Label3", "k", {64, 16}},
     {"Label4", "_", {40, -8}}},
    {"Button3", "Button3Click", "Combinations",
     COMBCALC_TRANSLATABLE("Form1", "сочетания"),
     COMBCALC_TRANSLATABLE("Form1", "Число сочетаний из n по k: неупорядоченных выборок k предметов из n без повторений."),
     "Edit7", "Edit8", "Edit9", "1",
     {8, 432}, {80, 376}, {80, 400}, {80, 440},
     {"Label8", "C", {40, 384}}, {"Label9", "n", {64, 400}}, {"Label10", "k", {64, 376}}, {}},
    {"Button4", "Button4Click", "CombinationsRep",
     COMBCALC_TRANSLATABLE("Form1", "сочетания с повторениями"),
     COMBCALC_TRANSLATABLE("Form1", "Число сочетаний с повторениями из n по k: неупорядоченных выборок k предметов из n видов."),
     "Edit10", "Edit11", "Edit12", "1",
     {8, 312}, {80, 256}, {80, 280}, {80, 320},
     {"Label11", "C", {40, 264}}, {"Label12", "n", {64, 280}}, {"Label13", "k", {64, 256}},
     {"Label14", "_", {40, 232}}},
    {"Button5", "Button5Click", "Rencontres",
     COMBCALC_TRANSLATABLE("Form1", "перестановки с k неподвижными точками"),
     COMBCALC_TRANSLATABLE("Form1", "Число перестановок n предметов ровно с k неподвижными точками."),
     "Edit13", "Edit14", "Edit15", "1",
     {136, 536}, {208, 480}, {208, 504}, {208, 544},
     {"Label15", "D", {168, 488}}, {"Label16", "n", {192, 504}}, {"Label17", "k", {192, 480}}, {}},
    {"Button6", "Button6Click", "Derangements",
     COMBCALC_TRANSLATABLE("Form1", "беспорядки"),
     COMBCALC_TRANSLATABLE("Form1", "Число беспорядков: перестановок n предметов без неподвижных точек."),
     "", "Edit17", "Edit18", "1",
     {384, 536}, {456, 480}, {456, 504}, {456, 544},
     {"Label18", "D", {416, 488}}, {"Label19", "n", {440, 504}}, {}, {}},
    {"Button7", "Button7Click", "DistinctIntoDistinct",
     COMBCALC_TRANSLATABLE("Form1", "различимые предметы, различимые ящики"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k различимым ящикам."),
     "Edit16", "Edit19", "Edit20", "1",
     {288, 91}, {360, 40}, {360, 64}, {360, 104},
     {"Label20", "U", {312, 48}}, {"Label21", "n", {344, 64}}, {"Label22", "k", {344, 40}}, {}},
    {"Button8", "Button8Click", "Surjections",
     COMBCALC_TRANSLATABLE("Form1", "различимые предметы, различимые ящики, без пустых"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k различимым ящикам без пустых ящиков."),
     "Edit21", "Edit22", "Edit23", "0",
     {288, 187}, {360, 136}, {360, 160}, {360, 200},
     {"Label23", "U", {312, 144}}, {"Label24", "n", {344, 160}}, {"Label25", "*k", {336, 136}}, {}},
    {"Button9", "Button9Click", "IdenticalIntoDistinct",
     COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, различимые ящики"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k различимым ящикам."),
     "Edit24", "Edit25", "Edit26", "1",
     {288, 307}, {360, 256}, {360, 280}, {360, 320},
     {"Label26", "T", {312, 264}}, {"Label27", "n", {344, 280}}, {"Label28", "k", {344, 256}}, {}},
    {"Button10", "Button10Click", "IdenticalOntoDistinct",
     COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, различимые ящики, без пустых"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k различимым ящикам без пустых ящиков."),
     "Edit27", "Edit28", "Edit29", "1",
     {288, 403}, {360, 352}, {360, 376}, {360, 416},
     {"Label29", "T", {312, 360}}, {"Label30", "n", {344, 376}}, {"Label31", "*k", {336, 352}}, {}},
    {"Button11", "Button11Click", "DistinctIntoIdentical",
     COMBCALC_TRANSLATABLE("Form1", "различимые предметы, неразличимые ящики"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k неразличимым ящикам."),
     "Edit30", "Edit31", "Edit32", "0",
     {544, 91}, {616, 40}, {616, 64}, {616, 104},
     {"Label32", "V", {568, 48}}, {"Label33", "n", {600, 64}}, {"Label34", "k", {600, 40}}, {}},
    {"Button12", "Button12Click", "Stirling2",
     COMBCALC_TRANSLATABLE("Form1", "различимые предметы, неразличимые ящики, без пустых"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n различимых предметов по k неразличимым ящикам без пустых ящиков: число Стирлинга второго рода."),
     "Edit33", "Edit34", "Edit35", "0",
     {544, 187}, {616, 136}, {616, 160}, {616, 200},
     {"Label35", "V", {568, 144}}, {"Label36", "n", {600, 160}}, {"Label37", "*k", {592, 136}}, {}},
    {"Button13", "Button13Click", "PartitionsAtMost",
     COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, неразличимые ящики"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k неразличимым ящикам: разбиений n не более чем на k слагаемых."),
     "Edit36", "Edit37", "Edit38", "0",
     {544, 299}, {616, 248}, {616, 272}, {616, 312},
     {"Label38", "W", {560, 256}}, {"Label39", "n", {600, 272}}, {"Label40", "k", {600, 248}}, {}},
    {"Button14", "Button14Click", "PartitionsExactly",
     COMBCALC_TRANSLATABLE("Form1", "неразличимые предметы, неразличимые ящики, без пустых"),
     COMBCALC_TRANSLATABLE("Form1", "Число раскладок n неразличимых предметов по k неразличимым ящикам без пустых ящиков: разбиений n ровно на k слагаемых."),
     "Edit39", "Edit40", "Edit41", "1",
     {544, 395}, {616, 344}, {616, 368}, {616, 408},
     {"Label41", "W", {560, 352}}, {"Label42", "n", {600, 368}}, {"Label43", "*k", {592, 344}}, {}},
});

// Each heading gives its position and then its width and height, chosen to line up with the
// blocks. Panel1 starts at x 288 and is 241 wide, so it ends at 529, above the U and T blocks,
// whose buttons stand at x 288; Panel2 runs from 536 to 777 above V and W. Panel3 spans y 40 to
// 233 beside U and V, Panel4 y 248 to 449 beside T and W. Moving a block may therefore mean moving
// its headings. Panel5 fills the corner, and its name has no %1, unlike the other four.
constexpr auto kPanels = std::to_array<PanelDefinition>({
    {"Panel1", "различимые ящики", {288, 8}, {241, 25},
     COMBCALC_TRANSLATABLE("Form1", "%1: столбец блоков U и T"),
     COMBCALC_TRANSLATABLE("Form1", "Заголовок столбца: в блоках U и T ящики различимы.")},
    {"Panel2", "неразличимые ящики", {536, 8}, {241, 25},
     COMBCALC_TRANSLATABLE("Form1", "%1: столбец блоков V и W"),
     COMBCALC_TRANSLATABLE("Form1", "Заголовок столбца: в блоках V и W ящики неразличимы.")},
    {"Panel3", "РАЗЛ", {248, 40}, {33, 193},
     COMBCALC_TRANSLATABLE("Form1", "%1, различимые предметы: строка блоков U и V"),
     COMBCALC_TRANSLATABLE("Form1", "Заголовок строки: в блоках U и V предметы различимы.")},
    {"Panel4", "НЕ РА", {248, 248}, {33, 201},
     COMBCALC_TRANSLATABLE("Form1", "%1, неразличимые предметы: строка блоков T и W"),
     COMBCALC_TRANSLATABLE("Form1", "Заголовок строки: в блоках T и W предметы неразличимы.")},
    {"Panel5", "n\\k", {248, 8}, {33, 25},
     COMBCALC_TRANSLATABLE("Form1", "угол таблицы: по строкам предметы n, по столбцам ящики k"),
     COMBCALC_TRANSLATABLE("Form1", "Таблица раскладок n предметов по k ящикам: строки задают вид предметов, столбцы вид ящиков.")},
});

// Filled by position, so the order of these lines must follow the members of
// AccessibleTextTemplates; a swapped pair can still compile and would put the wrong words on a
// control. The numbered markers let a translation reorder the parts: with A for %1 and размещения
// for %2 the first line reads "буква A: размещения". Qt finds a translation by its source text, so
// after an edit here the Russian is heard until the translation files are updated as well.
constexpr AccessibleTextTemplates kAccessibleTexts{
    COMBCALC_TRANSLATABLE("Form1", "буква %1: %2"),
    COMBCALC_TRANSLATABLE("Form1", "нижний индекс %1: %2"),
    COMBCALC_TRANSLATABLE("Form1", "верхний индекс %1: %2"),
    COMBCALC_TRANSLATABLE("Form1", "черта над буквой %1: %2"),
    COMBCALC_TRANSLATABLE("Form1", "Часть обозначения. %1"),
    COMBCALC_TRANSLATABLE("Form1", "k: %1"),
    COMBCALC_TRANSLATABLE("Form1", "Целое число k. %1"),
    COMBCALC_TRANSLATABLE("Form1", "n: %1"),
    COMBCALC_TRANSLATABLE("Form1", "Целое число n. %1"),
    COMBCALC_TRANSLATABLE("Form1", "результат: %1"),
    COMBCALC_TRANSLATABLE("Form1", "Результат, только для чтения. %1"),
    COMBCALC_TRANSLATABLE("Form1", "%1: %2"),
    COMBCALC_TRANSLATABLE("Form1", "Вычисляет результат. %1"),
};

// The stops follow the block order of kBlocks, which begins with Button2 although Button1 stands
// higher in the window. Within a block they go from the k box through the n box and the result box
// to the button. The Button6 block has no k box, so its group is Edit17, Edit18, Button6, which
// makes 14 * 4 - 1 = 55 stops marked true; the five panels follow, marked false. A new block needs
// its stops here as well as its row there.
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
}  // namespace

// The view refers to a table that lives for the whole program, so it may be kept. Rows come in
// table order, not by button number: index 0 is Button2, index 1 is Button1. A row may lack parts:
// Button6 counts by n alone and has no k box or k label, and only Button1 and Button4 have the
// fourth label, "_".
std::span<const BlockDefinition> BlockDefinitions() {
  return kBlocks;
}

// std::to_array counts the rows, so a panel added to the table lengthens this view with no change
// here.
std::span<const PanelDefinition> PanelDefinitions() {
  return kPanels;
}

// The templates come out in Russian with their markers unfilled. Translate first and fill %1 and
// %2 afterwards, since a text already filled in no longer matches its translation's key.
const AccessibleTextTemplates& AccessibleTexts() {
  return kAccessibleTexts;
}

// A caller that walks the whole view meets the panels too, as entries 55 to 59, and can tell them
// from the boxes and buttons by the false flag.
std::span<const KeyboardStop> KeyboardOrder() {
  return kKeyboardOrder;
}

}  // namespace combcalc
