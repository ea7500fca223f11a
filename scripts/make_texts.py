#!/usr/bin/env python3
"""Writes the reference texts that Voxtrel ships: the Mandarin IPA index (Ipacode.txt), the palatogram
index (PalaIndx.txt) and the introduction to electropalatography (Epg.wri), into resources/.

They are Chinese texts with CRLF line ends, as the program's reports are. Ipacode.txt needs IPA letters that
GBK lacks, so it is written in GB18030, of which GBK is a part; the other two are plain GBK."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources")

IPA = """汉语普通话常用国际音标索引
========================================

一、声母（21 个，附零声母）

  拼音   国际音标   发音部位与方法
  b      [p]        双唇  不送气清塞音
  p      [pʰ]       双唇  送气清塞音
  m      [m]        双唇  浊鼻音
  f      [f]        唇齿  清擦音
  d      [t]        舌尖中（齿龈）  不送气清塞音
  t      [tʰ]       舌尖中（齿龈）  送气清塞音
  n      [n]        舌尖中（齿龈）  浊鼻音
  l      [l]        舌尖中（齿龈）  浊边音
  g      [k]        舌根（软腭）  不送气清塞音
  k      [kʰ]       舌根（软腭）  送气清塞音
  h      [x]        舌根（软腭）  清擦音
  j      [tɕ]       舌面（龈腭）  不送气清塞擦音
  q      [tɕʰ]      舌面（龈腭）  送气清塞擦音
  x      [ɕ]        舌面（龈腭）  清擦音
  zh     [ʈʂ]       舌尖后（卷舌）  不送气清塞擦音
  ch     [ʈʂʰ]      舌尖后（卷舌）  送气清塞擦音
  sh     [ʂ]        舌尖后（卷舌）  清擦音
  r      [ʐ]        舌尖后（卷舌）  浊擦音（或通音 [ɻ]）
  z      [ts]       舌尖前（齿）  不送气清塞擦音
  c      [tsʰ]      舌尖前（齿）  送气清塞擦音
  s      [s]        舌尖前（齿）  清擦音
  零声母 [ʔ] [j] [w] [ɥ]  视韵母而定

二、韵母

  单韵母
  a [a]   o [o]   e [ɤ]   ê [ɛ]   i [i]   u [u]   ü [y]
  -i（前，zi ci si） [ɿ]      -i（后，zhi chi shi ri） [ʅ]      er [ɚ]

  复韵母
  ai [ai]   ei [ei]   ao [au]   ou [ou]
  ia [ia]   ie [iɛ]   iao [iau]   iou (-iu) [iou]
  ua [ua]   uo [uo]   uai [uai]   uei (-ui) [uei]
  üe [yɛ]

  鼻韵母
  an [an]   en [ən]   ang [aŋ]   eng [əŋ]   ong [uŋ]
  ian [iɛn]   in [in]   iang [iaŋ]   ing [iŋ]   iong [yŋ]
  uan [uan]   uen (-un) [uən]   uang [uaŋ]   ueng [uəŋ]
  üan [yɛn]   ün [yn]

三、声调（五度值）

  阴平  55   ˥        例：妈 mā
  阳平  35   ˧˥       例：麻 má
  上声  214  ˨˩˦      例：马 mǎ
  去声  51   ˥˩       例：骂 mà
  轻声  依前字而定    例：妈妈 māma

四、常用附加符号

  [ʰ] 送气    [̃] 鼻化    [ː] 长    [ˀ] 喉化    [̥] 清化
"""

# The program's IPA codes: the first row of GBK's user-defined area, 0xAAA1 … 0xAAFE, one symbol each. The
# same table is src/text/ipa_codes.cpp; a test checks that this index and the help page print it.
IPA_CODES = [
    ("元音", "ɑ ɐ ɒ ə ɛ ɤ ɯ ɨ ʉ ɵ ø œ ɶ ɘ ɜ ɞ æ ʏ ɝ ᴀ ʊ ᴇ"),
    ("鼻音、擦音", "ŋ ɲ ɳ ɱ ɴ ʂ ʐ ɕ ʑ ʃ ʒ θ ð ɣ χ"),
    ("元音", "ɔ ʌ"),
    ("擦音、边擦音、卷舌塞音", "ʁ ħ ʕ ɦ ɸ β ç ʝ ɬ ɮ ʈ ɖ"),
    ("舌尖元音", "ɿ ʅ ʮ ʯ"),
    ("元音", "ɪ"),
    ("通音、闪音、颤音", "ɻ ɹ ɭ ʎ ɾ ɽ ʀ ʋ ɥ ɰ"),
    ("卷舌元音", "ɚ"),
    ("喉塞音、塞音、内爆音", "ʔ ɟ ɡ ɢ ɓ ɗ ɠ"),
    ("塞擦音连写", "ʦ ʨ ʧ ʤ ʣ ʥ"),
    ("附加符号、长音、重音", "ʰ ʷ ʲ ː ˑ ˈ ˌ \u0303 \u0325"),
    ("声调符号", "˥ ˦ ˧ ˨ ˩"),
]


def ipa_code_rows():
    """[(code, symbol, group name)] in code order."""
    rows = []
    code = 0xAAA1
    for name, symbols in IPA_CODES:
        for symbol in symbols.split():
            rows.append((code, symbol, name))
            code += 1
    assert code == 0xAAFF, hex(code)
    return rows


def ipa_code_section():
    lines = ["五、本系统的国际音标编码", "",
             "  标注、国际音标文件和元音图的元音标签用 GBK 用户自定义区第一行的双字节编码",
             "  AAA1 至 AAFE 表示国际音标，每个编码一个符号（附加符号 AAF8、AAF9 加在前一个字母上）：",
             ""]
    group = None
    line = ""
    for code, symbol, name in ipa_code_rows():
        if name != group:
            if line:
                lines.append(line)
            lines.append("  " + name + "：")
            group = name
            line = "   "
        shown = ("◌" + symbol) if symbol in ("\u0303", "\u0325") else symbol
        entry = "%04X %s" % (code, symbol) if shown == symbol else "%04X %s（%s）" % (code, symbol, shown)
        if len(line) > 60:
            lines.append(line)
            line = "   "
        line += "  " + entry
    lines.append(line)
    return "\n".join(lines) + "\n"


def ipa_code_help_table():
    """The rows of the help page's table."""
    out = []
    for code, symbol, name in ipa_code_rows():
        out.append("<tr><td>%04X</td><td>%s</td><td>%s</td></tr>" % (code, symbol, name))
    return "\n".join(out)


