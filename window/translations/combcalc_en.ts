<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ExactCount</name>
    <message>
        <source>Точное значение: %1</source>
        <translation>Exact value: %1</translation>
    </message>
    <message>
        <source>%1…%2, число цифр: %3</source>
        <translation>%1…%2, number of digits: %3</translation>
    </message>
    <message>
        <source>нет (отрицательный аргумент)</source>
        <translation>none (negative argument)</translation>
    </message>
    <message>
        <source>не вычислено, число цифр: около %1</source>
        <translation>not computed, number of digits: about %1</translation>
    </message>
    <message>
        <source>не вычислено</source>
        <translation>not computed</translation>
    </message>
    <message>
        <source>вычисляется…</source>
        <translation>computing…</translation>
    </message>
    <message>
        <source>Копировать точное значение</source>
        <translation>Copy exact value</translation>
    </message>
    <message>
        <source>Показанное число — то, что дают шаги вычисления; точное значение равно 0.</source>
        <translation>The shown number is what the calculation steps give; the exact value is 0.</translation>
    </message>
    <message>
        <source>Показанное число — то, что дают шаги вычисления; это не точное значение, округлённое до 15 значащих цифр.</source>
        <translation>The shown number is what the calculation steps give; it is not the exact value rounded to 15 significant digits.</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>размещения</source>
        <translation>arrangements</translation>
    </message>
    <message>
        <source>Число размещений из n по k: упорядоченных выборок k предметов из n без повторений.</source>
        <translation>The number of arrangements of k out of n: ordered selections of k of n things without repetition.</translation>
    </message>
    <message>
        <source>размещения с повторениями</source>
        <translation>arrangements with repetition</translation>
    </message>
    <message>
        <source>Число размещений с повторениями из n по k, n в степени k.</source>
        <translation>The number of arrangements of k out of n with repetition, n to the power k.</translation>
    </message>
    <message>
        <source>сочетания</source>
        <translation>combinations</translation>
    </message>
    <message>
        <source>Число сочетаний из n по k: неупорядоченных выборок k предметов из n без повторений.</source>
        <translation>The number of combinations of k out of n: unordered selections of k of n things without repetition.</translation>
    </message>
    <message>
        <source>сочетания с повторениями</source>
        <translation>combinations with repetition</translation>
    </message>
    <message>
        <source>Число сочетаний с повторениями из n по k: неупорядоченных выборок k предметов из n видов.</source>
        <translation>The number of combinations of k out of n with repetition: unordered selections of k things of n kinds.</translation>
    </message>
    <message>
        <source>перестановки с k неподвижными точками</source>
        <translation>permutations with k fixed points</translation>
    </message>
    <message>
        <source>Число перестановок n предметов ровно с k неподвижными точками.</source>
        <translation>The number of permutations of n things with exactly k fixed points.</translation>
    </message>
    <message>
        <source>беспорядки</source>
        <translation>derangements</translation>
    </message>
    <message>
        <source>Число беспорядков: перестановок n предметов без неподвижных точек.</source>
        <translation>The number of derangements: permutations of n things without a fixed point.</translation>
    </message>
    <message>
        <source>различимые предметы, различимые ящики</source>
        <translation>distinguishable objects, distinguishable boxes</translation>
    </message>
    <message>
        <source>Число раскладок n различимых предметов по k различимым ящикам.</source>
        <translation>The number of ways to put n distinguishable objects into k distinguishable boxes.</translation>
    </message>
    <message>
        <source>различимые предметы, различимые ящики, без пустых</source>
        <translation>distinguishable objects, distinguishable boxes, none empty</translation>
    </message>
    <message>
        <source>Число раскладок n различимых предметов по k различимым ящикам без пустых ящиков.</source>
        <translation>The number of ways to put n distinguishable objects into k distinguishable boxes with no box empty.</translation>
    </message>
    <message>
        <source>неразличимые предметы, различимые ящики</source>
        <translation>identical objects, distinguishable boxes</translation>
    </message>
    <message>
        <source>Число раскладок n неразличимых предметов по k различимым ящикам.</source>
        <translation>The number of ways to put n identical objects into k distinguishable boxes.</translation>
    </message>
    <message>
        <source>неразличимые предметы, различимые ящики, без пустых</source>
        <translation>identical objects, distinguishable boxes, none empty</translation>
    </message>
    <message>
        <source>Число раскладок n неразличимых предметов по k различимым ящикам без пустых ящиков.</source>
        <translation>The number of ways to put n identical objects into k distinguishable boxes with no box empty.</translation>
    </message>
    <message>
        <source>различимые предметы, неразличимые ящики</source>
        <translation>distinguishable objects, identical boxes</translation>
    </message>
    <message>
        <source>Число раскладок n различимых предметов по k неразличимым ящикам.</source>
        <translation>The number of ways to put n distinguishable objects into k identical boxes.</translation>
    </message>
    <message>
        <source>различимые предметы, неразличимые ящики, без пустых</source>
        <translation>distinguishable objects, identical boxes, none empty</translation>
    </message>
    <message>
        <source>Число раскладок n различимых предметов по k неразличимым ящикам без пустых ящиков: число Стирлинга второго рода.</source>
        <translation>The number of ways to put n distinguishable objects into k identical boxes with no box empty: the Stirling number of the second kind.</translation>
    </message>
    <message>
        <source>неразличимые предметы, неразличимые ящики</source>
        <translation>identical objects, identical boxes</translation>
    </message>
    <message>
        <source>Число раскладок n неразличимых предметов по k неразличимым ящикам: разбиений n не более чем на k слагаемых.</source>
        <translation>The number of ways to put n identical objects into k identical boxes: partitions of n into at most k parts.</translation>
    </message>
    <message>
        <source>неразличимые предметы, неразличимые ящики, без пустых</source>
        <translation>identical objects, identical boxes, none empty</translation>
    </message>
    <message>
        <source>Число раскладок n неразличимых предметов по k неразличимым ящикам без пустых ящиков: разбиений n ровно на k слагаемых.</source>
        <translation>The number of ways to put n identical objects into k identical boxes with no box empty: partitions of n into exactly k parts.</translation>
    </message>
    <message>
        <source>%1: столбец блоков U и T</source>
        <translation>%1: column of the U and T blocks</translation>
    </message>
    <message>
        <source>Заголовок столбца: в блоках U и T ящики различимы.</source>
        <translation>Column header: the boxes of the U and T blocks are distinguishable.</translation>
    </message>
    <message>
        <source>%1: столбец блоков V и W</source>
        <translation>%1: column of the V and W blocks</translation>
    </message>
    <message>
        <source>Заголовок столбца: в блоках V и W ящики неразличимы.</source>
        <translation>Column header: the boxes of the V and W blocks are identical.</translation>
    </message>
    <message>
        <source>%1, различимые предметы: строка блоков U и V</source>
        <translation>%1, distinguishable objects: row of the U and V blocks</translation>
    </message>
    <message>
        <source>Заголовок строки: в блоках U и V предметы различимы.</source>
        <translation>Row header: the objects of the U and V blocks are distinguishable.</translation>
    </message>
    <message>
        <source>%1, неразличимые предметы: строка блоков T и W</source>
        <translation>%1, identical objects: row of the T and W blocks</translation>
    </message>
    <message>
        <source>Заголовок строки: в блоках T и W предметы неразличимы.</source>
        <translation>Row header: the objects of the T and W blocks are identical.</translation>
    </message>
    <message>
        <source>угол таблицы: по строкам предметы n, по столбцам ящики k</source>
        <translation>table corner: objects n by rows, boxes k by columns</translation>
    </message>
    <message>
        <source>Таблица раскладок n предметов по k ящикам: строки задают вид предметов, столбцы вид ящиков.</source>
        <translation>The table of ways to put n objects into k boxes: the rows give the kind of objects, the columns the kind of boxes.</translation>
    </message>
    <message>
        <source>буква %1: %2</source>
        <translation>letter %1: %2</translation>
    </message>
    <message>
        <source>нижний индекс %1: %2</source>
        <translation>lower index %1: %2</translation>
    </message>
    <message>
        <source>верхний индекс %1: %2</source>
        <translation>upper index %1: %2</translation>
    </message>
    <message>
        <source>черта над буквой %1: %2</source>
        <translation>bar over the letter %1: %2</translation>
    </message>
    <message>
        <source>Часть обозначения. %1</source>
        <translation>Part of the notation. %1</translation>
    </message>
    <message>
        <source>k: %1</source>
        <translation>k: %1</translation>
    </message>
    <message>
        <source>Целое число k. %1</source>
        <translation>A whole number k. %1</translation>
    </message>
    <message>
        <source>n: %1</source>
        <translation>n: %1</translation>
    </message>
    <message>
        <source>Целое число n. %1</source>
        <translation>A whole number n. %1</translation>
    </message>
    <message>
        <source>результат: %1</source>
        <translation>result: %1</translation>
    </message>
    <message>
        <source>Результат, только для чтения. %1</source>
        <translation>The result, read-only. %1</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Вычисляет результат. %1</source>
        <translation>Computes the result. %1</translation>
    </message>
</context>
<context>
    <name>WebPage</name>
    <message>
        <source>Этот браузер не выполняет вычисления страницы, открытой из файла. Откройте папку калькулятора через веб-сервер, например: python3 -m http.server -d build-web</source>
        <translation>This browser does not run the computations of a page opened from a file. Serve the calculator&apos;s folder from a web server, for example: python3 -m http.server -d build-web</translation>
    </message>
    <message>
        <source>Установлена новая версия калькулятора.</source>
        <translation>A new version of the calculator is installed.</translation>
    </message>
    <message>
        <source>Перезагрузить</source>
        <translation>Reload</translation>
    </message>
</context>
</TS>
