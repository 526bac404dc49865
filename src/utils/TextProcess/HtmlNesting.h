#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace VaskelUnified::TextProcessUtil {

/// Follows the elements that the filter writes, and tells which it may write where without a browser's
/// HTML parser building another tree than the XML one: an element that the HTML parser would move or
/// drop there is left out, and its content stays.
///
/// That matters most for table parts. A body stands inside a table cell in the saved transcript, and
/// there the HTML parser takes a row or a cell that is not in a table of the body's own for a new row
/// or cell of the transcript. So a table part stays only right inside the part that holds it, and a
/// table only where a new table may start. What the HTML parser would move from between the parts of a
/// table to before it gets a row or a cell of its own instead (`makeRoom`), so that it stays where the
/// sender wrote it and the rows after it stay rows; so do the words of a cell that is left out.
///
/// Where the HTML parser ends open elements at a start tag (a paragraph at a block, a list item at its
/// sibling, a definition at the next one, a heading at a heading right inside it), they end here too
/// (`endBefore`), and the element follows them as the sender's browser would show it. Not where the HTML
/// parser would then start a formatting element anew inside it: that element is left out instead.
///
/// A heading takes no heading inside it, at any depth: each sets its font relative to the one around
/// it, so that headings inside headings would grow without bound.
///
/// Costs the same for every element, however deep, and each element is ended early a few times at most.
class HtmlNesting {
public:
    /// Whether an element of that lower-case name may be written inside the open elements.
    bool admits(std::string_view name) const;

    /// What the filter does in a table before an element of that lower-case name, or before text where
    /// the name is empty: it ends first the parts that it added (`ended` of them), then starts the parts
    /// named in `started`, in that order and without attributes.
    struct Room {
        std::size_t ended = 0;
        std::span<const std::string_view> started;
    };
    /// Makes room in a table for an element that is `kept` (text always is): a part that the filter added
    /// ends before the next part of its table, and a row or a cell is added where the HTML parser would
    /// move what comes to before the table, or where a cell is left out. A column group that holds more
    /// than columns ends before it, as in the HTML parser.
    Room makeRoom(std::string_view name, bool kept);

    /// Ends here the open elements that the HTML parser would end at a start tag of that lower-case name,
    /// so that the element may follow them in both trees. Returns how many written elements end: none
    /// when nothing is to end, or when the HTML parser would start again a formatting element among them.
    std::size_t endBefore(std::string_view name);
    /// Whether the HTML parser takes an element of that lower-case name for one without content, so
    /// that what the XML element holds is to follow it instead.
    static bool isVoid(std::string_view name);

    /// Whether the HTML parser drops a line break right after the start tag of an element of that
    /// lower-case name.
    static bool dropsFirstLineBreak(std::string_view name);

    /// Whether a browser lays out an element of that lower-case name as a block of its own, or as a
    /// cell: its words stand apart from those around it.
    static bool breaksLine(std::string_view name);
    /// Whether the words that an element of that lower-case name holds stand apart from those around it
    /// where the element is left out: it `breaksLine`, or a browser shows it as a box of its own or not
    /// at all.
    static bool standsApart(std::string_view name);

    /// An element has started; what it holds goes into it when `written`, else into its parent.
    void open(std::string_view name, bool written);
    /// The element that opened last has ended. Returns how many written elements end with it: itself if
    /// written, and the parts that `makeRoom` added inside it.
    std::size_t close();

    /// The elements that the HTML parser places by rules of their own. A section is a tbody, thead or
    /// tfoot, a cell a td or th, a definition a dd or dt.
    enum class Kind {
        Other,
        Table,
        Section,
        Row,
        Cell,
        Caption,
        ColumnGroup,
        Column,
        Heading,
        Paragraph,
        ListItem,
        Definition
    };

private:
    /// What the HTML parser would make of the next start tag, given the written elements.
    /// Open elements are named by their place in `elements` plus one, and none by zero.
    struct Context {
        Kind parent = Kind::Other;
        /// The innermost written element.
        std::size_t current = 0;
        std::size_t paragraphInButtonScope = 0;
        /// A written heading holds this, at any depth.
        bool headingOpen = false;
        std::size_t listItemInReach = 0;
        std::size_t definitionInReach = 0;
        /// The innermost written element that the HTML parser starts anew after ending it early.
        std::size_t formatting = 0;
    };
    struct Open {
        Context inside;
        bool written;
        /// Added by `makeRoom`, not by the sender.
        bool added = false;
    };

    void push(std::string_view name, bool written, bool added);
    /// Ends the open element that `place` names and all inside it. Returns how many written elements end.
    std::size_t endFrom(std::size_t place);
    const Context& here() const;
    /// Outside every element of the body.
    static const Context& body();

    std::vector<Open> elements;
};

}  // namespace VaskelUnified::TextProcessUtil