PALA = """腭位图索引
========================================

一、假腭电极的排列

  腭位图共 8 行电极，从上齿龈（第 1 行）到软硬腭交界（第 8 行）。
  第 1 行 6 个电极，第 2 至第 8 行各 8 个电极，共 62 个。
  图上黑点表示舌与该电极接触，白点表示未接触；每 10 毫秒一帧。

二、腭位分区

  第 1－2 行   齿龈区        舌尖、舌叶与上齿龈接触
  第 3－4 行   龈后区        舌叶、舌尖后与齿龈后部接触
  第 5－6 行   硬腭区        舌面前部与硬腭接触
  第 7－8 行   软腭前区      舌面后部与硬腭后部、软腭前部接触
  左右两侧     边缘区        发元音和擦音时舌的两侧与牙龈接触

三、普通话辅音的典型腭位

  d t n        第 1－2 行完全闭塞，两侧接触
  l            第 1－2 行中部接触，两侧留有气流通道
  z c s        第 1－2 行接触，s 中部留窄缝
  zh ch sh r   第 2－4 行接触，sh r 中部留窄缝
  j q x        第 3－6 行大面积接触，x 中部留窄缝
  g k h        第 7－8 行接触或接近（后部电极有限，常只见两侧）
  b p m f      双唇、唇齿音，舌不接触假腭，腭位图只显示相邻元音的影响

四、元音的腭位

  i ü          两侧接触多，中部留通道，接触面从第 2 行延伸到第 8 行
  e ê          两侧接触，面积比 i 小
  a o u        接触很少，常只有后部两侧几个电极

五、在本系统中查看腭位

  用"打开腭位数据文件"读入 .nsp 腭位文件后，可以同时显示波形、语谱图和腭位图，
  用鼠标选择时刻查看该帧腭位，也可以边放音边动态显示腭位变化。
"""

EPG = """电子腭位图（EPG）简介
========================================

电子腭位仪（Electropalatograph，EPG）用来记录说话时舌与上腭接触的部位和时间。
受试者佩戴按自己上腭制作的薄塑料假腭，假腭上埋有 62 个电极。说话时，舌一接触某个
电极，仪器就记录下来。每隔 10 毫秒记录一帧，每帧是一张"腭位图"，同时还录下语音。

一、腭位数据能说明什么

  1. 发音部位：辅音的成阻部位在齿龈、龈后、硬腭还是软腭前部。
  2. 发音方法：塞音、鼻音为完全闭塞；擦音中部留有窄缝；边音两侧留有通道。
  3. 协同发音：辅音的腭位如何受前后元音影响，元音之间舌位如何过渡。
  4. 时间过程：成阻、持阻、除阻各阶段的长短，与语图和波形对照。

二、常用的腭位参数

  接触总数     一帧中被接触的电极数。
  分区接触     齿龈、龈后、硬腭、软腭前各区的接触电极数。
  重心         接触电极按行加权的平均位置，越小越靠前。
  变化速率     相邻帧接触电极数的变化，反映舌的运动速度。

三、在本系统中使用腭位数据

  1. 用"打开腭位数据文件"读入 .nsp 文件（语音和腭位帧在同一文件中）。
  2. 在波形上选择一段，查看对应时刻的腭位图；可以显示波形、语谱图和腭位图。
  3. 放音时腭位图随声音动态变化。
  4. 腭位统计可以计算所选各段每行的接触次数，保存为 .pal 文件并生成报告。

四、注意

  假腭只覆盖到软硬腭交界，软腭音（g k h）的接触常常记录不全；
  不同受试者的假腭电极位置不完全相同，比较时应以分区为单位。
"""


def write(name, text, encoding):
    data = text.replace("\r\n", "\n").replace("\n", "\r\n").encode(encoding)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def write_help_table():
    """Fills the IPA table of resources/help/vowel.html between its two marker comments."""
    path = os.path.join(OUT, "help", "vowel.html")
    with open(path, encoding="utf-8") as f:
        page = f.read()
    begin, end = "<!-- ipa-table -->", "<!-- /ipa-table -->"
    head, rest = page.split(begin)
    _, tail = rest.split(end)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + begin + "\n" + ipa_code_help_table() + "\n" + end + tail)


if __name__ == "__main__":
    write("Ipacode.txt", IPA + "\n" + ipa_code_section(), "gb18030")
    write_help_table()
    write("PalaIndx.txt", PALA, "gbk")
    write("Epg.wri", EPG, "gbk")
