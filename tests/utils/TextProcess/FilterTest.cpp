/*
 * Checks what the message filter keeps of rich text: elements, attributes, styles, tables, blocks
 * and anchors. Each test sends markup through the preprocessing and compares the result exactly,
 * mostly as input and output pairs given to expectPreprocessed(). Where something is left out,
 * some tests also read the logged warnings and clear the log first, so that earlier messages do
 * not count. Configuration values, allowed tags and the hyperlink option can change between two
 * calls within a test, and the next call follows them.
 */
#include "RichTextFixture.h"

namespace VaskelUnified::Testing {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Filter = RichTextFixture;

TEST_F(Filter, KeepsListedElementsAndOnlyTheTextOfOthers) {
    // Names keep the case they were written in, and an empty p gets an end tag while br does not.
    // CDATA becomes ordinary text and is escaped, whereas comments and processing instructions
    // vanish. In an address "~" is written as "%7E", its byte in hexadecimal, and a "JavaScript:"
    // even in the middle of the path costs the whole attribute.
    expectPreprocessed(
        {{"<B>x</B><br/><p/>", "<B>x</B><br/><p></p>"},
         {"<b></b>x", "<b></b>x"},
         {"<script>a&lt;b</script><img src='x'/>", "a&lt;b"},
         {"<![CDATA[<script>]]><!-- c --><?p <i>?>", "&lt;script&gt;"},
         {"<font color='red' onclick='f()' xmlns='x' style=''>é</font>", "<font>é</font>"},
         {"<b href='https://example.com/~a'>x</b>", R"(<b href="https://example.com/%7Ea">x</b>)"},
         {"<b href='https://example.com/JavaScript:f()'>x</b>", "<b>x</b>"}});
}

TEST_F(Filter, ATablePartOutsideATableOfItsOwnGivesWayToItsContent) {
    // Joins count copies of the text, so that the deep nesting below need not be written out. A
    // count of zero gives an empty string.
    const auto repeated = [](std::string_view text, int count) {
        std::string result;
        for (; count > 0; --count) {
            result += text;
        }
        return result;
    };
    // Each row and cell here has a table directly around its part, the inner ones a table of their
    // own, so the markup must come back unchanged.
    const std::string nested =
        "<table><tbody><tr><td>a<table><tr><td>b</td></tr></table></td></tr></tbody></table>";
    // A table further out does not count for a part inside another element: the row in the div has
    // lost its table and leaves only "x". Stray cells and rows are parted by one break, so
    // "<td>a</td><tbody>b</tbody>" gives "a<br/>b". White space between parts stays where it is
    // and gets no cell. A hundred tables, each opened between the rows of the one before, end as
    // one table with a hundred rows.
    expectPreprocessed(
        {{R"(<tr><td style="font-weight:bold;color:#14a792">Me</td></tr><tr><td>I agree.</td><td>10:02PM</td></tr>)",
          "Me<br/>I agree.<br/>10:02PM"},
         {"<b><td>a</td><tbody>b</tbody></b>", "<b>a<br/>b</b>"},
         {nested, nested},
         {"<table><tr><td><div><tr><td>x</td></tr></div></td></tr></table>",
          "<table><tr><td><div>x</div></td></tr></table>"},
         // Between the parts of a table a browser would move anything else to before the table. It gets
         // a cell of its own instead, so that it stays in its place and the rows after it stay rows.
         {"<table><td>x</td><tbody><td>y</td></tbody></table>",
          "<table><tr><td>x</td></tr><tbody><tr><td>y</td></tr></tbody></table>"},
         {"<table>x<tr> <b>y</b><td>z</td>\n<a href='http://a.bc'>a.bc</a></tr></table>",
          "<table><tr><td>x</td></tr><tr> <td><b>y</b></td><td>z</td>\n<td><a href=\"http://a.bc\">http://a.bc</a></td></tr></table>"},
         {"<table><tr><td>a</td></tr> b <tr><td>c</td></tr></table>",
          "<table><tr><td>a</td></tr><tr><td> b </td></tr><tr><td>c</td></tr></table>"},
         {"<table><tr>\n<td>a</td>\n</tr><tbody>\n<tr><td>b</td></tr><br/></tbody></table>",
          "<table><tr>\n<td>a</td>\n</tr><tbody>\n<tr><td>b</td></tr><tr><td><br/></td></tr></tbody></table>"},
         {"<table><tr><td><table>x<tr><td>y</td></tr></table>z</td></tr></table>",
          "<table><tr><td><table><tr><td>x</td></tr><tr><td>y</td></tr></table>z</td></tr></table>"},
         // A table between the parts of another lends them its rows, and nests no deeper than the sender's.
         {"<table><table><tr><td>x</td></tr></table></table>", "<table><tr><td>x</td></tr></table>"},
         {"<table><tr><table><tr><td>x</td></tr></table><td>y</td></tr></table>",
          "<table><tr><td>x</td><td>y</td></tr></table>"},
         {repeated("<table><tr><td>x</td></tr>", 100) + repeated("</table>", 100),
          "<table>" + repeated("<tr><td>x</td></tr>", 100) + "</table>"},
         {"<table><tr><p><table><tr><td>x</td></tr></table></p></tr></table>",
          "<table><tr><td><p></p><table><tr><td>x</td></tr></table></td></tr></table>"}});
    // Allowing a table part does not lift the rule about its place: inside a table these elements
    // now stay, and outside one they still leave only their words, with breaks between.
    pipeline->setAdditionalAllowedTags("th;thead;caption;colgroup;col");
    expectPreprocessed(
        {{"<table><caption>c</caption><colgroup><col/></colgroup><thead><tr><th>h</th></tr></thead></table>",
          "<table><caption>c</caption><colgroup><col></col></colgroup><thead><tr><th>h</th></tr></thead></table>"},
         {"<th>a</th><caption>b</caption><thead>c</thead><col>d</col>", "a<br/>b<br/>c<br/>d"}});
}

TEST_F(Filter, AnElementThatABrowserWouldPlaceElsewhereGivesWayToItsContent) {
    // A p ends where another block starts, so the table and the list behind it stand beside it,
    // and the late "</p>" writes nothing. A p inside a cell is fine. A list item inside another
    // needs a list or a quotation between them; with only a b between, it gives way to a break and
    // its words. At the start of pre both line breaks go, since a browser would still drop one
    // that was left, but the break before "</pre>" stays.
    expectPreprocessed(
        {{"<p>a<p>b</p><div>c</div><table><tr><td>d</td></tr></table><b><ul><li>e</li></ul></b></p>",
          "<p>a</p><p>b</p><div>c</div><table><tr><td>d</td></tr></table><b><ul><li>e</li></ul></b>"},
         {"<table><tr><td><p>a</p></td></tr></table><p><span>b</span></p>",
          "<table><tr><td><p>a</p></td></tr></table><p><span>b</span></p>"},
         // A heading holds no heading at any depth, for each sets its font relative to the one around it.
         {"<h1>a<b><h2>b</h2></b><div><table><tr><td><h4>c</h4></td></tr></table></div></h1><h5>d</h5>",
          "<h1>a<b><br/>b</b><div><table><tr><td>c</td></tr></table></div></h1><h5>d</h5>"},
         {"<ul><li>a<b><li>b</li></b><div>c</div></li></ul>", "<ul><li>a<b><br/>b</b><div>c</div></li></ul>"},
         {"<li><blockquote><li>a</li></blockquote><ol><li>b</li></ol></li><li>c</li>",
          "<li><blockquote><li>a</li></blockquote><ol><li>b</li></ol></li><li>c</li>"},
         {"<br>a<b>b</b></br>", "<br/>a<b>b</b>"},
         // A browser drops a line break right after the start tag of pre.
         {"<pre>\n\n<b>a</b>\nb</pre><pre><td/>\r\nc</pre>\n<pre>d\n</pre>",
          "<pre><b>a</b>\nb</pre><pre>c</pre>\n<pre>d\n</pre>"}});
    // Allowing style and title does not keep them here, and just their words remain. The hr is
    // kept but closed at once, so its content "c" lands behind it.
    pipeline->setAdditionalAllowedTags("style;title;hr");
    // A browser ignores the end tag of a void element.
    expectPreprocessed({{"<style>a</style><title>b</title><hr>c</hr>", "a<br/>b<hr></hr>c"}});
}

TEST_F(Filter, TheWordsOfABlockThatIsLeftOutStayApartFromThoseAroundIt) {
    // A break stands between the words of a left-out block and its neighbours, but not at the
    // start or the end of the message. Several edges in a row share one: the empty center between
    // "a" and "b" adds no second break. An element that is written as a block already parts the
    // words, so "kept" and "left" get none between them.
    expectPreprocessed(
        {{"<center>Centered title</center><hr/>after rule", "Centered title<br/>after rule"},
         {"<dl><dt>Term</dt><dd>Meaning</dd></dl>next", "Term<br/>Meaning<br/>next"},
         {"<section>one</section><article>two</article><figure>three<figcaption>four</figcaption></figure>",
          "one<br/>two<br/>three<br/>four"},
         {"<b>bold<center>mid</center>end</b>", "<b>bold<br/>mid<br/>end</b>"},
         {"<center><span>a</span></center><center></center><span>b</span>",
          "<span>a</span><br/><span>b</span>"},
         // Where a block is written, or the line is broken already, it takes no break of its own.
         {"<div>kept</div><center>left</center><p>para</p>", "<div>kept</div>left<p>para</p>"},
         {"words<br/><center>x</center><section></section>", "words<br/>x"},
         {"<td>cell</td><td>beside</td>", "cell<br/>beside"},
         // Blocks to a browser's layout, though its parser ends nothing for them.
         {"<fieldset><legend>Shipping</legend>Address</fieldset>next", "Shipping<br/>Address<br/>next"},
         {"<b>a<legend>b</legend>c</b>", "<b>a<br/>b<br/>c</b>"},
         {"<select><optgroup>Sizes<option>small</option><option>large</option></optgroup></select>after",
          "Sizes<br/>small<br/>large<br/>after"},
         // Shown in a box of its own, or not at all: its words stay apart all the same.
         {"<textarea>ta</textarea>x<script>sc</script>u<style>st</style>v<title>ti</title>w",
          "ta<br/>x<br/>sc<br/>u<br/>st<br/>v<br/>ti<br/>w"},
         {"a<video>vid</video>b<audio>au</audio>c<canvas>cv</canvas>d<svg><text>svgt</text></svg>e",
          "a<br/>vid<br/>b<br/>au<br/>c<br/>cv<br/>d<br/>svgt<br/>e"},
         {"<b>a<noscript>ns</noscript>b<template>tp</template>c</b>", "<b>a<br/>ns<br/>b<br/>tp<br/>c</b>"},
         // What a browser reads as a wrapper, and shows inline, takes no break.
         {"a<body>b</body>c", "abc"}});
    // Kept, such a box sits among the words beside it, and a left-out block still breaks before it.
    pipeline->setAdditionalAllowedTags("video;svg");
    // The video is written, so "v" and "y" meet without a break. The section and the center are
    // not, and each still gets one on the side where it touches the other content.
    expectPreprocessed({{"<section>x</section><video>v</video>y<svg>s</svg><center>z</center>",
                         "x<br/><video>v</video>y<svg>s</svg><br/>z"}});
}

TEST_F(Filter, ABlockEndsTheElementsAroundItThatABrowserWouldEndThere) {
    // When a block ends its p, the elements opened inside that p are closed with it, here the
    // span. What follows the list is then outside the p and without its colour: "c" stands bare,
    // and the old "</p>" leaves a break before "d". In the same way an li closes the div and the
    // li around it, so "d" becomes an item beside "c" instead of inside it.
    expectPreprocessed(
        {{"<p>Steps:<ol><li>one</li><li>two</li></ol></p>", "<p>Steps:</p><ol><li>one</li><li>two</li></ol>"},
         {"<p style='color:#ff0000'><span>a<ul><li>b</li></ul>c</span></p>d",
          R"(<p style="color:#ff0000"><span>a</span></p><ul><li>b</li></ul>c<br/>d)"},
         {"<ul><li>a<li>b</li></li><li>c<div><li>d</li></div></li></ul>",
          "<ul><li>a</li><li>b</li><li>c<div></div></li><li>d</li></ul>"},
         {"<h1>Title<h2>Sub</h2>rest</h1>", "<h1>Title</h1><h2>Sub</h2>rest"},
         {"<p>a<table><tr><td>b</td></tr></table></p>", "<p>a</p><table><tr><td>b</td></tr></table>"},
         // A browser would start the formatting element again inside the block, so the block is left out.
         {"<p><b>a<ul><li>b</li></ul>c</b></p>", "<p><b>a<br/>b<br/>c</b></p>"}});
}

TEST_F(Filter, ATableKeepsItsRowsAroundThePartsThatMayNotStay) {
    // A th that may not stay becomes a td, and an empty one stays as an empty cell, so that the
    // columns below still line up: A and two blanks above 1, 2 and 3. Without its thead or tfoot a
    // row moves up into the table itself. A caption becomes a row with one cell, and cells without
    // a row get one.
    expectPreprocessed(
        {{"<table><tbody><tr><th>Region</th><th>Sales</th></tr><tr><td>North</td><td>12</td></tr></tbody></table>",
          "<table><tbody><tr><td>Region</td><td>Sales</td></tr><tr><td>North</td><td>12</td></tr></tbody></table>"},
         {"<table><caption>Q3</caption><thead><tr><th>A</th><th/><th></th></tr></thead>"
          "<tfoot><tr><td>1</td><td>2</td><td>3</td></tr></tfoot></table>",
          "<table><tr><td>Q3</td></tr><tr><td>A</td><td></td><td></td></tr><tr><td>1</td><td>2</td><td>3</td></tr></table>"},
         {"<table><thead><th>h</th></thead><tbody><tr><td>b</td></tr></tbody></table>",
          "<table><tr><td>h</td></tr><tbody><tr><td>b</td></tr></tbody></table>"}});
}

TEST_F(Filter, AdditionalTagsReplaceTheEarlierOnes) {
    pipeline->setAdditionalAllowedTags("sub");
    // The second list replaces the first, so sub is no longer kept. The empty entry between the
    // semicolons does no harm. An element matches in any case, as SUP does, but the list entry
    // must be in lower case: "DEL" does not even match "<DEL>".
    pipeline->setAdditionalAllowedTags("sup;;DEL");
    EXPECT_EQ(preprocess("<sub>a</sub><SUP>b</SUP><DEL>c</DEL>"), "a<SUP>b</SUP>c");
}

TEST_F(Filter, OneBadDeclarationDropsATextStyle) {
    // A good style comes back byte for byte, with its capitals, its blanks and the empty
    // declaration between two semicolons.
    const std::string good = R"(<div style="COLOR:#ff0000; font-size:12pt; ;font:bold 10.5px A">x</div>)";
    EXPECT_EQ(preprocess(good), good);
    // Here the pairs hold a style and the warning it must cause. One bad declaration costs the
    // whole attribute: in the first pair the colour alone would be fine, but "12px" takes it down
    // too. The log is cleared each round, so the warning must be the only one.
    for (const auto& [style, warning] : std::initializer_list<Case>{
             {"color:#fff;font-size:12px", "The style value is illegal: style=font-size, value=12px"},
             {"background:#fff", "The style is not in white list: style=background"},
             {"font-family:a:b", "The style format is illegal: style=[font-family:a:b]"}}) {
        log.clear();
        EXPECT_EQ(preprocess("<div style='" + style + "'>x</div>"), "<div>x</div>");
        EXPECT_THAT(warnings(), ElementsAre(warning));
    }
}

TEST_F(Filter, TheFontFilterNarrowsFontNames) {
    const std::string hyphenated = R"(<div style="font-family:Arial-Black">x</div>)";
    const std::string plain = R"(<div style="font-family:Comic Sans;font-weight:bold">x</div>)";
    EXPECT_EQ(preprocess(hyphenated), hyphenated);
    // The setting takes effect at the next call. With it a hyphen in a font name is refused, while
    // a name with blanks, like "Comic Sans", still passes.
    services.config->set("xmpp_font_filter", "true");
    expectPreprocessed({{hyphenated, "<div>x</div>"}, {plain, plain}});
}

/// Colours, fonts, decoration, alignment, modest spacing, borders and widths.
constexpr std::string_view kContainedStyles[] = {
    "color:#123456;background-color:RGB(1, 2, 3)",
    "background:#fff",
    "font-family:'Segoe UI', Arial, sans-serif;font-size:11pt",
    "font:italic bold 12px/1.4 Georgia",
    "font-weight:700;font-style:italic;font-variant:small-caps;text-transform:uppercase",
    "text-decoration:underline dotted #f00",
    "text-align:center;vertical-align:middle",
    "margin:0 auto;padding:4px 8px 2px",
    "margin-left:.5in;padding-top:5.4pt;margin-bottom:1em",
    "border:1px solid #ccc;border-collapse:collapse;border-spacing:2px",
    "border-top:thin dashed red;border-radius:4px",
    "width:50%;max-width:300px",
    "line-height:1.5"};

/// What would lay out or paint outside the message, fetch or hide something.
constexpr std::string_view kUncontainedStyles[] = {"margin-top:-400px",
                                                   "display:inline-block",
                                                   "translate:0 -400px",
                                                   "scale:10",
                                                   "rotate:45deg",
                                                   "float:left",
                                                   "height:0",
                                                   "line-height:1000px",
                                                   "text-indent:-999px",
                                                   "outline:500px solid red",
                                                   "box-shadow:0 0 0 999px red",
                                                   "text-shadow:0 -400px red",
                                                   "position:fixed",
                                                   "transform:translateY(-9px)",
                                                   "margin-left:5000px",
                                                   "width:5000px",
                                                   "font-size:5000px",
                                                   "font-size:10em",
                                                   "padding:0 -1px",
                                                   "letter-spacing:-5px",
                                                   "white-space:nowrap",
                                                   "border:999px solid red",
                                                   "margin:1px !important",
                                                   "background:url(http://host/)",
                                                   "color:rgb(var(--x))",
                                                   "p\\6fsition:fixed",
                                                   "position/**/:fixed",
                                                   "@x{}position:fixed",
                                                   "font-family:\"a;b\"",
                                                   "color:red}"};

TEST_F(Filter, OtherElementsKeepOnlyStylesThatKeepThemInsideTheMessage) {
    // These styles must come back unchanged, so neither blanks nor capitals such as "RGB" may be
    // tidied up on the way.
    for (const std::string_view style : kContainedStyles) {
        const std::string paragraph = "<p style=\"" + std::string(style) + "\">x</p>";
        EXPECT_EQ(preprocess(paragraph), paragraph);
    }
    for (const std::string_view style : kUncontainedStyles) {
        // A td outside a table leaves just its text, while the p stays and loses its style. The
        // attribute is quoted with apostrophes because one of the styles holds double quotes.
        EXPECT_EQ(preprocess("<td STYLE='" + std::string(style) + "'>x</td>"), "x") << style;
        EXPECT_EQ(preprocess("<p STYLE='" + std::string(style) + "'>x</p>"), "<p>x</p>") << style;
    }
    log.clear();
    // Unlike a text style on a div, this one loses just the bad declaration. The others are joined
    // again with a semicolon, without the blanks around them or the one at the end. The warning
    // quotes the declaration as it was sent, blanks included.
    EXPECT_EQ(preprocess("<li style='color:#f00; margin-top:-1px ;font-weight:bold;'>x</li>"),
              R"(<li style="color:#f00;font-weight:bold">x</li>)");
    EXPECT_THAT(warnings(), ElementsAre("The style declaration is left out: style=[ margin-top:-1px ]"));
}

TEST_F(Filter, AWidthGivesWayToRoomBesideItThatItDoesNotHold) {
    // The width of a p, a list or an item does not include its side margin, padding or border, so
    // "width:100%" with a margin of 100px would reach past the message. The width goes and the
    // margin stays, wherever in the style each one stands. Room above and below does not matter,
    // nor does a border on the left that is "none". A table and a cell hold their own border and
    // padding, but a table does not hold its margin. No sum is made, so even 90% with 2px of
    // padding loses the width.
    expectPreprocessed(
        {{R"(<p style="width:50%;margin:0 auto;padding:4px 0">x</p>)",
          R"(<p style="width:50%;margin:0 auto;padding:4px 0">x</p>)"},
         {R"(<p style="width:300px;padding-top:4px;border-top:1px solid;border-left:none;border-color:red">x</p>)",
          R"(<p style="width:300px;padding-top:4px;border-top:1px solid;border-left:none;border-color:red">x</p>)"},
         {R"(<table style="width:100%;border:1px solid #ccc;padding:4px"><tr><td style="width:50%;padding:0 9px">x</td></tr></table>)",
          R"(<table style="width:100%;border:1px solid #ccc;padding:4px"><tr><td style="width:50%;padding:0 9px">x</td></tr></table>)"},
         {R"(<p style="width:100%;margin-left:100px">x</p>)", R"(<p style="margin-left:100px">x</p>)"},
         {R"(<table style="margin:0 1px 0 0;width:100%"><tr><td>x</td></tr></table>)",
          R"(<table style="margin:0 1px 0 0"><tr><td>x</td></tr></table>)"},
         {R"(<p style="width:100%;border:1px solid #ccc">x</p>)",
          R"(<p style="border:1px solid #ccc">x</p>)"},
         {R"(<ul style="padding-right:2px;width:90%">x</ul>)", R"(<ul style="padding-right:2px">x</ul>)"},
         {R"(<li style="border-style:solid;width:90%">x</li>)", R"(<li style="border-style:solid">x</li>)"}});
    log.clear();
    // The name is recognised with a capital too, and a border width on one side alone counts as
    // room beside the element.
    preprocess(R"(<h1 style="Width:99%;border-right-width:thin">x</h1>)");
    EXPECT_THAT(warnings(), ElementsAre("The style declaration is left out: style=[Width:99%]"));
}

// A browser gives the padding and border above and below an inline element no room in its line.
TEST_F(Filter, AnInlineElementKeepsNoMoreThanAFewPixelsOfPaddingOrBorderAboveOrBelowItself) {
    // What counts is the top and the bottom, up to 8px: 20px at the sides are fine, and 5.4pt are
    // 7.2px. A margin above or below an inline element moves nothing, so 100px may stay, and a
    // border of style "none" has no width.
    const std::string harmless =
        R"(<b style="padding:2px 20px;margin:100px auto 1em;border:thick solid #ccc;border-top:solid">a</b>)"
        R"(<code style="border:10px none;border-width:8px 10px;padding-top:5.4pt">b</code>)";
    EXPECT_EQ(preprocess(harmless), harmless);
    // A declaration goes whole or not at all: "padding:20px 2px" is not cut down to its sides. In
    // a value with three parts the third is the bottom, so "1px 2px 9px" fails by its 9px. Later
    // declarations for one side are judged as well as the shorthand before them.
    expectPreprocessed(
        {{R"(<b style="padding-top:25%;padding-bottom:25%;background-color:#fff;color:#000">x</b>)",
          R"(<b style="background-color:#fff;color:#000">x</b>)"},
         {R"(<i style="padding:100px">x</i>)", "<i>x</i>"},
         {R"(<em style="padding:20px 2px;color:#f00">x</em>)", R"(<em style="color:#f00">x</em>)"},
         {R"(<u style="padding:1px 2px 9px;padding-top:.6em">x</u>)", "<u>x</u>"},
         {R"(<strong style="border-width:1px 1px 9px;border-top-width:9px">x</strong>)",
          "<strong>x</strong>"},
         {R"(<code style="border:9px solid;border-bottom:10px solid red">x</code>)", "<code>x</code>"},
         // Blocks, list items and table cells make room for theirs.
         {R"(<p style="padding:100px">x</p><ul><li style="border:10px solid">y</li></ul>)",
          R"(<p style="padding:100px">x</p><ul><li style="border:10px solid">y</li></ul>)"},
         {R"(<table><tr><td style="padding:25%">x</td></tr></table>)",
          R"(<table><tr><td style="padding:25%">x</td></tr></table>)"}});
    // A browser shows inline an element that it has no rule for.
    pipeline->setAdditionalAllowedTags("sup;mark");
    // Both elements follow the inline rule: 50px are too much, and 8px are just within the limit.
    EXPECT_EQ(preprocess(R"(<sup style="padding:50px">x</sup><mark style="padding:8px">y</mark>)"),
              R"(<sup>x</sup><mark style="padding:8px">y</mark>)");
    log.clear();
    preprocess(R"(<b style="color:#f00; padding-bottom:9px">x</b>)");
    EXPECT_THAT(warnings(), ElementsAre("The style declaration is left out: style=[ padding-bottom:9px]"));
}

// Code and words set off with a little padding, as chat clients send them, keep it.
TEST_F(Filter, AnInlineElementsPaddingInUnitsOfItsFontCountsAtTheFontSizeThatItsStyleSets) {
    // Lengths in em are turned into pixels and held against the same 8px. At 8pt, which is
    // 10.67px, .7em make about 7.5px; at 24px, .3em make 7.2px; and at xx-large, which is 32px,
    // .25em make exactly 8px.
    const std::string harmless =
        R"(<code style="padding:.2em .4em">a</code><b style="padding:0.1em 0.3em">b</b>)"
        R"(<i style="padding:.5em 1em">c</i><em style="padding-top:1ex;padding-bottom:1ch">d</em>)"
        R"(<b style="font-size:8pt;padding:.7em 1em">e</b><b style="font:bold 24px Georgia;padding-top:.3em">f</b>)"
        R"(<code style="font-size:xx-large;padding:.25em 0">g</code>)";
    EXPECT_EQ(preprocess(harmless), harmless);
    // With a font of 32px, .3em are 9.6px and too much, although the same .3em pass at 24px. Of
    // two font sizes the later counts: 24pt are 32px, so the 9px before it do not help. A
    // percentage refers to the width of the surrounding box and not to the font, so even 5% is
    // refused.
    expectPreprocessed(
        {{R"(<code style="padding:.6em .4em">x</code>)", "<code>x</code>"},
         {R"(<b style="padding-bottom:1.2ex;color:#f00">x</b>)", R"(<b style="color:#f00">x</b>)"},
         {R"(<b style="font-size:32px;padding:.3em 0">x</b>)", R"(<b style="font-size:32px">x</b>)"},
         {R"(<b style="font-size:9px;font-size:24pt;padding-top:.3em">x</b>)",
          R"(<b style="font-size:9px;font-size:24pt">x</b>)"},
         {R"(<strong style="padding:5% 0">x</strong>)", "<strong>x</strong>"}});
}

// Glyphs higher than their line paint over the lines around it.
TEST_F(Filter, ALineHeightBelowTheFontSizeOfItsElementIsLeftOut) {
    // A line as high as the font is the lowest that passes: 72pt are 96px, so 96px may stay. The
    // font size counts wherever it stands in the style, before or after the line height. Without
    // one, 9px still pass.
    const std::string harmless =
        R"(<p style="line-height:1">a</p><p style="line-height:100%;font-size:72pt">b</p>)"
        R"(<p style="font-size:72pt;line-height:96px">c</p><p style="line-height:9px">d</p>)"
        R"(<p style="line-height:30px;font:bold 24px Georgia">e</p><p style="font:24px/1 Georgia">f</p>)";
    EXPECT_EQ(preprocess(harmless), harmless);
    // The lower line is left out and the font stays: 90px are less than the 96px of 72pt, and 20px
    // less than the 24px of x-large. In a font shorthand the two cannot be parted, so "24px/20px"
    // costs the whole declaration.
    expectPreprocessed(
        {{R"(<b style="font-size:96px;line-height:0">x</b>)", R"(<b style="font-size:96px">x</b>)"},
         {R"(<p style="line-height:0.9">x</p><p style="line-height:90%">y</p>)", "<p>x</p><p>y</p>"},
         {R"(<p style="line-height:8px">x</p>)", "<p>x</p>"},
         {R"(<table><tr><td style="line-height:90px;font-size:72pt">x</td></tr></table>)",
          R"(<table><tr><td style="font-size:72pt">x</td></tr></table>)"},
         {R"(<h1 style="font-size:x-large;line-height:20px">x</h1>)",
          R"(<h1 style="font-size:x-large">x</h1>)"},
         {R"(<p style="color:#f00;font:bold 24px/20px Georgia">x</p>)", R"(<p style="color:#f00">x</p>)"},
         // Without the font that sets the lower line, the one before it is lower than its font.
         {R"(<ol><li style="font-size:96px;line-height:40px;font:12px/0 Georgia">x</li></ol>)",
          R"(<ol><li style="font-size:96px">x</li></ol>)"},
         // A text style keeps a font shorthand whole or not at all.
         {R"(<span style="font:96.0px /0 Arial">x</span>)", "<span>x</span>"},
         {R"(<span style="font:20.0px / 10px Arial">x</span>)", "<span>x</span>"},
         {R"(<span style="font:10.5px / 1.4 Arial">x</span>)",
          R"(<span style="font:10.5px / 1.4 Arial">x</span>)"}});
}

TEST_F(Filter, ATextStyleKeepsNoFontLargerThanAMessage) {
    // The limit is 96px, which is 72pt. 73pt come to 97.3px and are refused, as is 96.1px in a
    // shorthand. The line height behind the slash has a limit too, so 9999px drop the style
    // although the font itself is small.
    expectPreprocessed(
        {{R"(<span style="font-size:72pt">x</span>)", R"(<span style="font-size:72pt">x</span>)"},
         {R"(<span style="font-size:73pt">x</span>)", "<span>x</span>"},
         {R"(<font style="font:bold 96.0px Arial">x</font>)",
          R"(<font style="font:bold 96.0px Arial">x</font>)"},
         {R"(<font style="font:bold 96.1px Arial">x</font>)", "<font>x</font>"},
         {R"(<span style="font:10.5px /1.4 Arial">x</span>)",
          R"(<span style="font:10.5px /1.4 Arial">x</span>)"},
         {R"(<span style="font:10.5px /9999px Arial">x</span>)", "<span>x</span>"}});
}

TEST_F(Filter, WithoutHardeningOnlyScriptIsDropped) {
    // With this switch off, ids and styles pass, even "position:fixed". Event handlers and
    // javascript addresses are still removed, whatever the case of the attribute name.
    services.config->set("hardening_xmpp_payload", "false");
    expectPreprocessed({{"<div id='a' style='top:0' ONload='f()' href='javascript:f()'>x</div>",
                         R"(<div id="a" style="top:0">x</div>)"},
                        {"<p style='position:fixed'>x</p>", R"(<p style="position:fixed">x</p>)"}});
}

TEST_F(Filter, AnchorsAreRebuiltFromTheTemplate) {
    const std::string anchor =
        "<A HREF='http://example.com/a'>see <a href='http://example.org'>this</a> :)</A>";
    // Without the hyperlink option the link shows its address in place of the sender's words. An
    // anchor without an address is no link and leaves its text.
    expectPreprocessed(
        {{anchor, R"(<a href="http://example.com/a">http://example.com/a</a>)"}, {"<a>x</a>", "x"}});
    processor->setHyperlinkOption(true);
    // With the option on, the words are shown, but as plain text: the inner anchor loses its tags,
    // and the face is not turned into an image.
    EXPECT_EQ(preprocess(anchor), R"(<a href="http://example.com/a">see this :)</a>)");
}

TEST_F(Filter, AnAnchorThatMayNotBeALinkKeepsOnlyItsWords) {
    // Holds one anchor, what is left of it between the digits 1 and 2, and the first warning it
    // causes.
    struct AnchorCase {
        std::string anchor;
        std::string shown;
        std::string warning;
    };
    for (const auto& [anchor, shown, warning] : std::initializer_list<AnchorCase>{
             {"<a href='http://example.com'> </a>", "12", "hyper link is invalid: "},
             {"<a href='JAVASCRIPT:f()'>x</a>", "1x2", "attribute value is sensitive: value=JAVASCRIPT:f()"},
             {"<a href='http://a b.com'>x</a>", "1x2",
              "The attribute value is illegal: attribute=href, value=http://a b.com"},
             {"<a id='i'>x</a>", "1x2", "attribute or value is invalid: tag=a, attribute=id, value=i"},
             {"<a STYLE='x'><img src='x' onerror='f()'/>x</a>", "1x2",
              "tag a include style attribute, ignore it!"},
             {"<A style='color:#fff'>x</A>", "1x2", "tag a include style attribute, ignore it!"}}) {
        log.clear();
        // The digits show that nothing else remains in the anchor's place: a blank one gives "12",
        // and one with words gives "1x2", without blanks or breaks added.
        EXPECT_EQ(preprocess("1" + anchor + "2"), shown) << anchor;
        // Just the first warning is compared, so a case may log more. If none was logged, at()
        // throws and the test fails.
        EXPECT_EQ(warnings().at(0), warning);
    }
}

TEST_F(Filter, TheWordsOfAnAnchorThatIsNoLinkStayAsTextAndMayHoldLinks) {
    expectPreprocessed(
        {{R"(Details: <a href="https://example.com/plan" target="_blank">the plan</a>, thanks.)",
          "Details: the plan, thanks."},
         {R"(<a href="https://example.com/" title="Home">home</a>)", "home"},
         {R"(<a href="https://example.com/" rel="noopener">x &lt;b&gt; &amp; y</a>)", "x &lt;b&gt; &amp; y"},
         {R"(<a href="https://example.com/" style="color:#1155cc"><b>see</b> www.example.org</a>)",
          R"(<b>see</b> <a href="http://www.example.org">www.example.org</a>)"},
         {R"(<a href="https://example.com/" title="t"><center>one</center>two<img src="x"/></a>)",
          "one<br/>two"},
         {R"(<p>a<a href="https://example.com/" target="_blank"> <b> </b></a>b</p>)", "<p>ab</p>"},
         // A browser drops a line break right after the start tag of pre, and no anchor stands between.
         {"<pre><a href='https://example.com/' title='t'>\nx</a><a>\ny</a></pre>", "<pre>x\ny</pre>"}});
}

TEST_F(Filter, TheContentOfAnAnchorIsFilteredToo) {
    // Even with this switch off, what an anchor leaves behind goes through the filter: the img and
    // the handlers are gone, and the script's text is parted from the next word by a break.
    services.config->set("hardening_xmpp_payload", "false");
    expectPreprocessed(
        {{"<a name='n' onclick='f()'><img src='x' onerror='f()'/><b onclick='f()'>x</b></a>", "<b>x</b>"},
         {"<a href=''><script>x</script><a onclick='f()'>y</a></a>", "x<br/>y"}});
}

TEST_F(Filter, ALongHrefIsJudgedWithBoundedWork) {
    // The address is 5020 bytes long and must arrive whole, so length alone is no reason to refuse
    // or shorten it.
    const std::string address = "https://example.com/" + std::string(5000, 'a');
    EXPECT_THAT(preprocess("<a href='" + address + "'>x</a>"), HasSubstr("href=\"" + address + '"'));

    std::string hostile = "http://";
    // Gives 60,001 bytes of short labels. The "^" added at the very end makes the address illegal,
    // so a matcher that tried each way to divide the labels would take far too long before it
    // could say no.
    while (hostile.size() < 60'000) {
        hostile += "a.";
    }
    EXPECT_EQ(preprocess("<b href='" + hostile + "^'>x</b>"), "<b>x</b>");
}

TEST_F(Filter, TextOf2000BytesGetsNoLinks) {
    const std::string address = " http://a.example";
    // The address with its blank has 17 bytes, so 1983 hyphens fill the text up to exactly 2000.
    // Without its first byte it has 1999, and the same address becomes a link.
    const std::string text = std::string(2000 - address.size(), '-') + address;
    EXPECT_EQ(preprocess(text), text);
    EXPECT_THAT(preprocess(text.substr(1)), HasSubstr("<a href"));
}

TEST_F(Filter, KeepingAllMarkupRemovesOnlyColoursAndBlankAnchors) {
    EXPECT_EQ(
        pipeline->preprocessRichText(
            "<div style='color:#f00;font-weight:bold' onclick='f()' id=''>www.example.com</div>"
            "<img src='x'/><a href='javascript:f()'>x</a><a href='y'> </a>",
            true, false, false),
        R"re(<div style="font-weight:bold" onclick="f()">www.example.com</div><img src="x"/><a href="javascript:f()">x</a>)re");
}

TEST_F(Filter, BotsSkipItOnlyWhereTheConfigurationSaysSo) {
    // The last flag marks a message from a bot. As long as nothing is configured it is filtered
    // like any other, so the hr leaves its text.
    EXPECT_EQ(pipeline->preprocessRichText("<hr>x</hr>", false, false, true), "x");
    services.config->set("hardening_xmpp_bot", "false");
    EXPECT_EQ(pipeline->preprocessRichText("<hr>x</hr>", false, false, true), "<hr>x</hr>");
    // The switch for bots does not loosen the filter for other messages.
    EXPECT_EQ(preprocess("<hr>x</hr>"), "x");
}

// A switch that reads neither true nor false stays on, and the log says which one.
TEST_F(Filter, AMisspeltHardeningSwitchStaysOn) {
    // "1 " and "On" do read as true, since blanks around the value and its case do not matter.
    // They are here to show that they keep the filter on without a warning.
    for (const std::string value : {"ture", "enabled", "1 ", "On"}) {
        services.config->set("hardening_xmpp_payload", value);
        services.config->set("hardening_xmpp_bot", value);
        EXPECT_EQ(preprocess("<div id='a'>x</div>"), "<div>x</div>") << value;
        EXPECT_EQ(pipeline->preprocessRichText("<hr>x</hr>", false, false, true), "x") << value;
    }
    // The log is not cleared between the rounds, so it holds one line for each switch and each
    // unreadable value, in the order in which they were met.
    EXPECT_THAT(
        warnings(),
        ElementsAre("The configuration value is neither true nor false: key=hardening_xmpp_payload, "
                    "value=ture",
                    "The configuration value is neither true nor false: key=hardening_xmpp_bot, value=ture",
                    "The configuration value is neither true nor false: key=hardening_xmpp_payload, "
                    "value=enabled",
                    "The configuration value is neither true nor false: key=hardening_xmpp_bot, "
                    "value=enabled"));
    // A readable "false" is recognised just as loosely: with a blank in front and in capitals, it
    // still turns the switch off, and the id stays.
    services.config->set("hardening_xmpp_payload", " OFF");
    EXPECT_EQ(preprocess("<div id='a'>x</div>"), R"(<div id="a">x</div>)");
}

}  // namespace
}  // namespace VaskelUnified::Testing
